#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// The trick result mark: the fail mark shows when the player answered wrong after the trick mark appeared.
class ResultAnim : public eng::Component {
public:
    eng::Ref<eng::GameObject> resultFaild;
    eng::Ref<eng::GameObject> resultCool;

    /// Hides both marks.
    void HideResult();
    /// Shows the fail mark for a wrong answer given after the trick mark; otherwise changes nothing.
    void OnResult(bool isRight, bool hasTrick);

protected:
    void Start() override { HideResult(); }
};
