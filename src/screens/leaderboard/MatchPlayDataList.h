#pragma once
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/ui/UIWidget.h"
#include "framework/ui/VeyInfiniteScroll.h"
#include "game/RankData.h"
#include "screens/leaderboard/MatchItem.h"

/// The match tab: places 1 to 3 in fixed rows, the player's own row, and the rest in a recycling list.
class MatchPlayDataList : public UIWidget {
public:
    eng::Ref<MatchItem> R_No1_MatchItem;
    eng::Ref<MatchItem> R_No2_MatchItem;
    eng::Ref<MatchItem> R_No3_MatchItem;
    eng::Ref<MatchItem> R_Me_MatchItem;
    eng::Ref<VeyInfiniteScroll> R_MatchList_VeyInfiniteScroll;

    /// The note shown on a board that has no entry yet.
    eng::Ref<eng::GameObject> R_Empty;
    /// The entries from place 4 on; none until filled.
    std::optional<std::vector<RankData>> rankList;
    /// The widget fills itself once in its life.
    bool dataSeted = false;

    /// Fills the rows from the leaderboard store (once).
    void ShowData();
    /// Hands the number of scroll entries to the list.
    void SetList();
    /// Fills one recycled cell.
    void OnFill(int index, eng::GameObject* cell);

protected:
    void OnInitCompos() override;
};
