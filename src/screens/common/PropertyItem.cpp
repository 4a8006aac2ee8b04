/*
 * Fills an item badge; icon loads share iconRequest_, so an older sprite arriving late cannot
 * replace a newer one.
 */
#include "screens/common/PropertyItem.h"

void PropertyItem::SetText(const std::string& text) {
    if (auto* t = mText.Get()) t->SetText(text);
}

void PropertyItem::SetIcon(const std::string& address) {
    SpriteLoads::LoadInto(mIcon, address, iconRequest_);
}

std::string PropertyItem::AmountText(int amount) {
    return amount < 0 ? "---" : std::to_string(amount);
}
