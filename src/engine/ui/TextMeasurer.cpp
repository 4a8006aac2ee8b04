/*
 * Holds the one measurer that layouts use by default, together with a counter that goes up at each
 * replacement so caches can notice it. A default measurer is in place from the start.
 */
#include "engine/ui/TextMeasurer.h"

#include "engine/core/Utf8.h"

namespace eng {
namespace {

struct MeasurerSlot {
    std::shared_ptr<const TextMeasurer> current = std::make_shared<DefaultTextMeasurer>();
    uint64_t generation = 1;
};

MeasurerSlot& Slot() {
    static MeasurerSlot slot;
    return slot;
}

}  // namespace

const TextMeasurer& TextMeasurer::Current() {
    return *Slot().current;
}

void TextMeasurer::SetCurrent(std::shared_ptr<const TextMeasurer> measurer) {
    auto& slot = Slot();
    // The slot lets go of the old measurer here, so a reference from Current should not be kept
    // across this call.
    slot.current = measurer ? std::move(measurer) : std::make_shared<DefaultTextMeasurer>();
    ++slot.generation;
}

uint64_t TextMeasurer::Generation() {
    return Slot().generation;
}

float DefaultTextMeasurer::Advance(char32_t cp, int fontSize, FontStyle style) const {
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x200B || cp == 0xFEFF) return 0;
    if (Utf8::IsWide(cp)) return static_cast<float>(fontSize);
    // At size 28 a normal letter takes 15.4, a bold one 16.8 and a wide character 28.
    return fontSize * (style == FontStyle::Bold ? 0.6f : 0.55f);
}

}  // namespace eng
