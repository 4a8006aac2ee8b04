/*
 * Fetches catalogues over HTTP, checks them, works out which files of a key the cache lacks, and
 * downloads those into it. InitializeAsync has to finish first, since Missing walks catalogs_,
 * which is empty until then. The size query and the download both build on Missing, which rehashes
 * cached files through IsCached instead of keeping a record of past downloads. The cache is also a
 * search root of Assets, so a file written here can be loaded by its relative path.
 */
#include "engine/assets/RemoteAssets.h"

#include <openssl/sha.h>

#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/DataDirectory.h"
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
    // Runs up to and including size() so that a trailing slash is caught: for "a/" the second
    // round starts at 2, finds an empty segment and refuses. With < the loop would end there and
    // accept the path.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // count as control characters. Windows reads backslash as a separator and colon as a drive
        // mark.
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

}  // namespace

// All or nothing: a bad entry throws and no partial catalogue gets out. Files are read before keys
// because each key's list is checked against them.
RemoteAssetCatalog RemoteAssetCatalog::Parse(const std::string& url, const std::string& json) {
    RemoteAssetCatalog cat;
    cat.url = url;
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(json);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("catalogue is not JSON: ") + e.what());
    }
    // Only the JSON library's exceptions are reworded below. The runtime_errors thrown in this
    // block are not of that type and pass with their own text.
    try {
        if (!j.is_object()) throw std::runtime_error("catalogue is not an object");
        cat.name = j.value("name", std::string());
        for (const auto& f : j.at("files")) {
            RemoteAssetFile file{f.at("path").get<std::string>(), f.at("size").get<int64_t>(),
                                 f.at("sha256").get<std::string>()};
            if (!SafeRelativePath(file.path)) throw std::runtime_error("file path not allowed: " + file.path);
            if (file.size < 0) throw std::runtime_error("negative size of " + file.path);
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
            // A repeated key keeps its first file list and enters keys once, so keys and keyFiles
            // name the same set.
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

// Also turns off the default: once urls_ holds a list, even an empty one, InitializeAsync does not
// read the text resource.
void RemoteAssets::SetCatalogUrls(std::vector<std::string> urls) {
    urls_ = std::move(urls);
}

std::filesystem::path RemoteAssets::CacheRoot() {
    return DataDirectory::Get() / "AssetCache";
}

bool RemoteAssets::IsCached(const RemoteAssetFile& file) {
    auto path = CacheRoot() / file.path;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    if (static_cast<int64_t>(std::filesystem::file_size(path, ec)) != file.size || ec) return false;
    std::string error;
    auto bytes = AtomicFile::Read(path, error, static_cast<size_t>(file.size) + 1);
    return bytes && Sha256Hex(*bytes) == file.sha256;
}

Task<void> RemoteAssets::InitializeAsync() {
    if (!urls_) {
        // Set before reading, so a missing or broken resource leaves an empty list, which later
        // runs keep without trying again.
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
    // Registered before the first fetch, so files cached earlier can be found even when no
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
            loaded.push_back(RemoteAssetCatalog::Parse(url, reply.body));
        } catch (const std::exception& e) {
            Log::Error("Asset catalogue {0} cannot be read: {1}", url, e.what());
        }
    }
    // Replaced in one step after the last fetch, so callers see the old set during the awaits.
    // Pointers that Missing gave into the old set end here.
    catalogs_ = std::move(loaded);
}

std::vector<std::pair<const RemoteAssetCatalog*, const RemoteAssetFile*>> RemoteAssets::Missing(
    const std::string& key) const {
    std::vector<std::pair<const RemoteAssetCatalog*, const RemoteAssetFile*>> missing;
    std::set<std::string> seen;  // a file two keys or catalogues share is fetched and counted once
    for (const auto& cat : catalogs_) {
        auto it = cat.keyFiles.find(key);
        if (it == cat.keyFiles.end()) continue;
        for (const auto& path : it->second) {
            const auto& file = cat.files.at(path);
            // The insert comes first, so a shared path is hashed once, and the first catalogue
            // listing it under the key decides its size and hash.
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

// Copies entries and addresses out of catalogs_, so a later InitializeAsync may replace it while
// the download runs. With nothing missing, totalBytes stays 0, PercentComplete gives 1 and
// Download goes straight to Succeeded.
std::shared_ptr<RemoteAssetDownload> RemoteAssets::DownloadDependenciesAsync(std::string key) {
    auto handle = std::make_shared<RemoteAssetDownload>();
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
            auto target = CacheRoot() / file.path;
            std::error_code ec;
            std::filesystem::create_directories(target.parent_path(), ec);
            // Makes sure why is filled after a failed write; an empty why counts as success below.
            if (!AtomicFile::Write(target, reply.body, why) && why.empty()) why = "cannot be written";
        }
        // The first failure ends the download. Files written before it stay cached, so a new
        // request fetches only the rest.
        if (!why.empty()) {
            handle->error = "asset " + file.path + " from " + url + ": " + why;
            Log::Error("Download failed: {0}", handle->error);
            handle->status = RemoteAssetDownload::Status::Failed;
            co_return;
        }
        // Grows by whole files: with 100 and 300 bytes to fetch, PercentComplete goes from 0 to
        // 0.25 to 1.
        handle->doneBytes += file.size;
    }
    handle->status = RemoteAssetDownload::Status::Succeeded;
}

}  // namespace eng
