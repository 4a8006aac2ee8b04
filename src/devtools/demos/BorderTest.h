#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

/// Placeholder of a safe-area border test; does nothing.
class BorderTest : public eng::Component {
public:
    eng::Ref<eng::RectTransform> trans;
};
