#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

/// Placeholder of a banner and interstitial ad test; its buttons do nothing.
class ADTest : public eng::Component {
public:
    eng::Ref<eng::Button> btnRequestBanner;
    eng::Ref<eng::Button> btnRequestInterstitial;
    eng::Ref<eng::Button> btnIsInterestitialReady;
    eng::Ref<eng::Button> btnShowInterestitial;
};
