/*
 * Compares a saved time stamp with the clock and refills energy after a long enough absence.
 * LoadFromLocal has to run before TryRegainPower, because the initial stamp of 0 would pass for a
 * very long absence.
 */
#include "data/model/PowerRegainData.h"

#include "data/config/GameModeConfigTable.h"
#include "data/model/GameModels.h"
#include "data/model/ItemId.h"
#include "engine/core/Log.h"
#include "engine/platform/SaveStore.h"
#include "framework/core/NetDataModels.h"
#include "framework/core/VeyUtils.h"

namespace {
constexpr const char* kKey = "LastEnterGameTimestamp";
int64_t Now() {
    return VeyUtils::DateTime2UnixTimestamp(VeyUtils::Now());
}
// A mode without a config row costs 0, so it adds nothing to the refill target.
int ModeCost(int modeId) {
    auto row = GameModeConfigTable::Inst()->Get(modeId);
    return row ? row->consumeItemAmount : 0;
}
}  // namespace

void PowerRegainData::LoadFromLocal() {
    auto stored = eng::SaveStore::Default().Load<int64_t>(kKey, NetDataModels::saveSetting());
    if (stored) {
        lastEnterGameTimestamp = *stored;
        return;
    }
    // Using the present time means a failed read grants no refill.
    lastEnterGameTimestamp = Now();
    eng::Log::Info("LastEnterGameTimestamp Load from local failed!");
}

void PowerRegainData::SaveToLocal() {
    eng::Log::Info("保存上次游玩时间!");
    lastEnterGameTimestamp = Now();
    auto& store = eng::SaveStore::Default();
    if (!store.Save(kKey, lastEnterGameTimestamp, NetDataModels::saveSetting()))
        eng::Log::Error("Save LastEnterGameTimestamp to local failed: {0}", store.LastError());
}

void PowerRegainData::TryRegainPower() {
    int64_t now = Now();
    // Exactly 3600 seconds is not enough, and a clock set back gives a negative difference that
    // also stops here.
    if (now - lastEnterGameTimestamp <= 3600) return;
    eng::Log::Info("可以恢复体力");
    int target = ModeCost(1001) + ModeCost(1002);
    auto* items = GameModels::Inst()->itemsData.get();
    int held = items->GetItemAmount(ItemId::POWER);
    // Fills up to the target and never lowers a larger amount: with costs 5 and 10, holding 4 adds
    // 11.
    if (held < target) {
        eng::Log::Info("体力恢复数量: {0}", target - held);
        items->IncreaseItem(ItemId::POWER, target - held);
    } else {
        eng::Log::Info("体力充足，不需要恢复");
    }
    // Stamps even when nothing was added, so the hour starts again.
    SaveToLocal();
}
