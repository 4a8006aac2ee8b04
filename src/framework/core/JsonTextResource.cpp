/*
 * Turns a named text resource into a JSON object and copies typed values out of it. LoadObject
 * tells a missing text from a malformed one through its status, and logs only the malformed case,
 * leaving the caller to decide whether a missing resource matters. The read methods change their
 * output only when the value has the right type, so defaults set beforehand survive.
 */
#include "framework/core/JsonTextResource.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

std::string_view JsonTextResource::StripBom(std::string_view text) {
    // The casts matter where char is signed: the byte 0xEF would otherwise compare as -17 and
    // never match.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    return text;
}

std::optional<nlohmann::json> JsonTextResource::LoadObject(std::string_view name, JsonTextStatus* status) {
    // Callers may pass no status pointer; when one is given, every return path below sets it.
    auto set = [&](JsonTextStatus s) {
        if (status) *status = s;
    };
    auto text = eng::Resources::LoadText(name);
    if (!text) {
        set(JsonTextStatus::Missing);
        return std::nullopt;
    }
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(StripBom(*text));
    } catch (const nlohmann::json::exception& e) {
        eng::Log::Error("Malformed JSON in text resource \"{0}\": {1}", name, e.what());
        set(JsonTextStatus::Malformed);
        return std::nullopt;
    }
    // Texts such as [1] or 5 are valid JSON and parse without an exception, so they are turned
    // away here.
    if (!parsed.is_object()) {
        eng::Log::Error("Malformed JSON in text resource \"{0}\": the top level is not an object", name);
        set(JsonTextStatus::Malformed);
        return std::nullopt;
    }
    set(JsonTextStatus::Ok);
    return parsed;
}

void JsonTextResource::ReadString(const nlohmann::json& obj, std::string_view resource, const char* key,
                                  std::string& out) {
    auto it = obj.find(key);
    // Null counts as absent and is not logged, unlike a value of the wrong type.
    if (it == obj.end() || it->is_null()) return;
    if (!it->is_string()) {
        eng::Log::Error("Text resource \"{0}\": \"{1}\" must be a string", resource, key);
        return;
    }
    out = it->get<std::string>();
}

void JsonTextResource::ReadBool(const nlohmann::json& obj, std::string_view resource, const char* key,
                                bool& out) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    if (!it->is_boolean()) {
        eng::Log::Error("Text resource \"{0}\": \"{1}\" must be true or false", resource, key);
        return;
    }
    out = it->get<bool>();
}
