#include "data/backend/ProtoJsonWriter.h"

#include <charconv>
#include <cmath>

#include "data/backend/ProtoText.h"

// Must run before the value is appended, once per field, because it also clears first_ for the
// next field.
void ProtoJsonWriter::Key(std::string_view key) {
    if (!first_) out_ += ',';
    first_ = false;
    AppendString(out_, key);
    out_ += ':';
}

void ProtoJsonWriter::operator()(std::string_view key, const int32_t& value) {
    Key(key);
    out_ += std::to_string(value);
}

void ProtoJsonWriter::operator()(std::string_view key, const float& value) {
    Key(key);
    AppendFloat(out_, value);
}

void ProtoJsonWriter::operator()(std::string_view key, const std::optional<std::string>& value) {
    Key(key);
    if (value) {
        AppendString(out_, *value);
    } else {
        out_ += "null";
    }
}

void ProtoJsonWriter::AppendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Plain notation is the long case: 1e-45 takes 47 characters, so 64 leave room.
    char buf[64];
    // Without a format argument to_chars picks the shorter notation, so 100000 comes out as 1e+05;
    // the second call turns that into 100000 and the last line makes it 100000.0.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
    if (text.find('e') != std::string_view::npos) {
        // Plain notation, still the shortest digits that read back the same.
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        text = std::string_view(buf, static_cast<size_t>(r.ptr - buf));
    }
    out += text;
    if (text.find('.') == std::string_view::npos) out += ".0";
}

void ProtoJsonWriter::AppendString(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    size_t pos = 0;
    while (pos < text.size()) {
        // A run of printable ASCII without a quote or backslash (ids, numbers, Base64) goes as it is.
        size_t run = pos;
        while (run < text.size() && text[run] >= 0x20 && text[run] < 0x7F && text[run] != '"' &&
               text[run] != '\\')
            ++run;
        if (run > pos) {
            out.append(text.substr(pos, run - pos));
            pos = run;
            continue;
        }
        const size_t start = pos;
        const char32_t cp = ProtoText::Next(text, pos);
        switch (cp) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\b':
                out += "\\b";
                continue;
            case '\f':
                out += "\\f";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
            default:
                break;
        }
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
            out += "\\u00";
            out += hex[(cp >> 4) & 15];
            out += hex[cp & 15];
        } else if (cp == 0xFFFD) {
            ProtoText::Append(out, cp);  // either a real U+FFFD or the stand-in for invalid bytes
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    out += '"';
}
