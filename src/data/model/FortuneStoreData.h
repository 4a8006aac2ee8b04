#pragma once
#include <map>
#include <optional>

#include "data/backend/NetData.h"

/// The watched-ad count of one fortune-store pack.
struct FortuneStoreItem {
    int id = 0;
    int watchedAdNum = 0;
    FortuneStoreItem() = default;
    FortuneStoreItem(int id, int watchedAdNum) : id(id), watchedAdNum(watchedAdNum) {}

    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("id", r.id);
        v("watchedAdNum", r.watchedAdNum);
    }
};

/// Ads watched per fortune-store pack, spent on claims; kept only on the device.
class FortuneStoreData {
public:
    std::map<int, FortuneStoreItem> dataDict;

    /// The pack's progress, or nothing when it has none.
    std::optional<FortuneStoreItem> Get(int id) const;
    /// Counts one completed ad for the pack.
    void OnAdComplete(int id);
    /// Pays the pack's items when enough ads were watched, keeping the surplus.
    void GetFortune(int id);
    /// Reads "FortuneStoreData"; true when a stored map replaced the counts.
    bool LoadFromLocal();
    void SaveToLocal() const;

private:
    void UploadData(int id, int wathcedAdNum);
};
