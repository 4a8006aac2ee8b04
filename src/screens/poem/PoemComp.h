#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/model/PoemWrapper.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "screens/poem/SelectionGroup.h"

/// One question on screen: title, author and the poem with one single line hidden behind placeholders,
/// the choices, and the hidden line revealed in place by a fade. Fed a cut poem (solo and rank: the line
/// and the shuffled choices are drawn here) or a match question's signs (shown in the dealt order).
class PoemComp : public eng::Component {
public:
    /// Stands in for each UTF-16 unit of the hidden line.
    static constexpr const char* kPlaceholder = "．";
    /// Seconds of the answer's fade.
    static constexpr double kRevealSeconds = 0.5;
    /// The smallest size a long title is shrunk to; what does not fit at it ends in "…".
    static constexpr int kMinTitleFontSize = 34;

    eng::Ref<eng::Text> mTitleText;
    eng::Ref<eng::Text> mAuthorText;
    /// The poem with the placeholders.
    eng::Ref<eng::Text> mPoemText;
    /// The answer overlay: the whole poem again, everything but the hidden line transparent, lying exactly
    /// over the poem text.
    eng::Ref<eng::Text> answerText;
    eng::Ref<SelectionGroup> mSelectionGroup;
    /// Scrolls a poem taller than its view; its content is sized to the poem and brought to the hidden
    /// line (none: the texts keep their rectangles).
    eng::Ref<eng::ScrollRect> poemScroll;

    /// The hidden single line of the current question.
    std::string questionLine;
    /// The poem of the current question.
    std::shared_ptr<const PoemWrapper> data;
    /// Gets (isRight, hasTrick) once per question; set by the owning screen.
    std::function<void(bool, bool)> onPlayerSelectedCallback;
    /// The placeholder run standing in the poem text.
    std::string hiddenStr;

    /// A solo or rank question: draws the hidden line and the shuffled choices; the title gets the prefix
    /// when it is not empty.
    void SetData(std::shared_ptr<const PoemWrapper> poemWrapper, const std::string& titlePrefix);
    /// A match question: the hidden line and the four choices by sign, choices in this order.
    void SetData(int poem_id, int q_sign, int a_sign1, int a_sign2, int a_sign3, int a_sign4);
    /// A question on a poem by id, without a title prefix.
    void SetData(int poemId);
    /// Reveals the hidden line where its placeholders stand.
    void ShowAnswer();
    /// No choice can be pressed any more.
    void DisableAllSelectionClick();
    /// Passes the choices' verdict on to the screen.
    void OnPlayerSelected(bool isRight, bool hasTrick);
    /// Makes the answer overlay invisible.
    void TransparentAnswer();

    /// The poem's lines joined by line feeds.
    static std::string FullText(const PoemWrapper& poem);
    /// Every occurrence of what in text replaced by with (what must not be empty).
    static std::string ReplaceAll(std::string text, const std::string& what, const std::string& with);

protected:
    void Start() override { TransparentAnswer(); }

private:
    void ShowQuestion(const PoemWrapper& poem, const std::string& title,
                      const std::vector<std::string>& choices);
    /// Sizes the scroll content to the poem and brings the first placeholder into the middle of the view.
    void FitPoemToView();
    /// Shows a title whole in its box: at the layout's size where it fits, else as large as it fits on
    /// the box's lines, and cut short with "…" where it does not fit even at kMinTitleFontSize.
    void ShowTitle(const std::string& title);

    /// The title's size as the layout sets it, the largest a title is shown at (0 until first used).
    int titleFontSize_ = 0;
};
