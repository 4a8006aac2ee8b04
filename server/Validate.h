#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "data/backend/NetJson.h"
#include "server/RequestError.h"

namespace poemserver {

/// Checks the services apply to every request before anything is stored.
namespace validate {

constexpr size_t kMaxIdBytes = 128;
constexpr size_t kMaxNameBytes = 96;
constexpr size_t kMaxLangBytes = 16;

/// A body that is one JSON object fitting the record and holding every required key with a value (not
/// null): a record the store keeps whole is never filled up with defaults. Anything else is a 400.
template <class R>
R Body(const std::string& body, std::initializer_list<std::string_view> required = {}) {
    try {
        const netjson::Json json = netjson::Parse(body);
        if (json.is_null()) throw RequestError(400, "body must be a JSON object, not null");
        if (json.is_object()) {
            for (std::string_view key : required) {
                auto it = json.find(std::string(key));
                if (it == json.end() || it->is_null())
                    throw RequestError(400, std::string(key) + " is missing");
            }
        }
        R record;
        netjson::FromJson(json, record);
        return record;
    } catch (const NetJsonError& e) {
        throw RequestError(400, e.what());
    }
}

/// A text without control characters, non-empty and within the bound.
inline const std::string& Text(const std::string& value, std::string_view what, size_t maxBytes) {
    if (value.empty()) throw RequestError(400, std::string(what) + " is missing");
    if (value.size() > maxBytes) throw RequestError(400, std::string(what) + " is too long");
    for (unsigned char c : value)
        if (c < 0x20 || c == 0x7f) throw RequestError(400, std::string(what) + " holds a control character");
    return value;
}

/// A player id (device uid, or a "uid_name" key).
inline const std::string& Id(const std::string& value, std::string_view what = "id") {
    return Text(value, what, kMaxIdBytes);
}

/// A language code of letters, digits, '-' and '_'.
inline const std::string& Lang(const std::string& value) {
    Text(value, "language", kMaxLangBytes);
    for (char c : value) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_';
        if (!ok) throw RequestError(400, "language code holds '" + std::string(1, c) + "'");
    }
    return value;
}

/// An amount, count or score that cannot be negative.
inline int32_t NonNegative(int32_t value, std::string_view what) {
    if (value < 0) throw RequestError(400, std::string(what) + " must not be negative");
    return value;
}

/// A part that cannot exceed its whole (correct answers of all answers).
inline void AtMost(int32_t part, std::string_view partName, int32_t whole, std::string_view wholeName) {
    if (part > whole)
        throw RequestError(400, std::string(partName) + " must not exceed " + std::string(wholeName));
}

}  // namespace validate
}  // namespace poemserver
