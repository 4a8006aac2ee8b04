/*
 * Fills the rank-score tab in one pass over the GameRankData store and then serves the recycling
 * list from its own copy of the lower places. Cells are filled on request through the callback set
 * in OnInitCompos, so rankList must keep its contents and order while the list is in use.
 */
#include "screens/leaderboard/RankPlayDataList.h"

#include "game/GameRankData.h"
#include "screens/leaderboard/BoardRows.h"

void RankPlayDataList::OnInitCompos() {
    R_No1_RankItem = GetComp<RankItem>("R_No1_RankItem");
    R_No2_RankItem = GetComp<RankItem>("R_No2_RankItem");
    R_No3_RankItem = GetComp<RankItem>("R_No3_RankItem");
    R_Me_RankItem = GetComp<RankItem>("R_Me_RankItem");
    R_Empty = GetComp("R_Empty");
    R_RankList_VeyInfiniteScroll = GetComp<VeyInfiniteScroll>("R_RankList_VeyInfiniteScroll");
    if (auto* scroll = R_RankList_VeyInfiniteScroll.Get())
        scroll->OnFill = [this](int index, eng::GameObject* cell) { OnFill(index, cell); };
}

void RankPlayDataList::ShowData() {
    if (dataSeted) return;
    dataSeted = true;
    auto* boards = GameRankData::Inst();
    BoardRows::Fill<RankItem>({R_No1_RankItem.Get(), R_No2_RankItem.Get(), R_No3_RankItem.Get()},
                              R_Me_RankItem.Get(), boards->rankDataList, boards->mineRankData, rankList);
    BoardRows::ShowEmptyNote(R_Empty.Get(), boards->rankDataList);
    // With three entries or fewer rankList stays unset and SetList does nothing; with ten it holds
    // seven.
    if (boards->rankDataList) SetList();
}

void RankPlayDataList::SetList() {
    BoardRows::SetList(R_RankList_VeyInfiniteScroll.Get(), rankList);
}

// Index 0 is place 4; an index outside rankList leaves the cell as it is.
void RankPlayDataList::OnFill(int index, eng::GameObject* cell) {
    BoardRows::FillCell<RankItem>(index, cell, rankList);
}
