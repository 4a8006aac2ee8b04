#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

/// Test scene: Space starts 100 text downloads one after another while the object keeps turning, to show
/// the requests do not hold up the frames.
class AsyncTest : public eng::Component {
public:
    /// Address fetched (from the developer settings when empty).
    std::string url;
    /// The last run started.
    eng::Task<void> lastRun;

    /// 100 downloads, each logged "Data {0}: {1}".
    eng::Task<void> Test();

protected:
    void Update() override;
};
