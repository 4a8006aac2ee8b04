#pragma once
#include <cstdint>
#include <string>

#include "data/backend/NetData.h"

/// The player's match statistics. Also the local entry "NetMatchPlayInfo".
class NetMatchPlayInfo : public NetData {
public:
    std::string id;
    int32_t level = 0;
    int32_t eloscore = 0;
    int32_t total_poem_play = 0;
    int32_t correct_poem_play = 0;

    NetMatchPlayInfo() = default;
    NetMatchPlayInfo(std::string id, int32_t level, int32_t eloScore, int32_t totalPoemPlay,
                     int32_t correctPoemPlay);

    /// No id.
    bool IsNull() const;
    /// The id is set.
    bool IsOk() const;
    /// Writes "id: {0}, level: {1}, eloscore: {2}, total_poem_play: {3}, correct_poem_play: {4}" to the log.
    void ShowInfo() const;

    /// Save-store key of the local copy.
    static constexpr const char* kLocalKey = "NetMatchPlayInfo";
    /// Fills this record from the local copy; false when there is none or it cannot be read (logged).
    bool LoadFromLocal();
    /// Saves this record as the local copy; a failure is logged, never thrown.
    void SaveToLocal() const;

    /// Visits the fields in JSON key order (reading and writing).
    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("id", r.id);
        v("level", r.level);
        v("eloscore", r.eloscore);
        v("total_poem_play", r.total_poem_play);
        v("correct_poem_play", r.correct_poem_play);
    }
};
