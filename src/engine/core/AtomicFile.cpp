/*
 * Replaces a file by writing a uniquely named temp file beside it and renaming that over the
 * target, so the target name refers to either the old or the complete new content. A real failure
 * up to the rename deletes the temp file, while a simulated crash leaves it as a dead process
 * would. RemoveStaleTemps clears such leftovers, judging them by the process id in the name and by
 * the set of names this process is writing. One mutex guards that set and another the test hook.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <system_error>

namespace eng {
namespace {

std::mutex gHookMutex;
AtomicFile::FaultHook gHook;
std::atomic<unsigned> gCounter{0};
// Temp files this process is writing right now: never stale, whoever looks.
std::mutex gWritingMutex;
std::set<std::string> gWriting;

// A per-run random part, so two processes that share a folder but not a process-id space differ too.
const std::string& RunTag() {
    // Drawn once on first use and then shared by every write of this run.
    static const std::string tag = [] {
        std::random_device device;
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(device()));
        return std::string(hex);
    }();
    return tag;
}

// Whether a temp file of this prefix was left by a write that will never finish: its process is gone,
// or it is this process's and no write of it is under way.
bool IsStale(std::string_view name, std::string_view prefix) {
    std::string_view rest = name.substr(prefix.size());
    long pid = 0;
    // Parsing stops at the first character that is not a digit, so for a rest of "412-1a2b3c4d-0"
    // the id is 412.
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (ec != std::errc() || pid <= 0) return true;  // not a name Write makes
    if (pid == ::getpid()) {
        std::lock_guard lock(gWritingMutex);
        // An unlisted name with our own id comes from a write that stopped early, or from an
        // earlier process that had the same id.
        return gWriting.count(std::string(name)) == 0;
    }
    // Signal 0 only tests for existence. Only ESRCH proves the process gone; EPERM means it runs
    // under another user, so its file stays.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Marks a temp file as being written for as long as it lives.
struct Writing {
    std::string name;
    explicit Writing(std::string n) : name(std::move(n)) {
        std::lock_guard lock(gWritingMutex);
        gWriting.insert(name);
    }
    ~Writing() {
        std::lock_guard lock(gWritingMutex);
        gWriting.erase(name);
    }
};

bool Crash(AtomicFile::Stage stage) {
    // The hook runs with this mutex held, so it must not call Write or SetFaultHookForTesting
    // itself.
    std::lock_guard lock(gHookMutex);
    return gHook && gHook(stage);
}

std::string Errno(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // A write may accept only part of the data, so the loop goes on from where it stopped, and
        // a signal arriving first just repeats the call.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Syncing the folder makes the rename itself durable, as the file's own fsync does not cover its
// directory entry. An empty path means the current folder.
bool SyncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int rc = ::fsync(fd);
    ::close(fd);
    return rc == 0;
}

}  // namespace

std::string AtomicFile::TempPrefix(const std::filesystem::path& path) {
    return path.filename().string() + ".tmp-";
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view data, std::string& error) {
    std::filesystem::path dir = path.parent_path();
    const std::string tempName = TempPrefix(path) + std::to_string(::getpid()) + "-" + RunTag() + "-" +
                                 std::to_string(gCounter.fetch_add(1));
    const std::filesystem::path temp = dir / tempName;
    // Listed before the file exists, so a sweep on another thread cannot take it for a leftover.
    Writing writing(tempName);
    // O_EXCL refuses a name that already exists. The rename carries the 0600 mode over to the
    // target, whatever mode the old file had.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = Errno(("cannot create " + temp.string()).c_str());
        return false;
    }
    // Callers build the message before the call, so errno is read before close and unlink can
    // change it.
    auto fail = [&](std::string why) {
        error = std::move(why);
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    if (!WriteAll(fd, data)) return fail(Errno("write failed"));
    // The simulated crashes bypass fail, because the temp file has to stay behind.
    if (Crash(Stage::Written)) {
        ::close(fd);
        error = "simulated crash after writing the temp file";
        return false;
    }
    // The data must reach the disk before the rename, or a power cut could leave the target name
    // on incomplete content.
    if (::fsync(fd) != 0) return fail(Errno("fsync failed"));
    if (::close(fd) != 0) {
        // Keeps fail from closing the number a second time, when another thread may already have
        // been given it.
        fd = -1;
        return fail(Errno("close failed"));
    }
    fd = -1;
    if (Crash(Stage::Synced)) {
        error = "simulated crash before the rename";
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(Errno("rename failed"));
    if (Crash(Stage::Renamed)) {
        error = "simulated crash before the folder was synced";
        return false;
    }
    if (!SyncDirectory(dir)) {
        // The new content is in place; only its durability across a power cut is in doubt.
        error = Errno("folder fsync failed");
        return false;
    }
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path, std::string& error,
                                            size_t maxBytes) {
    error.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file leaves error empty, which lets the caller tell a first run from a real
        // failure.
        if (errno != ENOENT) error = Errno(("cannot open " + path.string()).c_str());
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > maxBytes) {
        error = path.string() + " is not a regular file of at most " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Errno(("cannot read " + path.string()).c_str());
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // Checked again while reading, because the file can grow after fstat reported its size.
        if (out.size() > maxBytes) {
            error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return out;
}

void AtomicFile::RemoveStaleTemps(const std::filesystem::path& path) {
    std::error_code ec;
    const std::string prefix = TempPrefix(path);
    std::filesystem::directory_iterator it(path.parent_path().empty() ? "." : path.parent_path(), ec), end;
    // A folder that cannot be opened or read on ends the sweep without a report.
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0 && IsStale(name, prefix)) {
            // A separate code, so one file that cannot be removed does not end the loop.
            std::error_code removeError;
            std::filesystem::remove(it->path(), removeError);
        }
    }
}

void AtomicFile::SetFaultHookForTesting(FaultHook hook) {
    std::lock_guard lock(gHookMutex);
    gHook = std::move(hook);
}

}  // namespace eng
