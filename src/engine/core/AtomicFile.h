#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Whole-file reads and crash-safe replacement of small files (saves, preferences, device id).
class AtomicFile {
public:
    /// Points of a write at which a test can simulate a crash.
    enum class Stage { Written, Synced, Renamed };
    /// Called at each stage; returning true stops the write there as a crash would (the temp file stays).
    using FaultHook = std::function<bool(Stage)>;

    /// Replaces path with data: temp file in the same folder, fsync, rename over, fsync of the folder.
    /// Either the old or the new content survives a crash. On failure returns false and sets error.
    static bool Write(const std::filesystem::path& path, std::string_view data, std::string& error);
    /// The whole content of path; nothing when the file is missing (error stays empty) or unreadable
    /// or larger than maxBytes (error says why).
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string& error,
                                           size_t maxBytes = 64u << 20);
    /// Removes temp files that an interrupted write of path left behind: those of processes that are gone,
    /// and this process's own that no write is using. Another running process's temp file stays.
    static void RemoveStaleTemps(const std::filesystem::path& path);
    /// Installs (or, with an empty hook, removes) the crash simulation used by tests.
    static void SetFaultHookForTesting(FaultHook hook);
    /// Prefix of the temp files of path, in path's folder.
    static std::string TempPrefix(const std::filesystem::path& path);
};

}  // namespace eng
