#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/backend/ProtoFormatError.h"

/// Reads a record from a JSON object by field name: keys the record lacks are ignored, fields whose key is
/// absent keep their defaults, and a value that does not fit its field throws ProtoFormatError.
/// A record lists its fields with a static Fields(self, visitor).
class ProtoJsonReader {
public:
    /// Parses UTF-8 bytes (invalid sequences read as U+FFFD) as one JSON value; throws ProtoFormatError.
    static nlohmann::json Parse(std::string_view bytes);

    /// Fills record from a JSON object; throws ProtoFormatError when it is not an object or a value does
    /// not fit. The record may be half filled when it throws.
    template <class R>
    static void Read(const nlohmann::json& object, R& record, std::string_view what) {
        if (!object.is_object()) throw ProtoFormatError(std::string(what) + " is not a JSON object");
        ProtoJsonReader reader(object, what);
        R::Fields(record, reader);
    }

    void operator()(std::string_view key, int32_t& field);
    void operator()(std::string_view key, float& field);
    void operator()(std::string_view key, std::optional<std::string>& field);
    template <class R>
    void operator()(std::string_view key, std::optional<std::vector<R>>& field) {
        const nlohmann::json* v = Find(key);
        if (!v) return;
        if (v->is_null()) {
            field.reset();
            return;
        }
        if (!v->is_array()) throw Mismatch(key, "an array");
        std::vector<R> items(v->size());
        for (size_t i = 0; i < v->size(); ++i) {
            Read((*v)[i], items[i],
                 std::string(what_) + "." + std::string(key) + "[" + std::to_string(i) + "]");
        }
        field = std::move(items);
    }

private:
    ProtoJsonReader(const nlohmann::json& object, std::string_view what) : object_(object), what_(what) {}
    const nlohmann::json* Find(std::string_view key) const;
    ProtoFormatError Mismatch(std::string_view key, const char* expected) const;

    const nlohmann::json& object_;
    std::string_view what_;
};
