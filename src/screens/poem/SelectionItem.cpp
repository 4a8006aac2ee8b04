/*
 * Switches one answer choice between its untouched, right, wrong and trick looks and forwards its
 * press to the handler it was given. Start sets the untouched look and hooks the button once;
 * SetData can then replace text and handler without touching the button. The link between them is
 * `callback`, which the button's listener reads at press time, so DisableClick silences the item
 * by clearing it.
 */
#include "screens/poem/SelectionItem.h"

void SelectionItem::SetActive(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (auto* o = obj.Get()) o->SetActive(on);
}

void SelectionItem::Start() {
    if (auto* bg = coolBG.Get()) bg->SetEnabled(false);
    if (auto* border = mBorderImage.Get()) border->SetSprite(normalBorder);
    SetActive(mRight, false);
    SetActive(mWrong, false);
    SetActive(mTrick, false);
    if (auto* btn = mItemBtn.Get()) {
        eng::Ref<SelectionItem> self(this);
        // The listener holds a Ref instead of `this` and resolves it at each press, so a press
        // that comes after the item is gone does nothing.
        btn->onClick.AddListener([self] {
            SelectionItem* item = self.Get();
            if (item && item->callback) item->callback(item);
        });
    }
}

void SelectionItem::SetData(const std::string& text, std::function<void(SelectionItem*)> onPress) {
    content = text;
    callback = std::move(onPress);
    if (auto* t = mText.Get()) t->text = text;
}

void SelectionItem::DisableClick() {
    if (auto* btn = mItemBtn.Get()) btn->SetEnabled(false);
    // A press that still reaches the listener finds an empty handler and is dropped.
    callback = nullptr;
}

void SelectionItem::ShowTrick() {
    SetActive(mTrick, true);
}

void SelectionItem::HideTrick() {
    SetActive(mTrick, false);
}

void SelectionItem::OnRight() {
    if (auto* border = mBorderImage.Get()) border->SetSprite(coolBorder);
    if (auto* bg = coolBG.Get()) bg->SetEnabled(true);
    SetActive(mRight, true);
    if (auto* t = mText.Get()) t->color = rightColor;
}

void SelectionItem::OnWrong() {
    if (auto* border = mBorderImage.Get()) border->SetSprite(failedBorder);
    SetActive(mWrong, true);
    if (auto* t = mText.Get()) t->color = wrongColor;
}
