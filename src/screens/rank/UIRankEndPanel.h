#pragma once
#include "engine/ui/Color.h"
#include "panels/UIRankEndPanelBase.h"

/// The rank result screen: the running total, this question's score and energy, the title with its stars,
/// the position once the rank service answered, and the leaderboard, quit and continue buttons.
class UIRankEndPanel : public UIRankEndPanelBase {
public:
    /// Colour of a level score above 0, and of a 0.
    eng::Color hasScoreColor{0.71f, 0.26f, 0.18f, 1};
    eng::Color noScoreColor{0.55f, 0.5f, 0.45f, 1};

protected:
    void OnAfterInitCompos() override;
    void OnOpen() override;
    void OnRefreshUI() override;
    void OnEvent(int eventId, VeyEventParam* eventParam) override;

private:
    /// The position, or the loading mark while it is not known.
    void ShowPosition();
};
