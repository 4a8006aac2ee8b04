#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/platform/SaveSetting.h"
#include "engine/ui/Text.h"

/// Test scene: makes `testNum` GUIDs and reports any repeat.
class JsonTest : public eng::Component {
public:
    int testNum = 0;

protected:
    void Start() override;
};
