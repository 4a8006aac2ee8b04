#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Vec2.h"
#include "screens/poem/SelectionItem.h"

/// The answer choices of one question: one item per choice text, a trick mark on one random choice after a
/// random delay, every choice locked at the first press, the pressed one marked right or wrong, the verdict
/// reported once.
class SelectionGroup : public eng::Component {
public:
    /// Seconds before the trick mark appears (drawn uniformly, both ends possible).
    static constexpr float kTrickMinSeconds = 3;
    static constexpr float kTrickMaxSeconds = 10;

    /// The template of one choice (carries a SelectionItem); kept out of the shown choices.
    eng::Ref<eng::GameObject> rawItem;
    /// Where the choices are placed, top-centre first, in rows of `columns`.
    eng::Ref<eng::RectTransform> content;
    /// Choices per row and the gaps between them (x between columns, y between rows).
    int columns = 1;
    eng::Vec2 spacing{24, 28};

    /// The choices of the current question, in the order of their texts.
    std::vector<eng::Ref<SelectionItem>> items;
    /// The hidden line.
    std::string rightSelection;
    /// Gets (isRight, hasTrick) at the first press.
    std::function<void(bool, bool)> onSelected;
    /// The question is over; the trick mark no longer appears.
    bool gameEnd = false;
    /// The trick mark appeared in this question.
    bool hasTrick = false;
    /// The choice that gets the trick mark.
    int trickIndex = -1;

    /// A new question: the old choices go, one item per text, and the trick timer starts again.
    void SetData(const std::vector<std::string>& selectionData, const std::string& rightSelection,
                 std::function<void(bool, bool)> callback);
    /// Locks every choice without a verdict.
    void DisableAllClick();
    /// Destroys the current choices.
    void ClearAllSelection();

protected:
    void OnDestroy() override;

private:
    void OnClickItem(SelectionItem* item);
    void ArrangeItems();
    void StopTrickTimer();
    eng::Routine TrickTimer();

    eng::Connection trickRoutine_;
};
