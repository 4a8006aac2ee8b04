#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Writes a record as the compact JSON the match server reads: every field in declaration order, ints as
/// integers, floats in their shortest form with a decimal point, null strings as null, and in strings only
/// the quote, the backslash and control characters escaped (Chinese stays as it is).
/// A record lists its fields with a static Fields(self, visitor).
class ProtoJsonWriter {
public:
    /// The record's compact JSON text.
    template <class R>
    static std::string Write(const R& record) {
        ProtoJsonWriter w;
        w.Object(record);
        return std::move(w.out_);
    }

    void operator()(std::string_view key, const int32_t& value);
    void operator()(std::string_view key, const float& value);
    void operator()(std::string_view key, const std::optional<std::string>& value);
    template <class R>
    void operator()(std::string_view key, const std::optional<std::vector<R>>& value) {
        Key(key);
        if (!value) {
            out_ += "null";
            return;
        }
        out_ += '[';
        for (size_t i = 0; i < value->size(); ++i) {
            if (i) out_ += ',';
            Object((*value)[i]);
        }
        out_ += ']';
    }

    /// Appends a JSON string literal (invalid UTF-8 becomes U+FFFD).
    static void AppendString(std::string& out, std::string_view text);
    /// Appends the shortest decimal text that reads back as the same float, always with a decimal point
    /// ("0.0", "32.1"); null for a value JSON cannot hold (infinity, NaN).
    static void AppendFloat(std::string& out, float value);

private:
    template <class R>
    void Object(const R& record) {
        const bool outer = first_;
        first_ = true;
        out_ += '{';
        R::Fields(record, *this);
        out_ += '}';
        first_ = outer;
    }
    void Key(std::string_view key);

    std::string out_;
    bool first_ = true;
};
