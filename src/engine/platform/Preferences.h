#pragma once
#include <filesystem>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

/// Plain int and string settings of the installation (not encrypted), kept in one JSON file and written
/// through at once on every change.
class Preferences {
public:
    /// File name of the preferences inside the data directory.
    static constexpr const char* kFileName = "preferences.json";

    /// Preferences kept in the given file, read now; a damaged file is logged and read as empty.
    explicit Preferences(std::filesystem::path file);

    /// The installation's preferences in the current data directory (DataDirectory).
    static Preferences& Default();

    /// Whether a value of any type is stored under key.
    bool HasKey(const std::string& key) const;
    /// The int under key, or defaultValue when there is none or it is not an int.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    /// The string under key, or defaultValue when there is none or it is not a string.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    /// Stores an int under key and writes the file; false (logged) when the write fails.
    bool SetInt(const std::string& key, int value);
    /// Stores a string under key and writes the file; false (logged) when the write fails.
    bool SetString(const std::string& key, const std::string& value);
    /// The preferences' file.
    const std::filesystem::path& Path() const { return file_; }

private:
    bool Put(const std::string& key, nlohmann::json value);

    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    bool damaged_ = false;
    mutable std::mutex mutex_;
};

}  // namespace eng
