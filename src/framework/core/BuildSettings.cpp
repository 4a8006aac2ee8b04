/*
 * Reads the build's service addresses, web pages, feedback address and cipher bytes from one JSON
 * resource, on the first Inst(), and keeps them in one shared object. Load() starts from empty
 * values and fills in what the resource gives, so Inst() has an object to return even when reading
 * fails. VeyCrypto takes its key and IV from here by reference.
 */
#include "framework/core/BuildSettings.h"

#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/crypto/Hex.h"
#include "framework/core/JsonTextResource.h"

std::unique_ptr<BuildSettings> BuildSettings::_inst;

BuildSettings& BuildSettings::Inst() {
    if (!_inst) _inst = Load();
    return *_inst;
}

void BuildSettings::Reset() {
    _inst.reset();
}

std::unique_ptr<BuildSettings> BuildSettings::Load() {
    auto settings = std::make_unique<BuildSettings>();
    JsonTextStatus status;
    auto obj = JsonTextResource::LoadObject(FILE_LOAD_NAME, &status);
    if (!obj) {
        // A malformed text has already been logged by LoadObject, so only the missing case needs
        // its own line here.
        if (status == JsonTextStatus::Missing)
            eng::Log::Error("Text resource \"{0}\" is missing: build settings are unset", FILE_LOAD_NAME);
        return settings;
    }
    JsonTextResource::ReadString(*obj, FILE_LOAD_NAME, "BackendBaseUrl", settings->BackendBaseUrl);
    JsonTextResource::ReadString(*obj, FILE_LOAD_NAME, "FeedbackMail", settings->FeedbackMail);
    JsonTextResource::ReadString(*obj, FILE_LOAD_NAME, "UserTermUrl", settings->UserTermUrl);
    JsonTextResource::ReadString(*obj, FILE_LOAD_NAME, "PrivacyUrl", settings->PrivacyUrl);
    // Strips every trailing slash, not just one: "host/api//" becomes "host/api".
    while (!settings->BackendBaseUrl.empty() && settings->BackendBaseUrl.back() == '/')
        settings->BackendBaseUrl.pop_back();
    // Empty or absent hex is skipped without a log line; text that does not decode is logged and
    // leaves the field empty.
    auto bytes = [&](const char* key, std::vector<uint8_t>& out) {
        std::string hex;
        JsonTextResource::ReadString(*obj, FILE_LOAD_NAME, key, hex);
        if (hex.empty()) return;
        if (auto parsed = eng::Hex::Decode(hex))
            out = std::move(*parsed);
        else
            eng::Log::Error("Text resource \"{0}\": \"{1}\" must be hexadecimal digits", FILE_LOAD_NAME, key);
    };
    bytes("CipherKey", settings->CipherKey);
    bytes("CipherIV", settings->CipherIV);
    if (auto it = obj->find("VersionInfoUrls"); it != obj->end() && !it->is_null()) {
        bool ok = it->is_array();
        // One element that is not a string rejects the whole list, because the conversion below
        // would throw on it. A value that is not an array is swapped for an empty one, so the loop
        // has nothing to visit.
        for (const auto& u : ok ? *it : nlohmann::json::array()) ok = ok && u.is_string();
        if (ok)
            settings->VersionInfoUrls = it->get<std::vector<std::string>>();
        else
            eng::Log::Error("Text resource \"{0}\": \"{1}\" must be a list of texts", FILE_LOAD_NAME,
                            "VersionInfoUrls");
    }
    return settings;
}
