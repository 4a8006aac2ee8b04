#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/common/SpriteLoads.h"

/// One fortune-store pack: its reward, its ad progress, a watch button and, once enough ads were watched,
/// a collect button.
class StoreAdItem : public eng::Component {
public:
    eng::Ref<eng::Image> mIcon;
    eng::Ref<eng::Text> mContent;
    eng::Ref<eng::Text> mAdContent;
    eng::Ref<eng::Button> adButton;
    eng::Ref<eng::Button> getButton;
    /// The store-table row of the pack (set by the store).
    int id = 0;

    /// Shows pack `id`.
    void SetData(int id);
    /// Shows the stored pack again.
    void Refresh() { SetData(id); }

protected:
    void Start() override;

private:
    void OnWatch();
    void OnCollect();

    SpriteLoads::Slot iconRequest_ = SpriteLoads::NewSlot();
};
