#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/platform/SaveSetting.h"
#include "engine/ui/Text.h"

/// Test scene: shows one line of a poem in its place, the rest transparent.
class StringTest : public eng::Component {
public:
    eng::Ref<eng::Text> mText;
    /// Seconds per step of PlaySequence.
    float speed = 1;

    /// Shows each text of the sequence for `speed` seconds.
    eng::Routine PlaySequence(std::vector<std::string> sequence);

protected:
    void Start() override;
};
