/*
 * Loads the application settings on first use and can write them back as JSON. The editor gets a
 * DevAppConfig; otherwise a resource chosen by platform is read. Reading and writing both pass a
 * visitor to Fields, so the two directions share one list of keys, and isChinese is handled apart
 * from it.
 */
#include "framework/core/AppConfig.h"

#include <charconv>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Resources.h"
#include "framework/core/DevAppConfig.h"
#include "framework/core/JsonTextResource.h"

std::unique_ptr<AppConfig> AppConfig::_inst;

AppConfig* AppConfig::Inst() {
    // A failed load leaves _inst empty, so Inst returns null and the next call tries again.
    if (!_inst) _inst = LoadConfig();
    return _inst.get();
}

void AppConfig::Reset() {
    // Destroys the settings, so pointers obtained from Inst earlier must not be used afterwards;
    // the next Inst loads anew.
    _inst.reset();
}

bool AppConfig::IsDevelopmentChannel() const {
    return ChannelName == "Development" || ChannelName == "iOSDevelopment";
}

std::unique_ptr<AppConfig> AppConfig::LoadConfig() {
    std::unique_ptr<AppConfig> config;
    if (eng::Platform::IsEditor()) {
        config = std::make_unique<DevAppConfig>();
    } else {
        std::string_view name;
        switch (eng::Platform::Current()) {
            case eng::RuntimePlatform::Android:
                name = ANDROID_FILE_LOAD_NAME;
                break;
            case eng::RuntimePlatform::IPhonePlayer:
                name = iOS_File_LOAD_NAME;
                break;
            default:
                name = "";
                break;
        }
        config = FromResource(name);
        if (!config) return nullptr;
    }
    // Derived after either source has filled Lang, so the editor's settings get it as well.
    config->isChinese = config->Lang == "zh";
    return config;
}

std::unique_ptr<AppConfig> AppConfig::FromResource(std::string_view name) {
    auto obj = JsonTextResource::LoadObject(name);
    if (!obj) return nullptr;
    std::unique_ptr<AppConfig> config(new AppConfig());
    // Each key fills the property of its name; "IsChinese" in the text is ignored (the loader sets it).
    struct Reader {
        const nlohmann::json& obj;
        std::string_view name;
        void operator()(const char* key, std::string& v) { JsonTextResource::ReadString(obj, name, key, v); }
        void operator()(const char* key, bool& v) { JsonTextResource::ReadBool(obj, name, key, v); }
    } reader{*obj, name};
    Fields(*config, reader);
    return config;
}

std::optional<AppVersion> AppConfig::ParseVersion(std::string_view text) {
    auto parsePart = [](std::string_view part) -> std::optional<int> {
        int value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole part has to be a number: from_chars would stop after the 1 in "1a", and the
        // end test rejects that.
        if (ec != std::errc() || end != part.data() + part.size() || part.empty()) return std::nullopt;
        return value;
    };
    auto dot = text.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    auto rest = text.substr(dot + 1);
    auto major = parsePart(text.substr(0, dot));
    // For "1.2.3" the rest is "2.3" and the minor part "2"; anything after the second dot is not
    // examined. "1" alone has no dot and gives nothing.
    auto minor = parsePart(rest.substr(0, rest.find('.')));
    if (!major || !minor) return std::nullopt;
    return AppVersion{*major, *minor};
}

bool AppConfig::WriteConfig(std::string_view name) const {
    namespace fs = std::filesystem;
    fs::path file(name);
    // The name must stay below the Resources folder: "sub/a.json" passes, while an absolute path
    // or "a/../b" is refused. Backslashes are refused outright because only some platforms treat
    // them as separators, so the part check below could miss them.
    bool safe = !name.empty() && file.is_relative() && name.find('\\') == std::string_view::npos;
    for (auto& part : file)
        if (part == ".." || part == ".") safe = false;
    if (!safe) {
        eng::Log::Error("WriteConfig: refused file name \"{0}\"", name);
        return false;
    }
    // Empty texts are written as null.
    struct Writer {
        nlohmann::ordered_json& out;
        void operator()(const char* key, const std::string& v) {
            out[key] = v.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(v);
        }
        void operator()(const char* key, const bool& v) { out[key] = v; }
    };
    // The ordered type keeps insertion order, so the file follows the order of Fields, with
    // IsChinese last.
    nlohmann::ordered_json out;
    Writer writer{out};
    Fields(*this, writer);
    out["IsChinese"] = isChinese;
    std::string body;
    try {
        // dump throws when a string is not valid UTF-8; catching it here turns that into a logged
        // failure before any file is touched.
        body = out.dump(4);
    } catch (const nlohmann::json::exception& e) {
        eng::Log::Error("WriteConfig: cannot write {0}: {1}", name, e.what());
        return false;
    }
    fs::path target = eng::Resources::AssetRoot() / "Resources" / file;
    std::error_code ec;
    // The error code is not examined; if the folder cannot be made, the write below reports the
    // failure.
    fs::create_directories(target.parent_path(), ec);
    std::string error;
    // The text is preceded by a UTF-8 byte order mark, so whatever reads the file has to accept
    // one.
    if (!eng::AtomicFile::Write(target, "\xEF\xBB\xBF" + body + "\n", error)) {
        eng::Log::Error("WriteConfig: cannot write {0}: {1}", target.string(), error);
        return false;
    }
    return true;
}
