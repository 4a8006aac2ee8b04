/*
 * Builds the answer choices of a question, judges the press and runs the trick timer. SetData
 * replaces the old items, resets the flags and starts the timer, which after a random wait shows a
 * trick on one item unless the question has ended. A press goes through OnClickItem, which locks
 * the items, marks the pressed one and then calls back. The gameEnd flag is what the timer and
 * both ways of ending a question share.
 */
#include "screens/poem/SelectionGroup.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/ui/LayoutLoader.h"

void SelectionGroup::ClearAllSelection() {
    for (auto& item : items)
        if (auto* live = item.Get()) eng::GameObject::Destroy(live->gameObject());
    items.clear();
}

void SelectionGroup::SetData(const std::vector<std::string>& selectionData, const std::string& right,
                             std::function<void(bool, bool)> callback) {
    ClearAllSelection();
    gameEnd = false;
    hasTrick = false;
    onSelected = std::move(callback);
    rightSelection = right;
    eng::GameObject* parent = content ? content->gameObject() : gameObject();
    if (eng::GameObject* tmpl = rawItem.Get()) {
        for (const auto& text : selectionData) {
            eng::GameObject* copy = eng::LayoutLoader::Copy(tmpl, parent);
            auto* item = copy ? copy->GetComponent<SelectionItem>() : nullptr;
            if (!item) continue;
            items.emplace_back(item);
            item->SetData(text, [this](SelectionItem* pressed) { OnClickItem(pressed); });
        }
    }
    ArrangeItems();
    // Drawn after the items are built, so that the range follows the number of copies that really
    // carry a SelectionItem.
    trickIndex = eng::Random::Range(0, static_cast<int>(items.size()));
    // A timer left from the previous question would find gameEnd false again and show its trick
    // among the new choices.
    StopTrickTimer();
    trickRoutine_ = eng::Engine::Get().StartRoutine(this, TrickTimer());
}

void SelectionGroup::ArrangeItems() {
    // A column count of zero or less becomes 1, which avoids a division by zero below.
    int cols = columns > 0 ? columns : 1;
    for (size_t i = 0; i < items.size(); ++i) {
        auto* item = items[i].Get();
        auto* rt = item ? eng::RectTransform::Of(item->gameObject()) : nullptr;
        if (!rt) continue;
        // With two columns, item 3 lands in column 1 of row 1, both counted from 0.
        int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
        float w = rt->sizeDelta.x, h = rt->sizeDelta.y;
        // Anchored at the top centre of the content, pivot at the item's top centre.
        rt->anchorMin = rt->anchorMax = {0.5f, 1};
        rt->pivot = {0.5f, 1};
        // Centres the columns around 0: two columns of width 200 with a spacing of 20 stand at
        // -110 and 110.
        float x = (static_cast<float>(c) - static_cast<float>(cols - 1) / 2) * (w + spacing.x);
        rt->anchoredPosition = {x, -static_cast<float>(r) * (h + spacing.y)};
    }
}

eng::Routine SelectionGroup::TrickTimer() {
    int index = trickIndex;
    co_await eng::WaitSeconds{eng::Random::Range(kTrickMinSeconds, kTrickMaxSeconds)};
    // The question may have been answered or timed out during the wait; hasTrick then stays false.
    if (gameEnd) co_return;
    if (index >= 0 && index < static_cast<int>(items.size()))
        if (auto* item = items[static_cast<size_t>(index)].Get()) item->ShowTrick();
    hasTrick = true;
}

void SelectionGroup::StopTrickTimer() {
    trickRoutine_.Disconnect();
}

void SelectionGroup::OnClickItem(SelectionItem* item) {
    gameEnd = true;
    // Locking every live item, not just the pressed one, leaves one answer per question.
    for (auto& each : items)
        if (auto* live = each.Get()) {
            live->DisableClick();
            live->HideTrick();
        }
    // The choice is judged by its text, not its position, so shuffling the choices beforehand does
    // no harm.
    bool isRight = item->content == rightSelection;
    if (isRight)
        item->OnRight();
    else
        item->OnWrong();
    // Called last, when the items already show their verdict; hasTrick tells whether the trick
    // time had passed before the press.
    if (onSelected) onSelected(isRight, hasTrick);
}

// Ends the question without a verdict: no item is marked and onSelected is not called. It may also
// follow a press, since it just sets the same state again.
void SelectionGroup::DisableAllClick() {
    gameEnd = true;
    for (auto& each : items)
        if (auto* live = each.Get()) {
            live->DisableClick();
            live->HideTrick();
        }
}

void SelectionGroup::OnDestroy() {
    // The timer routine uses this object's fields after its wait, so it must not outlive the
    // object.
    StopTrickTimer();
}
