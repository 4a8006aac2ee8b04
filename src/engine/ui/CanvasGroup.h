#pragma once
#include "engine/core/Component.h"

namespace eng {

class GameObject;

/// Fades and gates a whole subtree: alpha multiplies into every graphic below, interactable off
/// disables the controls below, blocksRaycasts off lets pointer hits pass through. Nested groups
/// multiply (and any "off" wins) unless a group ignores its parents.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The product of the alphas of the enabled groups on an object and above it.
    static float EffectiveAlpha(const GameObject* obj);
    /// Whether every enabled group on and above the object lets controls be used.
    static bool AllowsInteraction(const GameObject* obj);
    /// Whether every enabled group on and above the object lets pointer hits land.
    static bool AllowsRaycasts(const GameObject* obj);
};

}  // namespace eng
