#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/platform/SaveSetting.h"
#include "engine/ui/Text.h"

/// Test scene: S saves two fortune-pack counts under "FortuneItems", L loads and logs them.
class SaveStoreTest : public eng::Component {
public:
    eng::SaveSetting settings;

protected:
    void Start() override;
    void Update() override;
};
