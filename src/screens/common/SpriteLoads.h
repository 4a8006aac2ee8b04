#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

/// Sprites loaded by address into images.
namespace SpriteLoads {

/// The request count of one image slot; the newest request of a slot wins.
using Slot = std::shared_ptr<int>;
inline Slot NewSlot() {
    return std::make_shared<int>(0);
}

/// Starts loading the sprite; when it arrives and the image still exists it is shown there, unless a later
/// request of the same slot asked for another sprite meanwhile.
void LoadInto(eng::Ref<eng::Image> image, const std::string& address, const Slot& slot);

}  // namespace SpriteLoads
