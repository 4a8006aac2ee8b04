/*
 * Turns a text into placed lines and coloured runs. Build first flattens the rich-text spans into
 * one character array, then cuts that array into line ranges, and last aligns the lines that fit
 * and groups their characters into runs. Because wrapping works on the flat array, a colour tag
 * inside a word does not create a place to break. Recolor can later change the colours of a
 * finished layout without moving anything.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Utf8.h"
#include "engine/ui/RichText.h"

namespace eng {
namespace {

constexpr std::u32string_view kClosing =
    U"，。、；：？！…‥—）」』》〉】〕〗〙〛’”·・ー々〆ゝゞヽヾぁぃぅぇぉっゃゅょァィゥェォッャュョ％‰℃"
    U",.;:!?)]}%'\"";
constexpr std::u32string_view kOpening = U"（「『《〈【〔〖〘〚‘“([{￥$£";

// The colour is an index into the parallel colour and tag lists that Build fills.
struct Char {
    char32_t cp;
    uint16_t color;
    float advance;
};

bool IsSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000;
}

}  // namespace

bool TextLayout::IsClosingPunctuation(char32_t cp) {
    return kClosing.find(cp) != std::u32string_view::npos;
}
bool TextLayout::IsOpeningPunctuation(char32_t cp) {
    return kOpening.find(cp) != std::u32string_view::npos;
}

// Fades from the tag's original colour and not from the run's current one, so repeated calls do
// not compound: a tag alpha of 0.8 under text alpha 0.5 gives 0.4, and text alpha 1 later brings
// back 0.8.
void TextLayout::Recolor(TextLayoutResult& layout, Color textColor) {
    for (auto& run : layout.runs) {
        if (run.tagColor) {
            run.color = *run.tagColor;
            run.color.a *= textColor.a;
        } else {
            run.color = textColor;
        }
    }
}

TextLayoutResult TextLayout::Build(std::string_view text, const TextLayoutSettings& s,
                                   const TextMeasurer& m) {
    TextLayoutResult result;
    // Characters with a colour index; colour 0 is the text's own.
    std::vector<Color> colors{s.color};
    std::vector<std::optional<Color>> tags{std::nullopt};
    std::vector<Char> chars;
    auto add = [&](std::string_view piece, uint16_t color) {
        for (char32_t cp : Utf8::Decode(piece)) {
            // Dropping carriage returns makes "\r\n" a single line break. A newline gets no width,
            // as it only separates paragraphs.
            if (cp == U'\r') continue;
            chars.push_back({cp, color, cp == U'\n' ? 0.0f : m.Advance(cp, s.fontSize, s.style)});
        }
    };
    if (s.richText) {
        for (auto& span : RichText::Parse(text)) {
            uint16_t idx = 0;
            if (span.color) {
                Color c = *span.color;
                c.a *= s.color.a;
                colors.push_back(c);
                // The list of tags keeps the unfaded colour, which Recolor needs.
                tags.push_back(*span.color);
                idx = static_cast<uint16_t>(colors.size() - 1);
            }
            add(span.text, idx);
        }
    } else {
        add(text, 0);
    }

    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    // The small allowance keeps rounding in the summed advances from wrapping a line that fits
    // exactly.
    const float maxWidth = s.size.x + 1e-3f;
    std::vector<std::pair<size_t, size_t>> lineRanges;  // [begin, end) into chars

    // Tells whether a line may start at character i. The punctuation rule comes before the space
    // rule, so a closing bracket stays on its line even after a space.
    auto breakBefore = [&](size_t i, size_t lineStart) {
        if (i <= lineStart) return false;
        char32_t prev = chars[i - 1].cp, cur = chars[i].cp;
        if (IsSpace(cur)) return false;  // spaces stay with the text before them
        if (IsClosingPunctuation(cur) || IsOpeningPunctuation(prev)) return false;
        if (IsSpace(prev)) return true;
        return Utf8::IsWide(prev) || Utf8::IsWide(cur);
    };

    size_t paraStart = 0;
    // The comparison includes the end, so an empty text still yields one empty line, and "a\n"
    // yields two.
    while (paraStart <= chars.size()) {
        size_t paraEnd = paraStart;
        while (paraEnd < chars.size() && chars[paraEnd].cp != U'\n') ++paraEnd;
        size_t lineStart = paraStart;
        float width = 0;
        size_t lastBreak = 0;
        bool haveBreak = false;
        for (size_t i = paraStart; i < paraEnd; ++i) {
            if (breakBefore(i, lineStart)) {
                lastBreak = i;
                haveBreak = true;
            }
            float w = chars[i].advance;
            // Spaces never force a wrap; they may hang past the edge. Requiring i > lineStart
            // leaves at least one character on each line, so the loop ends even when the rectangle
            // is narrower than a glyph. With advances of 10 and a width of 45, "ab cde" overflows
            // at d (50), is cut before c, and goes on with c's width of 10.
            while (wrap && i > lineStart && !IsSpace(chars[i].cp) && width + w > maxWidth) {
                // Break at the last opportunity on this line, or cut the word here when it has none.
                size_t cut = haveBreak ? lastBreak : i;
                lineRanges.push_back({lineStart, cut});
                lineStart = cut;
                while (lineStart < i && IsSpace(chars[lineStart].cp)) ++lineStart;
                width = 0;
                haveBreak = false;
                // Measures again the characters carried over to the new line and finds their break
                // points. Character i is left out of the width because it is added after the loop.
                for (size_t k = lineStart; k <= i; ++k) {
                    if (breakBefore(k, lineStart)) {
                        lastBreak = k;
                        haveBreak = true;
                    }
                    if (k < i) width += chars[k].advance;
                }
            }
            width += w;
        }
        lineRanges.push_back({lineStart, paraEnd});
        paraStart = paraEnd + 1;
    }

    const float lineHeight = m.LineHeight(s.fontSize, s.style) * s.lineSpacing;
    const float ascent = m.Ascent(s.fontSize, s.style);
    size_t shown = lineRanges.size();
    if (s.verticalOverflow == VerticalWrapMode::Truncate && lineHeight > 0) {
        // Only whole lines count: at height 100 and line height 33.6, two fit. A rectangle lower
        // than one line shows none.
        size_t fit = static_cast<size_t>(std::floor((s.size.y + 1e-3f) / lineHeight));
        if (fit < shown) {
            shown = fit;
            result.truncated = true;
        }
    }

    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, so 5 % 3 = 2 means
    // right and 5 / 3 = 1 means middle. Reordering the enum would break this.
    int hAlign = static_cast<int>(s.alignment) % 3;
    int vAlign = static_cast<int>(s.alignment) / 3;
    float total = lineHeight * static_cast<float>(shown);
    // With overflow the total may exceed the height, which makes this negative for middle and
    // lower anchors, so the text starts above the rectangle.
    float top0 = vAlign == 0 ? 0 : vAlign == 1 ? (s.size.y - total) * 0.5f : s.size.y - total;

    for (size_t li = 0; li < shown; ++li) {
        auto [b, e] = lineRanges[li];
        // Trailing spaces are left out of the width so that centred and right-aligned lines sit by
        // their visible text. They still go into the line's text and runs.
        size_t visibleEnd = e;
        while (visibleEnd > b && IsSpace(chars[visibleEnd - 1].cp)) --visibleEnd;
        float lw = 0;
        for (size_t k = b; k < visibleEnd; ++k) lw += chars[k].advance;
        TextLine line;
        line.width = lw;
        line.height = lineHeight;
        line.top = top0 + lineHeight * static_cast<float>(li);
        line.x = hAlign == 0 ? 0 : hAlign == 1 ? (s.size.x - lw) * 0.5f : s.size.x - lw;
        line.firstRun = result.runs.size();
        float x = line.x;
        for (size_t k = b; k < e; ++k) {
            const Char& c = chars[k];
            Utf8::Append(line.text, c.cp);
            // A new run starts with each line and wherever the drawn colour changes.
            if (result.runs.size() == line.firstRun || result.runs.back().color != colors[c.color] ||
                k == b) {
                GlyphRun run;
                run.color = colors[c.color];
                run.tagColor = tags[c.color];
                run.x = x;
                run.top = line.top;
                run.baseline = line.top + ascent;
                run.height = lineHeight;
                run.fontSize = s.fontSize;
                run.style = s.style;
                result.runs.push_back(std::move(run));
            }
            GlyphRun& run = result.runs.back();
            Utf8::Append(run.text, c.cp);
            run.glyphs.push_back({c.cp, x, c.advance});
            run.width += c.advance;
            x += c.advance;
        }
        line.runCount = result.runs.size() - line.firstRun;
        // Lines cut off by truncation do not count towards the content width.
        result.contentWidth = std::max(result.contentWidth, lw);
        result.lines.push_back(std::move(line));
    }
    result.contentHeight = total;
    return result;
}

}  // namespace eng
