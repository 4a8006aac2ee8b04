/*
 * Supplies a text's layout, rebuilding it only when the text, the settings or the measurer's
 * generation differ from the last build. There is a single cache slot, so the reference GetLayout
 * returns shows new contents after a later call with other inputs.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

namespace eng {

const TextLayoutResult& Text::GetLayout() const {
    auto* rt = GetRectTransform();
    return GetLayout(rt ? rt->GetRect().Size() : Vec2{});
}

const TextLayoutResult& Text::GetLayout(Vec2 size) const {
    TextLayoutSettings s;
    s.size = size;
    s.fontSize = fontSize;
    s.style = fontStyle;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.color = color;
    uint64_t gen = TextMeasurer::Generation();
    // Borrowing the cached colour makes settings that differ in colour alone compare equal, so a
    // fade skips the costly rebuild.
    TextLayoutSettings uncoloured = s;
    uncoloured.color = cachedSettings_.color;
    if (gen == cachedGeneration_ && uncoloured == cachedSettings_ && text == cachedText_) {
        // Only the colour moved (a fade): the lines stay, the runs take the new colour.
        if (!(s.color == cachedSettings_.color)) {
            TextLayout::Recolor(cached_, s.color);
            cachedSettings_.color = s.color;
        }
    } else {
        cached_ = TextLayout::Build(text, s);
        cachedText_ = text;
        cachedSettings_ = s;
        cachedGeneration_ = gen;
    }
    return cached_;
}

float Text::PreferredWidth() const {
    TextLayoutSettings s;
    // Built afresh on each call, outside the cache. Vertical overflow keeps every line, so the
    // widest one is counted wherever it stands.
    s.size = {1e9f, 1e9f};
    s.fontSize = fontSize;
    s.style = fontStyle;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    return TextLayout::Build(text, s).contentWidth;
}

}  // namespace eng
