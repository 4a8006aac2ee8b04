#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"

namespace eng {

/// One file a remote catalogue offers.
struct RemoteAssetFile {
    std::string path;  ///< relative path, also the file's place in the cache and its asset address
    int64_t size = 0;
    std::string sha256;  ///< lower-case hex
};

/// A remote catalogue: named keys, each needing some files, fetched from `url`.
struct RemoteAssetCatalog {
    std::string url;
    std::string name;
    std::vector<std::string> keys;  ///< in the catalogue's order
    std::map<std::string, std::vector<std::string>> keyFiles;
    std::map<std::string, RemoteAssetFile> files;

    /// Reads a catalogue ({"name", "keys": [{"key", "files": [...]}], "files": [{"path", "size",
    /// "sha256"}]}); throws std::runtime_error naming what is wrong (paths must stay inside the cache).
    static RemoteAssetCatalog Parse(const std::string& url, const std::string& json);
};

/// A download of one key's files: progress and outcome, read on the main thread.
class RemoteAssetDownload {
public:
    enum class Status { None, Succeeded, Failed };

    bool IsDone() const { return status != Status::None; }
    /// Share of the key's missing bytes written so far, 0 to 1.
    float PercentComplete() const {
        return totalBytes > 0 ? static_cast<float>(doneBytes) / totalBytes : 1.0f;
    }
    Status GetStatus() const { return status; }
    /// Why it failed.
    const std::string& Error() const { return error; }

    Status status = Status::None;
    int64_t doneBytes = 0;
    int64_t totalBytes = 0;
    std::string error;
};

/// Assets served from remote catalogues: the catalogues are fetched over HTTP, the files a key needs are
/// downloaded into a cache in the data folder (each checked against its size and SHA-256 and written
/// whole), and the asset loader finds cached files by address.
class RemoteAssets {
public:
    virtual ~RemoteAssets() = default;

    /// The process-wide service.
    static RemoteAssets& Get();

    /// Catalogue addresses; by default the text resource "RemoteAssets" ({"catalogs": [...]}).
    void SetCatalogUrls(std::vector<std::string> urls);
    /// Fetches every catalogue (one that cannot be read is logged and left out) and makes the cache an asset
    /// root.
    virtual Task<void> InitializeAsync();
    /// The catalogues read by the last initialisation.
    virtual const std::vector<RemoteAssetCatalog>& Catalogs() const { return catalogs_; }
    /// Bytes still to download for the key (files missing from the cache or not matching); 0 for an unknown
    /// key.
    virtual Task<int64_t> GetDownloadSizeAsync(std::string key);
    /// Downloads what the key needs; the handle reports progress and the outcome.
    virtual std::shared_ptr<RemoteAssetDownload> DownloadDependenciesAsync(std::string key);

    /// The cache folder (data folder/AssetCache).
    static std::filesystem::path CacheRoot();
    /// Whether the cached copy of the file is complete and matches its hash.
    static bool IsCached(const RemoteAssetFile& file);
    /// Installs (or, with an empty hook, removes) a hook called where each fetched catalogue is read.
    static void SetCatalogReadHookForTesting(std::function<void()> hook);

private:
    /// Files (with the catalogue that lists them) the key needs that the cache lacks.
    std::vector<std::pair<const RemoteAssetCatalog*, const RemoteAssetFile*>> Missing(
        const std::string& key) const;
    static Task<void> Download(std::vector<std::pair<std::string, RemoteAssetFile>> files,
                               std::shared_ptr<RemoteAssetDownload> handle);

    std::optional<std::vector<std::string>> urls_;
    std::vector<RemoteAssetCatalog> catalogs_;
};

}  // namespace eng
