#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

/// A tab label that follows its toggle: bold with its selection line shown while the toggle is on,
/// normal with the line hidden while it is off.
class ToggleStateHandler : public eng::Component {
public:
    /// The toggle followed.
    eng::Ref<eng::Toggle> mToggle;
    /// The label whose weight follows the toggle.
    eng::Ref<eng::Text> mText;
    /// The line shown under the selected tab.
    eng::Ref<eng::GameObject> selectedLine;

    /// Shows the toggle's current state.
    void Refresh();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::Toggle> hooked_;
    int hookId_ = 0;
};
