#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/platform/SaveSetting.h"
#include "engine/ui/Text.h"

/// Test scene: a turning object (200 degrees a second) whose Space key packs a record with MessagePack while
/// an idle asynchronous loop runs.
class DBAsyncTest : public eng::Component {
public:
    /// Packs the test student; returns the bytes (the scene drops them).
    std::string DoTest();
    /// Does nothing.
    eng::Task<void> LoadData() { co_return; }

protected:
    void Start() override;
    void Update() override;

private:
    eng::Task<void> Loop();
    eng::Task<void> loop_;
};
