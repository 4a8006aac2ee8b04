/*
 * Works out which folder holds the game's data, creates it on demand and remembers the last one
 * confirmed. An override set earlier wins over the environment. One mutex guards both the override
 * and that memory, so Set and Get may run on different threads.
 */
#include "engine/core/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {
namespace {

std::mutex gMutex;
std::filesystem::path gOverride;
std::filesystem::path gLastCreated;

std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DataDirectory::FromEnvironment() {
    if (const char* dir = std::getenv(kEnvVar); dir && *dir) return dir;
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / kGameFolder;
    }
    return HomeDirectory() / ".local" / "share" / kGameFolder;
}

void DataDirectory::Set(const std::filesystem::path& dir) {
    std::lock_guard lock(gMutex);
    gOverride = dir;
}

std::filesystem::path DataDirectory::Get() {
    std::lock_guard lock(gMutex);
    std::filesystem::path dir = gOverride.empty() ? FromEnvironment() : gOverride;
    // Without an override the environment is read again on each call; a changed folder is noticed
    // here, an unchanged one costs no disk access.
    if (dir == gLastCreated) return dir;
    std::error_code ec;
    // True only when a folder was newly made, so one that already existed keeps its permissions.
    if (std::filesystem::create_directories(dir, ec)) {
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        Log::Error("Data directory {0} cannot be created: {1}", dir.string(), ec.message());
        return dir;
    }
    gLastCreated = dir;
    return dir;
}

}  // namespace eng
