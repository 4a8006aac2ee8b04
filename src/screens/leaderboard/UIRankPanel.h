#pragma once
#include <memory>

#include "panels/UIRankPanelBase.h"
#include "screens/leaderboard/UIRankPanelData.h"

/// The leaderboard screen: a rank-score tab and a match tab, each asked of the rank service when first
/// shown, with a loading mark until its board arrives.
class UIRankPanel : public UIRankPanelBase {
public:
    std::shared_ptr<UIRankPanelData> uiData;
    /// The tab now shown.
    GameMode mode = GameMode::Rank;

    /// Shows a tab: its board when ready, else the loading mark and a request.
    void SelectRankTab();
    void SelectMatchTab();

protected:
    void OnAfterInitCompos() override;
    void OnOpen() override;
    void OnEvent(int eventId, VeyEventParam* eventParam) override;
};
