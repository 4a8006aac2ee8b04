#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

/// Test scene of remote assets: downloads every key that needs it, logging each step, then places the layout
/// "Name" under `root` and shows the texture "111".
class AssetLoadTest : public eng::Component {
public:
    eng::Ref<eng::RectTransform> root;
    eng::Ref<eng::RawImage> mImage;
    /// The running download routine.
    eng::Task<void> run;

    /// Initialises the catalogues, measures and downloads, then loads.
    eng::Task<void> InitRes();
    /// The two loads by address, side by side.
    void LoadMyName();

protected:
    void Start() override;
};
