#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "server/Router.h"

namespace poemserver {

/// Serves remote assets from a folder: each subfolder is a key whose files the game downloads.
/// GET /assets/catalog.json lists keys, files, sizes and SHA-256; GET /assets/{key}/{file} serves a file.
class AssetService {
public:
    /// Reads the folder once (files larger than 16 MiB are left out).
    explicit AssetService(std::filesystem::path folder);
    void AddRoutes(Router& router);
    /// The catalogue as served.
    const std::string& CatalogJson() const { return catalog_; }

private:
    std::map<std::string, std::string> files_;  // "key/file" -> bytes
    std::string catalog_;
};

}  // namespace poemserver
