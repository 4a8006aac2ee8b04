#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/common/SpriteLoads.h"

/// The item badge: an icon and a text (the main screen's and the fortune store's item amounts).
class PropertyItem : public eng::Component {
public:
    eng::Ref<eng::Text> mText;
    eng::Ref<eng::Image> mIcon;

    void SetText(const std::string& text);
    /// Loads the sprite by address and shows it when it arrives; of two loads in flight the later call wins.
    void SetIcon(const std::string& address);

    /// An amount as badges show it: decimal, "---" when negative.
    static std::string AmountText(int amount);

    /// The slot of the icon's loads: each load on its way holds a share of it until it has come back.
    const SpriteLoads::Slot& IconSlot() const { return iconRequest_; }

private:
    SpriteLoads::Slot iconRequest_ = SpriteLoads::NewSlot();
};
