#pragma once
#include <string>
#include <string_view>

namespace eng::CodePoints {

/// The code point starting at text[pos]; moves pos past it. Malformed bytes yield U+FFFD one byte at a time.
inline char32_t Next(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char c = byte(pos);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    int extra = c >= 0xC2 && c < 0xE0 ? 1 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xF0 && c < 0xF5 ? 3 : -1;
    if (extra < 0 || pos + extra >= text.size()) {
        ++pos;
        return U'\uFFFD';
    }
    char32_t cp = c & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return U'\uFFFD';
        }
        cp = cp << 6 | (b & 0x3F);
    }
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return U'\uFFFD';
    }
    pos += extra + 1;
    return cp;
}

/// Calls f with every code point of a UTF-8 text.
template <class F>
void ForEach(std::string_view text, F&& f) {
    size_t pos = 0;
    while (pos < text.size()) f(Next(text, pos));
}

}  // namespace eng::CodePoints
