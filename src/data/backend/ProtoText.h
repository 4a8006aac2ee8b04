#pragma once
#include <string>
#include <string_view>

/// UTF-8 handling of the match messages, on the engine's decoder: each bad byte from the wire reads as
/// one U+FFFD.
class ProtoText {
public:
    /// The code point starting at pos (advancing pos); U+FFFD for a bad byte.
    static char32_t Next(std::string_view bytes, size_t& pos);
    /// Appends one code point as UTF-8.
    static void Append(std::string& out, char32_t cp);
    /// The bytes with each bad byte replaced by U+FFFD.
    static std::string ToValidUtf8(std::string_view bytes);
};
