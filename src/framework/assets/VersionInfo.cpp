/*
 * Parses the text of a version file into a VersionInfo and logs the result. Errors leave FromJson
 * as exceptions, so callers have to catch them.
 */
#include "framework/assets/VersionInfo.h"

#include <stdexcept>

#include "engine/core/Log.h"

VersionInfo VersionInfo::FromJson(const std::string& text) {
    auto j = nlohmann::json::parse(text);  // throws on text that is not JSON
    if (!j.is_object()) throw std::runtime_error("version file is not a JSON object: " + text.substr(0, 80));
    VersionInfo info;
    auto read = [&](const char* key, auto& out) {
        auto it = j.find(key);
        // An explicit null counts as a missing key, so the field keeps its default.
        if (it == j.end() || it->is_null()) return;
        // decltype(out) is a reference type; decay_t strips it to the plain type that get needs.
        out = it->get<std::decay_t<decltype(out)>>();  // throws on a value of another type
    };
    read("version", info.version);
    read("num_version", info.num_version);
    read("update_content", info.update_content);
    read("data_url_list", info.data_url_list);
    return info;
}

void VersionInfo::DebugInfo() const {
    eng::Log::Info("=============");
    eng::Log::Info("Version: {0}, numVersion: {1}", version, num_version);
    for (const auto& url : data_url_list) eng::Log::Info("{0}", url);
    eng::Log::Info("=============");
}
