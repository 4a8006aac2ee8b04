#pragma once
#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace eng {

/// A text drawn in its rectangle: UTF-8, size, colour, weight, alignment, wrapping, line spacing and
/// rich-text colour tags. The layout is computed when asked for and kept until an input changes.
class Text : public Graphic {
public:
    std::string text;
    /// Font asset address; empty for the default font.
    std::string font;
    int fontSize = 28;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool supportRichText = true;

    Text() { raycastTarget = false; }

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    /// The layout inside the current rectangle (cached).
    const TextLayoutResult& GetLayout() const;
    /// The layout for a given rectangle size (cached the same way).
    const TextLayoutResult& GetLayout(Vec2 size) const;
    /// Width the text needs without wrapping (its widest line).
    float PreferredWidth() const;

private:
    mutable std::string cachedText_;
    mutable TextLayoutSettings cachedSettings_;
    mutable uint64_t cachedGeneration_ = 0;
    mutable TextLayoutResult cached_;
};

}  // namespace eng
