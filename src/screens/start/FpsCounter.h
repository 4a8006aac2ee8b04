#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

/// The frame-rate overlay of development builds: frames per second over the last half second.
class FpsCounter : public eng::Component {
public:
    /// The label that shows the rate.
    eng::Ref<eng::Text> mText;
    /// Seconds between two updates of the label.
    float interval = 0.5f;

protected:
    void Update() override;

private:
    float elapsed_ = 0;
    int frames_ = 0;
};
