#pragma once
#include <cstdint>

/// Tops energy up at start-up for a player who has been away more than an hour.
class PowerRegainData {
public:
    /// Seconds stamp of the last quit or of the last top-up that passed the hour; 0 in a fresh model.
    int64_t lastEnterGameTimestamp = 0;

    /// Reads "LastEnterGameTimestamp"; a failed read counts as now.
    void LoadFromLocal();
    /// Stamps now and saves it.
    void SaveToLocal();
    /// After more than 3600 s, raises energy to the rank plus match entry costs, then stamps now.
    void TryRegainPower();
};
