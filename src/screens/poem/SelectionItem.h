#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

/// One answer choice: a button with its text, a border, the right and wrong marks and the trick mark.
class SelectionItem : public eng::Component {
public:
    /// Border in the untouched, right and wrong states.
    eng::SpritePtr normalBorder;
    eng::SpritePtr coolBorder;
    eng::SpritePtr failedBorder;
    /// Background shown only on a right answer.
    eng::Ref<eng::Image> coolBG;
    /// Text colour on a right or a wrong answer.
    eng::Color rightColor = eng::Color::White();
    eng::Color wrongColor = eng::Color::White();
    eng::Ref<eng::Image> mBorderImage;
    eng::Ref<eng::Text> mText;
    eng::Ref<eng::GameObject> mRight;
    eng::Ref<eng::GameObject> mWrong;
    eng::Ref<eng::Button> mItemBtn;
    eng::Ref<eng::GameObject> mTrick;

    /// Runs with this item when its button is pressed (set by the group).
    std::function<void(SelectionItem*)> callback;
    /// The choice text.
    std::string content;

    /// Stores the text and the press handler and shows the text.
    void SetData(const std::string& text, std::function<void(SelectionItem*)> onPress);
    /// Switches the button off and forgets the press handler.
    void DisableClick();
    void ShowTrick();
    void HideTrick();
    /// The right look: right border and background, right mark, right text colour.
    void OnRight();
    /// The wrong look: wrong border, wrong mark, wrong text colour.
    void OnWrong();

protected:
    void Start() override;

private:
    static void SetActive(const eng::Ref<eng::GameObject>& obj, bool on);
};
