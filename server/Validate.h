#pragma once
#include <cstdint>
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

/// A body that is one JSON object fitting the record; anything else is a 400.
template <class R>
R Body(const std::string& body) {
    try {
        auto record = netjson::FromText<R>(body);
        if (!record) throw RequestError(400, "body must be a JSON object, not null");
        return std::move(*record);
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

}  // namespace validate
}  // namespace poemserver
