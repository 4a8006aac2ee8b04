/*
 * Numbers each sprite request through a counter shared with its callback, which drops results that
 * are out of date.
 */
#include "screens/common/SpriteLoads.h"

#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteDecoder.h"
#include "framework/assets/VeyResManager.h"

void SpriteLoads::LoadInto(eng::Ref<eng::Image> image, const std::string& address, const Slot& slot) {
    if (address.empty() || !slot) return;
    int request = ++*slot;
    VeyResManager::Inst()->LoadAssetAsync<eng::Sprite>(
        address, [image, request, slot](std::shared_ptr<eng::Sprite> sprite) {
            eng::Image* target = image.Get();
            // After requests 1 and 2 the slot holds 2, so sprite 1 is dropped even when it arrives
            // last.
            if (!target || *slot != request) return;
            target->SetSprite(std::move(sprite));
        });
}
