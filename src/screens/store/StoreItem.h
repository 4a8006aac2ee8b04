#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/common/SpriteLoads.h"

/// One row of the money store: an icon, what it gives and its price. No screen makes one.
class StoreItem : public eng::Component {
public:
    eng::Ref<eng::Image> mItemIcon;
    eng::Ref<eng::Text> mDesText;
    eng::Ref<eng::Text> mPriceText;

    /// Loads the icon sprite by address and shows the two texts.
    void SetData(const std::string& icon, const std::string& desText, const std::string& priceText);

private:
    SpriteLoads::Slot iconRequest_ = SpriteLoads::NewSlot();
};
