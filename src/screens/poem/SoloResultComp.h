#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "framework/ui/CommonButton.h"

/// The solo result card: the answer-time line, right or wrong marks, a quit button and a continue button
/// whose label (next level, try again) follows the verdict.
class SoloResultComp : public eng::Component {
public:
    /// Language ids of the continue label after a right and after a wrong answer.
    static constexpr int kNextLevelText = 10007;
    static constexpr int kTryAgainText = 10008;

    eng::Ref<eng::Text> mTimeText;
    eng::Ref<CommonButton> quitBtn;
    eng::Ref<CommonButton> continueBtn;
    eng::Ref<eng::GameObject> rightObj;
    eng::Ref<eng::GameObject> wrongObj;

    /// The verdict shown.
    bool isRight = false;
    std::function<void()> onQuitCallback;
    /// Gets the verdict shown.
    std::function<void(bool)> onContinueCallback;

    /// Shows a result: its line, the marks of the verdict, the continue label and the verdict's sound.
    void SetData(const std::string& resultText, bool right);

protected:
    void Start() override;
};
