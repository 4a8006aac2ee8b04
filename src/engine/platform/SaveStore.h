#pragma once
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/SaveSetting.h"
#include "engine/platform/SaveValueFit.h"

namespace eng {

/// Why the last call of a store failed.
enum class SaveFailure { None, Missing, WrongPassword, Damaged, WrongType, BadSetting, WriteFailed };

/// The encrypted key-value save store of the installation: one file holding one AES-256-GCM sealed value
/// per key. Values are anything nlohmann-json converts (records through their to_json/from_json, maps,
/// lists, numbers, strings, bools). Key names are stored only as salted hashes. Every write replaces the
/// file atomically, so a crash keeps either the old or the new file; saves from other processes on the same
/// file wait their turn on a lock file beside it ("save.store.lock"). A value that is missing, damaged,
/// tampered with or sealed under another password fails its own load and nothing else.
class SaveStore {
public:
    /// PBKDF2-HMAC-SHA256 rounds for new store files (about 45 ms on a desktop core, paid once per run).
    static constexpr int kDefaultIterations = 100000;
    /// File name of the store inside the data directory.
    static constexpr const char* kFileName = "save.store";
    /// Largest store file: the most a load reads. A save that would pass it is refused.
    static constexpr size_t kMaxFileBytes = 64u << 20;

    /// A store kept in the given file; new files derive their key with the given number of rounds
    /// (held to 1,000..kDefaultIterations, the only costs a store file may ask for).
    explicit SaveStore(std::filesystem::path file, int iterations = kDefaultIterations);

    /// The installation's store in the current data directory (DataDirectory).
    static SaveStore& Default();

    /// Saves value under key; false (and an error log) when the value or the write fails.
    template <class T>
    bool Save(const std::string& key, const T& value, const SaveSetting& setting) {
        nlohmann::json json;
        try {
            json = value;
        } catch (const std::exception& e) {
            return Fail(SaveFailure::WrongType, "Save store: '{0}' cannot be written: {1}", key, e.what());
        }
        return SaveJson(key, json, setting);
    }

    /// Loads the value under key as a T; nothing when it was never saved or cannot be read.
    template <class T>
    std::optional<T> Load(const std::string& key, const SaveSetting& setting) {
        auto json = LoadJson(key, setting);
        if (!json) return std::nullopt;
        try {
            if (savefit::Fits<T>(*json)) {
                T value = json->get<T>();
                if (Agrees(*json, value)) return value;
            }
            Fail(SaveFailure::WrongType, "Save store: '{0}' does not hold the value asked for: {1}", key,
                 json->type_name());
        } catch (const std::exception& e) {
            Fail(SaveFailure::WrongType, "Save store: '{0}' does not hold the value asked for: {1}", key,
                 e.what());
        }
        return std::nullopt;
    }

    /// Fills an existing record from the value under key: stored fields replace the record's, the others
    /// keep their values. On failure the record is left as it was and false is returned.
    template <class T>
    bool LoadInto(const std::string& key, T& record, const SaveSetting& setting) {
        auto json = LoadJson(key, setting);
        if (!json) return false;
        try {
            nlohmann::json merged = record;
            if (merged.is_object() && json->is_object()) {
                merged.update(*json);
            } else {
                merged = *json;
            }
            if (savefit::Fits<T>(merged)) {
                T filled = merged.get<T>();
                if (Agrees(*json, filled)) {
                    record = std::move(filled);
                    return true;
                }
            }
            return Fail(SaveFailure::WrongType, "Save store: '{0}' does not fit the record", key);
        } catch (const std::exception& e) {
            return Fail(SaveFailure::WrongType, "Save store: '{0}' does not fit the record: {1}", key,
                        e.what());
        }
    }

    /// Saves a JSON value under key.
    bool SaveJson(const std::string& key, const nlohmann::json& value, const SaveSetting& setting);
    /// Loads the JSON value under key.
    std::optional<nlohmann::json> LoadJson(const std::string& key, const SaveSetting& setting);

    /// Why the last call failed (None after a success).
    SaveFailure LastFailure() const { return lastFailure_; }
    /// The message of the last failure (empty after a success).
    const std::string& LastError() const { return lastError_; }
    /// The store's file.
    const std::filesystem::path& Path() const { return file_; }
    /// How long a save waits for another process's save of the same file before it fails.
    void SetLockTimeout(std::chrono::milliseconds timeout) { lockTimeout_ = timeout; }

private:
    struct Header;
    // Keeps the text under the first free name beside the store ("save.store.damaged", then
    // "save.store.damaged.2", ...); the name used, or empty when nothing could be written.
    std::filesystem::path KeepAside(const std::string& text, const std::string& why);
    // Moves the damaged store file aside under the first free name.
    std::filesystem::path MoveAside();
    // Logs a damaged line once per store (by its content), naming the line and the file.
    void ReportDamagedLine(size_t number, std::string_view line);
    // Logs a value found under a damaged key id once per store.
    void ReportMisfiledValue(const std::string& key, std::string_view line);
    // Whether the converted value, written back, still says what was stored.
    template <class T>
    static bool Agrees(const nlohmann::json& stored, const T& value) {
        if constexpr (std::is_constructible_v<nlohmann::json, const T&>) {
            return savefit::Agrees(stored, nlohmann::json(value));
        } else {
            return true;
        }
    }
    // Serialises every read-modify-write of store files, whichever instance makes it.
    static std::mutex& FileMutex();
    template <class... Args>
    bool Fail(SaveFailure failure, std::string_view format, Args&&... args) {
        lastFailure_ = failure;
        lastError_ = Log::Format(format, args...);
        Log::Error("{0}", lastError_);
        return false;
    }

    std::filesystem::path file_;
    int iterations_;
    std::chrono::milliseconds lockTimeout_{5000};
    SaveFailure lastFailure_ = SaveFailure::None;
    std::string lastError_;
    std::set<std::string> reported_;  // digests of the damaged lines already logged
};

}  // namespace eng
