/*
 * Fills the match tab from the GameRankData store: ShowData spreads the board over the fixed rows
 * and rankList, SetList passes the size of rankList to the scroll, and the scroll's callback reads
 * entries back by index. OnInitCompos has to run first, since it looks up the rows and sets that
 * callback.
 */
#include "screens/leaderboard/MatchPlayDataList.h"

#include "game/GameRankData.h"
#include "screens/leaderboard/BoardRows.h"

void MatchPlayDataList::OnInitCompos() {
    R_No1_MatchItem = GetComp<MatchItem>("R_No1_MatchItem");
    R_No2_MatchItem = GetComp<MatchItem>("R_No2_MatchItem");
    R_No3_MatchItem = GetComp<MatchItem>("R_No3_MatchItem");
    R_Me_MatchItem = GetComp<MatchItem>("R_Me_MatchItem");
    R_Empty = GetComp("R_Empty");
    R_MatchList_VeyInfiniteScroll = GetComp<VeyInfiniteScroll>("R_MatchList_VeyInfiniteScroll");
    if (auto* scroll = R_MatchList_VeyInfiniteScroll.Get())
        scroll->OnFill = [this](int index, eng::GameObject* cell) { OnFill(index, cell); };
}

void MatchPlayDataList::ShowData() {
    if (dataSeted) return;
    // Set before the store is read, so a call made before the board has arrived also uses up the
    // one fill.
    dataSeted = true;
    auto* boards = GameRankData::Inst();
    BoardRows::Fill<MatchItem>({R_No1_MatchItem.Get(), R_No2_MatchItem.Get(), R_No3_MatchItem.Get()},
                               R_Me_MatchItem.Get(), boards->matchDataList, boards->mineMatchRankData,
                               rankList);
    BoardRows::ShowEmptyNote(R_Empty.Get(), boards->matchDataList);
    if (boards->matchDataList) SetList();
}

void MatchPlayDataList::SetList() {
    BoardRows::SetList(R_MatchList_VeyInfiniteScroll.Get(), rankList);
}

void MatchPlayDataList::OnFill(int index, eng::GameObject* cell) {
    BoardRows::FillCell<MatchItem>(index, cell, rankList);
}
