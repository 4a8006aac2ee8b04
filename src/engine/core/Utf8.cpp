/*
 * Decodes and encodes UTF-8 on top of two primitives: Peek reads and checks one code point, Append
 * writes one. Next adds the move past it, and decoding, counting, offsets and trimming are loops
 * over Next. ToValid and IsValid call Peek directly, because they need the byte length to tell a
 * bad byte from a genuine U+FFFD. No state is kept between calls.
 */
#include "engine/core/Utf8.h"

namespace eng {

// pos must be below text.size(), since the lead byte is read without a test. Length starts at 1 so
// that each early return uses up just that byte.
char32_t Utf8::Peek(std::string_view text, size_t pos, size_t& length) {
    length = 1;
    auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) return b0;
    // Continuation bytes after the lead; C0, C1 and F5 to FF never start a sequence.
    int extra = b0 >= 0xC2 && b0 < 0xE0 ? 1 : b0 >= 0xE0 && b0 < 0xF0 ? 2 : b0 >= 0xF0 && b0 < 0xF5 ? 3 : -1;
    if (extra < 0 || pos + extra >= text.size()) return kReplacement;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // continuations. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto b = static_cast<unsigned char>(text[pos + k]);
        if ((b & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest value that needs this many continuations, indexed by extra. E0 80 AF adds up to
    // 0x2F, below 0x800, so it is overlong.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    length = static_cast<size_t>(extra) + 1;
    return cp;
}

char32_t Utf8::Next(std::string_view text, size_t& pos) {
    size_t length = 1;
    char32_t cp = Peek(text, pos, length);
    pos += length;
    return cp;
}

std::string Utf8::ToValid(std::string_view text) {
    if (IsValid(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t pos = 0; pos < text.size();) {
        size_t length = 1;
        char32_t cp = Peek(text, pos, length);
        // A genuine U+FFFD takes three bytes (EF BF BD), so this value with length 1 can only be a
        // bad byte.
        if (length == 1 && cp == kReplacement)
            Append(out, kReplacement);
        else
            out.append(text.substr(pos, length));
        pos += length;
    }
    return out;
}

bool Utf8::IsValid(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        size_t length = 1;
        char32_t cp = Peek(text, pos, length);
        if (length == 1 && cp == kReplacement) return false;
        pos += length;
    }
    return true;
}

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) out.push_back(Next(text, i));
    return out;
}

void Utf8::Append(std::string& out, char32_t cp) {
    // The same limits as in Peek, so whatever is written here decodes as well-formed.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf8::Encode(std::u32string_view text) {
    std::string out;
    // Three bytes suffice up to U+FFFF; larger code points take four and may make the string grow.
    out.reserve(text.size() * 3);
    for (char32_t cp : text) Append(out, cp);
    return out;
}

size_t Utf8::Length(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n) Next(text, i);
    return n;
}

size_t Utf8::OffsetOf(std::string_view text, size_t index) {
    // For characters of 1, 2 and 3 bytes, index 2 gives offset 3 and index 5 stops at 6.
    size_t i = 0;
    for (size_t n = 0; n < index && i < text.size(); ++n) Next(text, i);
    return i;
}

std::string Utf8::Prefix(std::string_view text, size_t n) {
    return std::string(text.substr(0, OffsetOf(text, n)));
}

bool Utf8::IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

bool Utf8::IsSpace(char32_t cp) {
    return cp == ' ' || (cp >= 0x09 && cp <= 0x0D) || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

std::string_view Utf8::Trim(std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t next = start;
        if (!IsSpace(Next(text, next))) break;
        start = next;
    }
    // Scan forward to find the end of the last character that is no space.
    size_t end = start;
    // For "  a b " start is 2 and end moves to 3, then 5, which leaves "a b". For blanks alone end
    // stays at start and the result is empty.
    size_t pos = start;
    while (pos < text.size()) {
        if (!IsSpace(Next(text, pos))) end = pos;
    }
    return text.substr(start, end - start);
}

}  // namespace eng
