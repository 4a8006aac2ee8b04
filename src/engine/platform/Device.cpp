/*
 * Keeps one random identifier in a file of the data directory and caches it in memory. A call
 * answers from the cache, else from the file, and makes and stores a new identifier when the file
 * is missing, unreadable or malformed.
 */
#include "engine/platform/Device.h"

#include <openssl/rand.h>

#include <filesystem>
#include <mutex>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Log.h"
#include "engine/crypto/Hex.h"

namespace eng {

bool Device::IsValidIdentifier(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string Device::UniqueIdentifier() {
    static std::mutex mutex;
    static std::filesystem::path cachedPath;
    static std::string cachedId;
    // Held through the file work too, so two threads on first use cannot make two different
    // identifiers.
    std::lock_guard lock(mutex);
    const auto path = DataDirectory::Get() / kIdFileName;
    // The cache is tied to the path: if the data directory changes, the identifier is looked up
    // there afresh.
    if (path == cachedPath && !cachedId.empty()) return cachedId;

    std::string error;
    if (auto text = AtomicFile::Read(path, error, 4096)) {
        // Strips the newline that is written after the identifier below, which the exact length
        // check would refuse.
        while (!text->empty() && (text->back() == '\n' || text->back() == '\r' || text->back() == ' '))
            text->pop_back();
        if (IsValidIdentifier(*text)) {
            cachedPath = path;
            cachedId = *text;
            return cachedId;
        }
        Log::Warning("Device id in {0} is damaged; making a new one", path.string());
    } else if (!error.empty()) {
        Log::Warning("Device id cannot be read ({0}); making a new one", error);
    }

    unsigned char raw[16];
    if (RAND_bytes(raw, sizeof raw) != 1) {
        Log::Error("Device id: the system random generator failed");
        return cachedId;
    }
    const std::string id = Hex::Encode(raw);
    AtomicFile::RemoveStaleTemps(path);
    if (!AtomicFile::Write(path, id + "\n", error)) {
        // Still one id for the whole run; the next run tries to keep one again.
        Log::Error("Device id not kept in {0}: {1}", path.string(), error);
    }
    cachedPath = path;
    cachedId = id;
    return cachedId;
}

}  // namespace eng
