#pragma once
#include <string>
#include <string_view>

namespace eng {

/// The engine's one UTF-8 decoder and encoder. One rule for malformed input: each byte that does not
/// belong to a well-formed sequence (stray continuation, C0/C1/F5-FF, truncated, overlong, surrogate or
/// beyond U+10FFFF) becomes one U+FFFD and decoding goes on at the next byte.
class Utf8 {
public:
    /// What a bad byte decodes to.
    static constexpr char32_t kReplacement = 0xFFFD;

    /// The code point starting at text[pos]; moves pos past it. A malformed byte yields U+FFFD and is skipped
    /// alone.
    static char32_t Next(std::string_view text, size_t& pos);
    /// The code point at text[pos] without moving; sets length to the bytes it takes (1 for a bad byte).
    static char32_t Peek(std::string_view text, size_t pos, size_t& length);
    /// The code points of a UTF-8 text.
    static std::u32string Decode(std::string_view text);
    /// Appends one code point.
    static void Append(std::string& out, char32_t cp);
    static std::string Encode(std::u32string_view text);
    /// The text with each bad byte replaced by U+FFFD (well-formed text comes back unchanged).
    static std::string ToValid(std::string_view text);
    /// Whether the text is well-formed UTF-8.
    static bool IsValid(std::string_view text);
    /// Number of code points.
    static size_t Length(std::string_view text);
    /// Byte offset of the code point at index (the text's size when index is at or past the end).
    static size_t OffsetOf(std::string_view text, size_t index);
    /// The first n code points.
    static std::string Prefix(std::string_view text, size_t n);
    /// Whether a code point is written as a full-width East Asian character (CJK ideographs, kana, hangul,
    /// CJK and full-width punctuation).
    static bool IsWide(char32_t cp);
    /// Whether a code point is white space: ASCII blanks, the next-line, no-break and ideographic spaces,
    /// the other Unicode space separators and the line and paragraph separators.
    static bool IsSpace(char32_t cp);
    /// The text without white space (IsSpace) at both ends; a bad byte counts as no space.
    static std::string_view Trim(std::string_view text);
};

}  // namespace eng
