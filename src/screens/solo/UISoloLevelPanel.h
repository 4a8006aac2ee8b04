#pragma once
#include "panels/UISoloLevelPanelBase.h"

/// The solo level list: one cell per level on a zigzag path, locks, the next level highlighted and the
/// recorded times; a cell starts its level, the play button the next playable one.
class UISoloLevelPanel : public UISoloLevelPanelBase {
public:
    /// Language id of a cleared level's time line ("{0} s").
    static constexpr int kTimeText = 10005;

    /// The level highlighted as the next to play; -1 when every level is cleared.
    int nextLevelId = -1;

    UISoloLevelPanel() { transDuration = 0.3f; }

protected:
    void OnAfterInitCompos() override;
    void OnStart() override;
    void OnOpen() override;
    void OnEvent(int eventId, VeyEventParam* eventParam) override;

private:
    void OnFillItem(int index, eng::GameObject* cell);
    void ScrollToLastUnlock();
    void OnClickLevel(int levelId);
};
