/*
 * Holds int and string settings as one JSON object in memory and mirrors it to a file. The file is
 * read once, on construction; after that the getters answer from memory, while both setters go
 * through Put, which changes the value and rewrites the whole file. A mutex in each instance
 * guards the values, so calls may come from several threads. A file that could not be read sets a
 * flag that makes the next change move it aside before writing.
 */
#include "engine/platform/Preferences.h"

#include <map>
#include <memory>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Log.h"

namespace eng {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    std::string error;
    auto text = AtomicFile::Read(file_, error, 1u << 20);
    if (!text) {
        // No text and no error text is not treated as damage: the settings start empty without a
        // log line.
        if (!error.empty()) {
            damaged_ = true;
            Log::Error("Preferences: {0}; starting empty", error);
        }
        return;
    }
    try {
        auto json = nlohmann::json::parse(*text);
        if (!json.is_object()) throw std::runtime_error("not a JSON object");
        for (auto& [key, value] : json.items()) {
            // Values of other types, such as true or 1.5, are dropped here, so the next write
            // leaves them out of the file.
            if (value.is_number_integer() || value.is_string()) values_[key] = value;
        }
    } catch (const std::exception& e) {
        damaged_ = true;
        Log::Error("Preferences: {0} is damaged ({1}); starting empty", file_.string(), e.what());
    }
}

Preferences& Preferences::Default() {
    // One instance per data folder for the whole run, so a reference stays valid after the folder changes.
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::unique_ptr<Preferences>> all;
    std::lock_guard lock(mutex);
    auto path = DataDirectory::Get() / kFileName;
    auto& prefs = all[path];
    if (!prefs) prefs = std::make_unique<Preferences>(path);
    return *prefs;
}

bool Preferences::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number_integer()) return defaultValue;
    // Read as 64 bits so the range is checked before narrowing: a stored 3000000000 gives the
    // default instead of a wrapped int.
    auto v = it->get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return defaultValue;
    return static_cast<int>(v);
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return defaultValue;
    return it->get<std::string>();
}

bool Preferences::SetInt(const std::string& key, int value) {
    return Put(key, value);
}

bool Preferences::SetString(const std::string& key, const std::string& value) {
    return Put(key, value);
}

bool Preferences::Put(const std::string& key, nlohmann::json value) {
    std::lock_guard lock(mutex_);
    // The new value stays in memory even when the write below fails, so the getters return it
    // although the setter reported false.
    values_[key] = std::move(value);
    if (damaged_) {
        // Keep the unreadable file for inspection instead of overwriting it.
        auto aside = file_;
        aside += ".damaged";
        std::error_code ec;
        std::filesystem::rename(file_, aside, ec);
        damaged_ = false;
    }
    std::string error;
    std::string text;
    try {
        // With the replace handler, invalid UTF-8 in a string is written as replacement characters
        // instead of making dump throw.
        text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& e) {
        error = e.what();
    }
    AtomicFile::RemoveStaleTemps(file_);
    if (error.empty() && AtomicFile::Write(file_, text + "\n", error)) return true;
    Log::Error("Preferences: '{0}' not written to {1}: {2}", key, file_.string(), error);
    return false;
}

}  // namespace eng
