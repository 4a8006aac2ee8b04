#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/backend/NetJsonError.h"

/// Scores of a leaderboard keyed by "uid_name", in the order the reply lists them.
using NetRankListData = std::vector<std::pair<std::string, int32_t>>;

/// JSON mapping of the back-end records. Every record lists its fields once, in key order, with a
/// static `Fields(record, visitor)`; writing and reading both walk that list.
/// Reading: a missing key (or null for a text, record or map) keeps the field's default, unknown keys
/// are ignored, a value of the wrong type or out of the 32-bit range throws NetJsonError.
namespace netjson {

using Json = nlohmann::ordered_json;

template <class R>
Json ToJson(const R& record);
template <class R>
void FromJson(const Json& in, R& record);

/// Writes fields into an object in visiting order.
struct Writer {
    Json& out;
    void operator()(const char* key, const std::string& v) { out[key] = v; }
    void operator()(const char* key, const int32_t& v) { out[key] = v; }
    void operator()(const char* key, const std::optional<NetRankListData>& v) {
        if (!v) return;
        Json map = Json::object();
        for (const auto& [k, score] : *v) map[k] = score;
        out[key] = std::move(map);
    }
    template <class R>
    void operator()(const char* key, const std::optional<R>& v) {
        if (v) out[key] = ToJson(*v);
    }
};

/// Reads an int that JSON holds as a whole number within the 32-bit signed range.
inline int32_t ReadInt(const Json& v, std::string_view key) {
    constexpr auto lo = std::numeric_limits<int32_t>::min();
    constexpr auto hi = std::numeric_limits<int32_t>::max();
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u <= static_cast<uint64_t>(hi)) return static_cast<int32_t>(u);
    } else if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i >= lo && i <= hi) return static_cast<int32_t>(i);
    } else if (v.is_number_float()) {
        double d = v.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && d >= lo && d <= hi) return static_cast<int32_t>(d);
    } else {
        throw NetJsonError("'" + std::string(key) + "' must be a number, not " + v.type_name());
    }
    throw NetJsonError("'" + std::string(key) + "' is not a 32-bit integer: " + v.dump());
}

/// Fills fields from an object by key.
struct Reader {
    const Json& in;
    const Json* Find(const char* key) const {
        auto it = in.find(key);
        return it == in.end() ? nullptr : &*it;
    }
    void operator()(const char* key, std::string& v) const {
        const Json* j = Find(key);
        if (!j || j->is_null()) return;
        if (!j->is_string())
            throw NetJsonError(std::string("'") + key + "' must be a string, not " + j->type_name());
        v = j->get<std::string>();
    }
    void operator()(const char* key, int32_t& v) const {
        if (const Json* j = Find(key)) v = ReadInt(*j, key);
    }
    void operator()(const char* key, std::optional<NetRankListData>& v) const {
        const Json* j = Find(key);
        if (!j || j->is_null()) return;
        if (!j->is_object())
            throw NetJsonError(std::string("'") + key + "' must be an object, not " + j->type_name());
        NetRankListData list;
        list.reserve(j->size());
        for (const auto& [k, score] : j->items()) list.emplace_back(k, ReadInt(score, k));
        v = std::move(list);
    }
    template <class R>
    void operator()(const char* key, std::optional<R>& v) const {
        const Json* j = Find(key);
        if (!j || j->is_null()) return;
        R record;
        FromJson(*j, record);
        v = std::move(record);
    }
};

/// The record as a JSON object, keys in field order.
template <class R>
Json ToJson(const R& record) {
    Json out = Json::object();
    Writer w{out};
    R::Fields(record, w);
    return out;
}

/// Fills a record from a JSON object; throws NetJsonError when the value is not an object or a field
/// has the wrong type.
template <class R>
void FromJson(const Json& in, R& record) {
    if (!in.is_object()) throw NetJsonError(std::string("expected a JSON object, not ") + in.type_name());
    Reader r{in};
    R::Fields(record, r);
}

/// The record as compact UTF-8 JSON text; throws NetJsonError when a text field is not valid UTF-8.
template <class R>
std::string ToText(const R& record) {
    try {
        return ToJson(record).dump();
    } catch (const nlohmann::json::exception& e) {
        throw NetJsonError(std::string("cannot write JSON: ") + e.what());
    }
}

/// Parses JSON text; throws NetJsonError when it is not JSON.
inline Json Parse(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw NetJsonError(std::string("not JSON: ") + e.what());
    }
}

/// A reply text as a record: nothing for the JSON value null; throws NetJsonError for anything that is
/// not a JSON object fitting the record.
template <class R>
std::optional<R> FromText(std::string_view text) {
    Json j = Parse(text);
    if (j.is_null()) return std::nullopt;
    R record;
    FromJson(j, record);
    return record;
}

}  // namespace netjson
