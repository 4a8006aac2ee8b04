/*
 * Loads a two-level folder into memory once, in the constructor, and builds the JSON catalogue
 * from the same bytes. The two GET routes answer from those members alone, so later changes on
 * disk are not seen by an existing object. The route handlers hold a pointer to the service, so it
 * must outlive the router's use of them.
 */
#include "server/AssetService.h"

#include <openssl/sha.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/crypto/Hex.h"

namespace poemserver {

namespace {

// 16 shifted left by 20 is 16 * 1,048,576 = 16,777,216 bytes; a file of exactly that size is still
// taken.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

std::string Sha256Hex(const std::string& data) {
    unsigned char md[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), md);
    return eng::Hex::Encode(std::span<const uint8_t>(md, sizeof md));
}

}  // namespace

AssetService::AssetService(std::filesystem::path folder) {
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    std::error_code ec;
    std::map<std::string, std::map<std::string, std::filesystem::path>>
        byKey;  // sorted, so the catalogue is stable
    // With ec, a folder that cannot be opened yields no entries instead of throwing, which leaves
    // an empty catalogue. Files directly in the folder and anything below the second level are
    // skipped.
    for (const auto& dir : std::filesystem::directory_iterator(folder, ec)) {
        if (!dir.is_directory()) continue;
        for (const auto& f : std::filesystem::directory_iterator(dir.path(), ec))
            if (f.is_regular_file() && f.file_size() <= kMaxFileBytes)
                byKey[dir.path().filename().string()][f.path().filename().string()] = f.path();
    }
    for (const auto& [key, entries] : byKey) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& [name, path] : entries) {
            std::ifstream in(path, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            std::string rel = key + "/" + name;
            files_[rel] = bytes.str();
            // Size and hash come from the stored bytes rather than the disk, so they match what
            // the route sends.
            files.push_back(
                {{"path", rel}, {"size", files_[rel].size()}, {"sha256", Sha256Hex(files_[rel])}});
            list.push_back(rel);
        }
        keys.push_back({{"key", key}, {"files", list}});
    }
    catalog_ = nlohmann::ordered_json{{"name", "standin"}, {"keys", keys}, {"files", files}}.dump();
}

void AssetService::AddRoutes(Router& router) {
    router.Add(Method::Get, "/assets/catalog.json",
               [this](const ServerRequest&) { return ServerReply::Json(catalog_); });
    router.Add(Method::Get, "/assets/{}/{}", [this](const ServerRequest& r) {
        // Only names read from the folder at start are served: the request never becomes a path.
        auto it = files_.find(r.params[0] + "/" + r.params[1]);
        if (it == files_.end()) return ServerReply::Error(404, "no such asset");
        ServerReply reply;
        reply.body = it->second;
        reply.contentType = "application/octet-stream";
        return reply;
    });
}

}  // namespace poemserver
