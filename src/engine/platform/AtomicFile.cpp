/*
 * Replaces a file by writing a temp file beside it, syncing that, renaming it over the target and
 * syncing the folder, so the path shows either the old content or the new, not a mixture. Read()
 * loads a regular file up to a size limit. RemoveStaleTemps() finds what interrupted writes left
 * behind through the same TempPrefix() that Write() uses. A test hook can break off Write() after
 * three of its stages.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

namespace eng {
namespace {

std::mutex gHookMutex;
AtomicFile::FaultHook gHook;
std::atomic<unsigned> gCounter{0};

// The hook runs with gHookMutex held, so it must not call SetFaultHookForTesting() itself.
bool Crash(AtomicFile::Stage stage) {
    std::lock_guard lock(gHookMutex);
    return gHook && gHook(stage);
}

std::string Errno(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// write() may take fewer bytes than asked: if 60 of 100 go out, p moves on by 60 and the loop
// tries the other 40. An interrupted call is repeated.
bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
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

// Syncing the folder makes the rename itself durable. An empty path means a bare file name, hence
// the current folder.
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
    // The temp file shares the target's folder because rename() cannot cross file systems. The
    // process id separates processes and the counter separates calls within one.
    std::filesystem::path temp =
        dir / (TempPrefix(path) + std::to_string(::getpid()) + "-" + std::to_string(gCounter.fetch_add(1)));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = Errno(("cannot create " + temp.string()).c_str());
        return false;
    }
    // The callers build the message before this runs, so close() and unlink() cannot overwrite the
    // errno it reports.
    auto fail = [&](std::string why) {
        error = std::move(why);
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    if (!WriteAll(fd, data)) return fail(Errno("write failed"));
    // A simulated crash leaves the temp file lying, as a real one would, which gives
    // RemoveStaleTemps() something to find.
    if (Crash(Stage::Written)) {
        ::close(fd);
        error = "simulated crash after writing the temp file";
        return false;
    }
    // Has to precede the rename, or a power cut could leave the final name on content that never
    // reached the disk.
    if (::fsync(fd) != 0) return fail(Errno("fsync failed"));
    if (::close(fd) != 0) {
        // A descriptor must not be closed twice, even after a failed close(), since its number may
        // already belong to another file; -1 makes fail() skip it.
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
        // A missing file returns nothing with an empty error, which lets callers tell it from a
        // failed read.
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
        // The file may have grown since fstat(), so the limit is checked again on the bytes really
        // read.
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
    // increment() sets ec anew, so one temp file that cannot be removed does not end the scan.
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0) std::filesystem::remove(it->path(), ec);
    }
}

void AtomicFile::SetFaultHookForTesting(FaultHook hook) {
    std::lock_guard lock(gHookMutex);
    gHook = std::move(hook);
}

}  // namespace eng
