#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

/// What reading a JSON text resource came to.
enum class JsonTextStatus { Ok, Missing, Malformed };

/// Reads the build's JSON text resources; malformed text is reported in the error log with the resource's
/// name.
class JsonTextResource {
public:
    /// Parses the text resource `name` (a leading byte-order mark is skipped). Nothing when it is missing or
    /// malformed; a malformed text, or one whose top level is not an object, is logged as an error.
    static std::optional<nlohmann::json> LoadObject(std::string_view name, JsonTextStatus* status = nullptr);

    /// Copies the string under `key` into `out` when present; null or missing keys keep `out`. A value of
    /// another type is logged as an error naming the resource and the key, and `out` is kept.
    static void ReadString(const nlohmann::json& obj, std::string_view resource, const char* key,
                           std::string& out);
    /// The same for a boolean.
    static void ReadBool(const nlohmann::json& obj, std::string_view resource, const char* key, bool& out);

    /// Drops a leading UTF-8 byte-order mark.
    static std::string_view StripBom(std::string_view text);
};
