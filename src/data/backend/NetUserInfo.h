#pragma once
#include <string>

#include "data/backend/NetData.h"

/// The player's account: device id, display name and language. Also the local entry "NetUserInfo".
class NetUserInfo : public NetData {
public:
    std::string id;
    std::string name;
    std::string lang;

    NetUserInfo() = default;
    NetUserInfo(std::string id, std::string name, std::string lang);

    /// No id.
    bool IsNull() const;
    /// Both id and name are set (the back end knows this player).
    bool IsOk() const;
    /// Writes "id: {0}, name: {1}, lang: {2}" to the log.
    void ShowInfo() const;

    /// Save-store key of the local copy.
    static constexpr const char* kLocalKey = "NetUserInfo";
    /// Fills this record from the local copy; false when there is none or it cannot be read (not logged).
    bool LoadFromLocal();
    /// Saves this record as the local copy; a failure is logged, never thrown.
    void SaveToLocal() const;

    /// Visits the fields in JSON key order (reading and writing).
    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("id", r.id);
        v("name", r.name);
        v("lang", r.lang);
    }
};
