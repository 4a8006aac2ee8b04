#include "framework/ui/VeyMagneticInfiniteScroll.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void VeyMagneticInfiniteScroll::LateUpdate() {
    eng::SnapScrollList::LateUpdate();  // the glide first, so the highlight sees where the entries end up
    if (items.empty()) return;
    selectedItem = nullptr;
    auto* target = pivot.Get();
    if (!target) return;
    eng::Vec2 pivotWorld = target->LocalToWorld().Apply({0, 0});
    float best = 0;
    for (auto& ref : items) {
        auto* item = ref.Get();
        if (!item) continue;
        float distance = (item->LocalToWorld().Apply({0, 0}) - pivotWorld).Length();
        // The first entry is taken at once; a later one only when strictly nearer.
        if (!selectedItem || distance < best) {
            selectedItem = item;
            best = distance;
        }
    }
    auto* chosen = selectedItem.Get();
    for (auto& ref : items) {
        auto* item = ref.Get();
        if (!item) continue;
        auto* text = item->GetGameObject().GetComponentInChildren<eng::Text>(true);
        if (!text) continue;
        bool selected = item == chosen;
        text->fontStyle = selected ? selectedFontStyle : normalFontStyle;
        text->fontSize = selected ? selectedFontSize : normalFontSize;
        text->color = selected ? selectedColor : normalColor;
    }
}
