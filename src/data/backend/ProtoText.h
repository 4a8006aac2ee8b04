#pragma once
#include <string>
#include <string_view>

/// UTF-8 handling of the match messages: bytes from the wire are read with every invalid sequence
/// replaced by U+FFFD, as a lenient UTF-8 decoder does.
class ProtoText {
public:
    /// The code point starting at pos (advancing pos); U+FFFD for each maximal invalid sequence.
    static char32_t Next(std::string_view bytes, size_t& pos);
    /// Appends one code point as UTF-8.
    static void Append(std::string& out, char32_t cp);
    /// The bytes with every invalid sequence replaced by U+FFFD.
    static std::string ToValidUtf8(std::string_view bytes);
};
