/*
 * Draws one level of the solo list into a cell that the scroll view reuses for other levels. Start
 * hooks the button once, and each SetData replaces the level, the handler and the whole look. The
 * side decides positions, text alignment and the connector's tilt; lock and next-level state
 * decide what is shown and in which colours.
 */
#include "screens/solo/PoemLevelItem.h"

namespace {

void Activate(eng::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

}  // namespace

void PoemLevelItem::Start() {
    if (auto* btn = itemBtn.Get()) {
        eng::Ref<PoemLevelItem> self(this);
        // Level and handler are read at press time, so a reused cell reports the level it shows
        // now and not the one it had when hooked up.
        btn->onClick.AddListener([self] {
            PoemLevelItem* cell = self.Get();
            if (cell && cell->clickCallback) cell->clickCallback(cell->level);
        });
    }
}

void PoemLevelItem::SetData(int levelId, bool isLock, const std::string& poemInfo,
                            const std::string& timeInfo, EnLevelItemStyle style, bool isLast,
                            std::function<void(int)> onClick, int nextLevelId) {
    clickCallback = std::move(onClick);
    level = levelId;
    if (auto* t = mLevelText.Get()) Activate(t->gameObject(), !isLock);
    Activate(mLock.Get(), isLock);
    if (auto* t = mLockLevelId.Get()) Activate(t->gameObject(), isLock);
    std::string number = std::to_string(levelId);
    if (auto* t = mLevelText.Get()) t->text = number;
    if (auto* t = mLockLevelId.Get()) t->text = number;
    if (auto* t = mPoemInfoText.Get()) t->text = poemInfo;
    if (auto* t = mUseTimeText.Get()) t->text = timeInfo;
    // A locked cell cannot be pressed, so its handler is not reached from the button.
    if (auto* btn = itemBtn.Get()) btn->SetEnabled(!isLock);

    bool left = style == EnLevelItemStyle::Left;
    if (auto* rt = levelTrans.Get()) rt->anchoredPosition = left ? leftLevelPos : rightLevelPos;
    if (auto* rt = textsTrans.Get()) rt->anchoredPosition = left ? leftTextPos : rightTextPos;
    if (auto* rt = offsetTrans.Get()) rt->anchoredPosition = left ? leftOffsetPos : rightOffsetPos;
    // With a time the poem line moves to the top and leaves the bottom to the time; without one it
    // sits in the middle. A left cell thus gets UpperLeft or MiddleLeft.
    bool timed = !timeInfo.empty();
    if (auto* t = mPoemInfoText.Get())
        t->alignment = left ? (timed ? eng::TextAnchor::UpperLeft : eng::TextAnchor::MiddleLeft)
                            : (timed ? eng::TextAnchor::UpperRight : eng::TextAnchor::MiddleRight);
    if (auto* t = mUseTimeText.Get())
        t->alignment = left ? eng::TextAnchor::LowerLeft : eng::TextAnchor::LowerRight;
    if (auto* rt = lineTrans.Get()) {
        // The pivot is the connector's end on the circle's side: x = 0 for left, 1 for right. The
        // line turns around that end, by -21 or 21 degrees, so pivot and angle must be changed
        // together.
        rt->pivot = left ? leftPivot : rightPivot;
        rt->anchoredPosition = linePos;
        rt->localEulerAngles = left ? leftEulerAngles : rightEulerAngles;
    }

    // A nextLevelId of -1 matches no real level, so no cell is highlighted.
    bool next = nextLevelId == levelId;
    if (auto* image = shadowImage.Get()) image->SetSprite(next ? nextLevelCircleShadow : levelCircleShadow);
    if (auto* image = circleImage.Get()) image->SetSprite(next ? nextLevelCircle : levelCircle);
    if (auto* t = mLevelText.Get()) t->color = next ? nextLevelColor : normalColor;
    // The last level has nothing to lead to, so its connector is hidden; the others switch it on
    // again after reuse.
    if (auto* rt = lineTrans.Get()) Activate(rt->gameObject(), !isLast);
}
