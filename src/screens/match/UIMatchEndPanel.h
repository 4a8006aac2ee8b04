#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "panels/UIMatchEndPanelBase.h"
#include "screens/match/MatchEndPlayerComp.h"

/// The result of a match: one row per player with the win mark on the winner's, the win banner when the
/// player's match level rose, and the match board, leave and play-again buttons.
class UIMatchEndPanel : public UIMatchEndPanelBase {
public:
    /// Vertical distance between the tops of two rows.
    static constexpr float kRowSpacing = 300;

    UIMatchEndPanel() { transDuration = 0.3f; }

    /// Template of one row (under an inactive holder, so it is never shown itself).
    eng::Ref<eng::GameObject> endPlayerTemplate;
    std::vector<eng::Ref<MatchEndPlayerComp>> mepcList;

protected:
    void OnAfterInitCompos() override;
    void OnOpen() override;
    void OnRefreshUI() override;
};
