/*
 * Fills one row's icon and two texts, passing over a text whose reference is empty.
 */
#include "screens/store/StoreItem.h"

void StoreItem::SetData(const std::string& icon, const std::string& desText, const std::string& priceText) {
    SpriteLoads::LoadInto(mItemIcon, icon, iconRequest_);
    if (auto* t = mDesText.Get()) t->SetText(desText);
    if (auto* t = mPriceText.Get()) t->SetText(priceText);
}
