/*
 * Fetches catalogues over HTTP and keeps a hash-checked disk cache of the files they list.
 * InitializeAsync has to finish before keys can be looked up: it parses the catalogues on threads
 * of their own and then replaces catalogs_ in one step. Size queries and downloads both start from
 * Missing, which compares catalogue entries with the files on disk, so a download repeated after a
 * failure asks only for what is still lacking. Download checks each reply before writing it and
 * reports through a handle shared with the caller.
 */
#include "engine/assets/RemoteAssets.h"

#include <openssl/sha.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/crypto/Hex.h"
#include "engine/net/HttpClient.h"

namespace eng {

namespace {

/// A cache path from a catalogue: relative, plain segments only, so no file lands outside the cache.
bool SafeRelativePath(const std::string& path) {
    if (path.empty() || path.size() > 512 || path.front() == '/') return false;
    size_t start = 0;
    // Runs once more when start equals the size, so a trailing slash shows up as an empty last
    // segment: "a/" yields "a", then "", and is refused.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        for (char c : seg)
            if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':') return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string Sha256Hex(std::string_view data) {
    unsigned char md[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), md);
    return Hex::Encode(std::span<const uint8_t>(md, sizeof md));
}

/// The folder of a catalogue's address: its files are fetched beside it.
std::string BaseOf(const std::string& url) {
    auto slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(0, slash);
}

std::mutex gHookMutex;
std::function<void()> gCatalogReadHook;

void CatalogReadHook() {
    std::function<void()> hook;
    {
        // Only the copy is made under the lock. The hook runs outside it, so it may block or
        // install another hook without a deadlock.
        std::lock_guard lock(gHookMutex);
        hook = gCatalogReadHook;
    }
    if (hook) hook();
}

/// A file's size from its catalogue entry: a whole, non-negative byte count.
int64_t SizeOf(const std::string& path, const nlohmann::json& size) {
    if (!size.is_number()) throw std::runtime_error("size of " + path + " is not a number: " + size.dump());
    // Unsigned values come first because the JSON library reports them as integers too, and
    // reading one above the int64_t maximum as signed would not keep its value.
    if (size.is_number_unsigned()) {
        if (size.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            throw std::runtime_error("size of " + path + " is too large: " + size.dump());
        return size.get<int64_t>();
    }
    if (size.is_number_integer()) {
        if (size.get<int64_t>() < 0)
            throw std::runtime_error("negative size of " + path + ": " + size.dump());
        return size.get<int64_t>();
    }
    // Numbers written with a fraction or exponent end up here: 1e3 passes as 1000, 1.5 is refused.
    // The 9.2e18 bound lies just under 2^63 (about 9.22e18), where the cast would become
    // undefined.
    double d = size.get<double>();
    if (!std::isfinite(d) || d != std::floor(d))
        throw std::runtime_error("size of " + path + " is not a whole number of bytes: " + size.dump());
    if (d < 0) throw std::runtime_error("negative size of " + path + ": " + size.dump());
    if (d >= 9.2e18) throw std::runtime_error("size of " + path + " is too large: " + size.dump());
    return static_cast<int64_t>(d);
}

/// The first place on the way from the cache root to the file (the file itself too, when asked) that is a
/// symbolic link, relative to the data folder; empty when there is none.
std::string LinkOnTheWay(const std::filesystem::path& root, const std::string& relative, bool withFile) {
    std::filesystem::path at = root;
    // Starts with the root, so a linked cache folder is found as well. For "a/b.png" the steps are
    // root, root/a and, if withFile is set, root/a/b.png.
    std::vector<std::filesystem::path> steps{at};
    auto parts = std::filesystem::path(relative);
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        at /= *it;
        if (std::next(it) != parts.end() || withFile) steps.push_back(at);
    }
    for (const auto& step : steps) {
        std::error_code ec;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(step, ec)))
            return std::filesystem::path(root.filename() / step.lexically_relative(root))
                .lexically_normal()
                .string();
    }
    return {};
}

/// Reads a fetched catalogue on a thread of its own (a large one takes longer than a frame); the task
/// completes on the main thread.
Task<RemoteAssetCatalog> ReadOffFrame(std::string url, std::string body) {
    TaskSource<RemoteAssetCatalog> source;
    auto task = source.GetTask();
    // Taken on the calling thread, so the reader thread needs only this handle and does not touch
    // the engine object.
    auto queue = Engine::Get().QueueHandle();
    std::thread([queue, source = std::move(source), url = std::move(url), body = std::move(body)]() mutable {
        std::function<void()> done;
        try {
            CatalogReadHook();
            auto catalog = std::make_shared<RemoteAssetCatalog>(RemoteAssetCatalog::Parse(url, body));
            done = [source = std::move(source), catalog]() mutable { source.SetResult(std::move(*catalog)); };
        } catch (...) {
            done = [source = std::move(source), error = std::current_exception()]() mutable {
                source.SetError(error);
            };
        }
        // Success and failure both travel as a closure through the queue; completing the source
        // right here would resume the waiting coroutine from the reader thread.
        queue->Post(std::move(done));
    }).detach();
    return task;
}

}  // namespace

void RemoteAssets::SetCatalogReadHookForTesting(std::function<void()> hook) {
    std::lock_guard lock(gHookMutex);
    gCatalogReadHook = std::move(hook);
}

RemoteAssetCatalog RemoteAssetCatalog::Parse(const std::string& url, const std::string& json) {
    RemoteAssetCatalog cat;
    cat.url = url;
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(json);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("catalogue is not JSON: ") + e.what());
    }
    try {
        if (!j.is_object()) throw std::runtime_error("catalogue is not an object");
        cat.name = j.value("name", std::string());
        // Files are read before keys because each key's list is checked against cat.files. When a
        // path is listed twice, the later entry replaces the earlier one.
        for (const auto& f : j.at("files")) {
            RemoteAssetFile file{f.at("path").get<std::string>(), 0, f.at("sha256").get<std::string>()};
            if (!SafeRelativePath(file.path)) throw std::runtime_error("file path not allowed: " + file.path);
            file.size = SizeOf(file.path, f.at("size"));
            if (file.sha256.size() != 64 || !Hex::Decode(file.sha256))
                throw std::runtime_error("bad sha256 of " + file.path);
            cat.files[file.path] = file;
        }
        for (const auto& k : j.at("keys")) {
            auto key = k.at("key").get<std::string>();
            auto files = k.at("files").get<std::vector<std::string>>();
            for (const auto& f : files)
                if (!cat.files.count(f))
                    throw std::runtime_error("key " + key + " needs an unlisted file " + f);
            // For a repeated key the first entry wins, and the key appears in cat.keys once.
            if (cat.keyFiles.emplace(key, std::move(files)).second) cat.keys.push_back(key);
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("catalogue does not fit: ") + e.what());
    }
    return cat;
}

RemoteAssets& RemoteAssets::Get() {
    static RemoteAssets instance;
    return instance;
}

void RemoteAssets::SetCatalogUrls(std::vector<std::string> urls) {
    urls_ = std::move(urls);
}

std::filesystem::path RemoteAssets::CacheRoot() {
    return DataDirectory::Get() / "AssetCache";
}

bool RemoteAssets::IsCached(const RemoteAssetFile& file) {
    auto path = CacheRoot() / file.path;
    if (!LinkOnTheWay(CacheRoot(), file.path, true).empty()) return false;  // never read through a link
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    // The cheap size test spares reading and hashing a file of the wrong length. If file_size
    // fails it returns the maximum value, which becomes -1 here and matches no parsed size; ec is
    // looked at only after the call has set it.
    if (static_cast<int64_t>(std::filesystem::file_size(path, ec)) != file.size || ec) return false;
    std::string error;
    auto bytes = AtomicFile::Read(path, error, static_cast<size_t>(file.size) + 1);
    return bytes && Sha256Hex(*bytes) == file.sha256;
}

Task<void> RemoteAssets::InitializeAsync() {
    // Unset and empty differ: an empty list given to SetCatalogUrls means no catalogues, and the
    // text resource is not consulted. The emplace comes before the read, so a resource that is
    // absent or malformed leaves an empty list and is not tried again by a later initialisation.
    if (!urls_) {
        urls_.emplace();
        if (auto text = Resources::LoadText("RemoteAssets")) {
            try {
                auto j = nlohmann::json::parse(*text);
                *urls_ = j.at("catalogs").get<std::vector<std::string>>();
            } catch (const std::exception& e) {
                Log::Error("Text resource \"RemoteAssets\" cannot be read: {0}", e.what());
            }
        }
    }
    // Done before any fetch, so files cached earlier can be found by address even when no
    // catalogue can be reached.
    Assets::AddSearchRoot(CacheRoot());
    std::vector<RemoteAssetCatalog> loaded;
    for (const auto& url : *urls_) {
        auto reply = co_await HttpClient::Shared().Get(url);
        if (!reply.ok) {
            Log::Error("Asset catalogue {0} cannot be fetched: {1}", url, reply.error);
            continue;
        }
        try {
            loaded.push_back(co_await ReadOffFrame(url, std::move(reply.body)));
        } catch (const std::exception& e) {
            Log::Error("Asset catalogue {0} cannot be read: {1}", url, e.what());
        }
    }
    // Until this point lookups still see the catalogues of the previous initialisation. The
    // assignment invalidates pointers that Missing returned earlier.
    catalogs_ = std::move(loaded);
}

// The pointers lead into catalogs_, so callers must use or copy them before the next
// initialisation completes. Each call reads and hashes the key's cached files of matching size on
// the calling thread, which costs time for large files.
std::vector<std::pair<const RemoteAssetCatalog*, const RemoteAssetFile*>> RemoteAssets::Missing(
    const std::string& key) const {
    std::vector<std::pair<const RemoteAssetCatalog*, const RemoteAssetFile*>> missing;
    std::set<std::string> seen;  // a file two keys or catalogues share is fetched and counted once
    for (const auto& cat : catalogs_) {
        auto it = cat.keyFiles.find(key);
        if (it == cat.keyFiles.end()) continue;
        for (const auto& path : it->second) {
            const auto& file = cat.files.at(path);
            // The path is marked as seen whether or not it is cached, so the first catalogue
            // listing it decides which size and hash count.
            if (seen.insert(path).second && !IsCached(file)) missing.emplace_back(&cat, &file);
        }
    }
    return missing;
}

Task<int64_t> RemoteAssets::GetDownloadSizeAsync(std::string key) {
    int64_t size = 0;
    for (const auto& [cat, file] : Missing(key)) size += file->size;
    return FromResult(size);
}

std::shared_ptr<RemoteAssetDownload> RemoteAssets::DownloadDependenciesAsync(std::string key) {
    auto handle = std::make_shared<RemoteAssetDownload>();
    // Copies the entries, because the download spans several frames and catalogs_ may be replaced
    // meanwhile. With nothing missing, totalBytes stays 0, PercentComplete gives 1 and Download
    // goes straight to Succeeded.
    std::vector<std::pair<std::string, RemoteAssetFile>> files;
    for (const auto& [cat, file] : Missing(key)) {
        files.emplace_back(BaseOf(cat->url) + "/" + file->path, *file);
        handle->totalBytes += file->size;
    }
    Download(std::move(files), handle).Observe();
    return handle;
}

Task<void> RemoteAssets::Download(std::vector<std::pair<std::string, RemoteAssetFile>> files,
                                  std::shared_ptr<RemoteAssetDownload> handle) {
    // One file at a time, ending at the first failure. Files already written stay in the cache: if
    // the second of three fails, the next attempt requests the second and third.
    for (const auto& [url, file] : files) {
        auto reply = co_await HttpClient::Shared().Get(url);
        std::string why;
        if (!reply.ok)
            why = reply.error;
        else if (static_cast<int64_t>(reply.body.size()) != file.size)
            why = "size " + std::to_string(reply.body.size()) + " instead of " + std::to_string(file.size);
        else if (Sha256Hex(reply.body) != file.sha256)
            why = "content does not match its hash";
        if (why.empty()) {
            // Nothing is written through a link: a folder of the cache that is one could lead anywhere. (A
            // cached file that is a link is replaced by the new file itself.)
            if (auto link = LinkOnTheWay(CacheRoot(), file.path, false); !link.empty())
                why = "the cache path passes a symbolic link (" + link + "); not written";
        }
        if (why.empty()) {
            auto target = CacheRoot() / file.path;
            std::error_code ec;
            std::filesystem::create_directories(target.parent_path(), ec);
            // The write puts its reason into why; the fallback text matters because an empty why
            // counts as success below.
            if (!AtomicFile::Write(target, reply.body, why) && why.empty()) why = "cannot be written";
        }
        if (!why.empty()) {
            handle->error = "asset " + file.path + " from " + url + ": " + why;
            Log::Error("Download failed: {0}", handle->error);
            handle->status = RemoteAssetDownload::Status::Failed;
            co_return;
        }
        // Counted only after the file is written: with files of 300 and 700 bytes, progress goes
        // from 0 to 0.3 to 1.
        handle->doneBytes += file.size;
    }
    handle->status = RemoteAssetDownload::Status::Succeeded;
}

}  // namespace eng
