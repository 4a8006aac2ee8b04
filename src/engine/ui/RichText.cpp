/*
 * Splits text into coloured spans in one pass, with a stack of open colours whose top applies to
 * the characters being collected. Strip joins the spans of the same parse, so malformed tags stay
 * in its result too.
 */
#include "engine/ui/RichText.h"

namespace eng {
namespace {

/// Matches an opening colour tag at the start of s; returns its length and colour.
std::optional<std::pair<size_t, Color>> OpenTag(std::string_view s) {
    constexpr std::string_view prefix = "<color=";
    if (s.substr(0, prefix.size()) != prefix) return std::nullopt;
    size_t close = s.find('>', prefix.size());
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view value = s.substr(prefix.size(), close - prefix.size());
    // A lone quote is both first and last character; the length check keeps it from counting as a
    // pair, and keeps front() off an empty value.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    auto color = Color::FromHex(value);
    if (!color) return std::nullopt;
    // For "<color=#FF0000>" the bracket is at index 14, so 15 characters are consumed.
    return std::make_pair(close + 1, *color);
}

}  // namespace

std::vector<RichSpan> RichText::Parse(std::string_view text) {
    constexpr std::string_view closeTag = "</color>";
    std::vector<RichSpan> spans;
    std::vector<Color> stack;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        std::optional<Color> color;
        if (!stack.empty()) color = stack.back();
        // Merging here makes "a<color=#FF0000></color>b" the single span "ab".
        if (!spans.empty() && spans.back().color == color)
            spans.back().text += current;
        else
            spans.push_back({std::move(current), color});
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            std::string_view rest = text.substr(i);
            if (auto open = OpenTag(rest)) {
                // Flush before the stack changes, or the collected text would take the new colour.
                flush();
                stack.push_back(open->second);
                i += open->first;
                continue;
            }
            if (rest.substr(0, closeTag.size()) == closeTag && !stack.empty()) {
                flush();
                stack.pop_back();
                i += closeTag.size();
                continue;
            }
        }
        current += text[i++];
    }
    flush();
    return spans;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (auto& s : Parse(text)) out += s.text;
    return out;
}

}  // namespace eng
