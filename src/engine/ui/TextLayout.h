#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/TextStyle.h"
#include "engine/ui/Vec2.h"

namespace eng {

/// Everything that decides how a text is laid out.
struct TextLayoutSettings {
    Vec2 size;  ///< the rectangle
    int fontSize = 28;
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool richText = true;
    Color color = Color::White();
    bool operator==(const TextLayoutSettings&) const = default;
};

/// One placed character. x is measured from the rectangle's left edge.
struct TextGlyph {
    char32_t codepoint;
    float x;
    float advance;
};

/// Characters of one line and one colour, ready to draw: positions from the rectangle's upper-left
/// corner with y growing downward. A run whose colour has alpha 0 is invisible but keeps its place.
struct GlyphRun {
    std::string text;  ///< UTF-8
    Color color;
    /// The colour tag's own colour; none for text in the text's colour.
    std::optional<Color> tagColor;
    float x = 0;         ///< left edge
    float top = 0;       ///< top of the line box
    float baseline = 0;  ///< baseline
    float width = 0;
    float height = 0;  ///< line box height
    int fontSize = 0;
    FontStyle style = FontStyle::Normal;
    std::vector<TextGlyph> glyphs;
};

/// One laid-out line: its box and the runs it holds.
struct TextLine {
    float x = 0, top = 0, width = 0, height = 0;
    size_t firstRun = 0, runCount = 0;
    std::string text;  ///< the line's characters (tags removed), for tests and tools
};

/// The result of laying out a text in a rectangle.
struct TextLayoutResult {
    std::vector<TextLine> lines;
    std::vector<GlyphRun> runs;
    float contentWidth = 0;   ///< widest line
    float contentHeight = 0;  ///< height of the lines shown
    bool truncated = false;   ///< lines were dropped below the rectangle
};

/// Lays out text: rich-text colours, explicit line breaks, wrapping at the rectangle's width with breaks
/// that suit Chinese (between any two CJK characters; Latin words and numbers stay whole; no line starts
/// with closing punctuation or ends with opening punctuation; a word wider than the line is cut), line
/// spacing, nine alignments and vertical truncation.
class TextLayout {
public:
    static TextLayoutResult Build(std::string_view text, const TextLayoutSettings& settings,
                                  const TextMeasurer& measurer = TextMeasurer::Current());
    /// Whether no line may begin with this character.
    static bool IsClosingPunctuation(char32_t cp);
    /// Whether no line may end with this character.
    static bool IsOpeningPunctuation(char32_t cp);
    /// Recolours a layout for another text colour (tags keep their colour, faded by the text's alpha).
    static void Recolor(TextLayoutResult& layout, Color textColor);
};

}  // namespace eng
