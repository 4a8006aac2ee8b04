#pragma once
#include <string>

/// The player's identity: the device's id (asked of the device on every read) and the display name.
class PlayerData {
public:
    /// The display name; empty until start-up or the new-player screen sets it.
    std::string name;

    /// The device's unique identifier, read from the device each time.
    std::string uid() const;
    /// "{uid}_{name}".
    std::string uid_name() const;
    /// Sets the name in memory only.
    void UpdatePlayerData(const std::string& newName);
    /// Saves {uid, name, language} under "NetUserInfo".
    void SaveToLocal() const;
};
