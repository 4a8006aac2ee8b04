#pragma once
#include <string>
#include <string_view>

namespace eng {

/// UTF-8 helpers for texts: decoding (bad bytes become U+FFFD), encoding, counting and cutting by code
/// points.
class Utf8 {
public:
    /// The code point starting at text[pos]; moves pos past it. A malformed byte yields U+FFFD and is skipped
    /// alone.
    static char32_t Next(std::string_view text, size_t& pos);
    /// The code points of a UTF-8 text.
    static std::u32string Decode(std::string_view text);
    /// Appends one code point.
    static void Append(std::string& out, char32_t cp);
    static std::string Encode(std::u32string_view text);
    /// Number of code points.
    static size_t Length(std::string_view text);
    /// Byte offset of the code point at index (the text's size when index is at or past the end).
    static size_t OffsetOf(std::string_view text, size_t index);
    /// The first n code points.
    static std::string Prefix(std::string_view text, size_t n);
    /// Whether a code point is written as a full-width East Asian character (CJK ideographs, kana, hangul,
    /// CJK and full-width punctuation).
    static bool IsWide(char32_t cp);
};

}  // namespace eng
