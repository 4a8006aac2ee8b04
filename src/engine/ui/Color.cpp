/*
 * Converts colours between float channels and hex text. Parsing rejects the whole string at the
 * first bad digit, and writing goes through the clamped 8-bit channels, so values outside 0 to 1
 * are cut off there.
 */
#include "engine/ui/Color.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint8_t To8(float v) {
    // 0.5 gives 127.5, which rounds away from zero to 128, written as "80".
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha stays 1 when only six digits are given.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size(); i += 2) {
        // The length check above leaves only even sizes, so i + 1 stays in range.
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

std::string Color::ToHex() const {
    static const char* digits = "0123456789ABCDEF";
    std::string out = "#";
    for (uint8_t v : {R8(), G8(), B8(), A8()}) {
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

uint8_t Color::R8() const {
    return To8(r);
}
uint8_t Color::G8() const {
    return To8(g);
}
uint8_t Color::B8() const {
    return To8(b);
}
uint8_t Color::A8() const {
    return To8(a);
}

}  // namespace eng
