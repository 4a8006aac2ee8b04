/*
 * Registers the rank play and end screens, the leaderboard panel with its two lists and row types,
 * and the star widget. Panels and lists pass through framework helpers for their common fields,
 * while rows and the star widget name their own fields directly. It relies on its caller to run it
 * once.
 */
#include "screens/RankScreenTypes.h"

#include "engine/ui/ComponentRegistry.h"
#include "framework/ui/FrameworkComponentTypes.h"
#include "screens/leaderboard/MatchItem.h"
#include "screens/leaderboard/MatchPlayDataList.h"
#include "screens/leaderboard/RankItem.h"
#include "screens/leaderboard/RankPlayDataList.h"
#include "screens/leaderboard/UIRankPanel.h"
#include "screens/rank/UIRankEndPanel.h"
#include "screens/rank/UIRankEndQuitMsgPanel.h"
#include "screens/rank/UIRankPlayPanel.h"
#include "screens/widgets/TitleStarComp.h"

void RankScreenTypes::RegisterAll() {
    auto& r = eng::ComponentRegistry::Get();
    FrameworkComponentTypes::PanelFields(r.Register<UIRankPanel>("UIRankPanel"));
    // The two lists use WidgetFields() instead of PanelFields() and add no fields of their own.
    FrameworkComponentTypes::WidgetFields(r.Register<RankPlayDataList>("RankPlayDataList"));
    FrameworkComponentTypes::WidgetFields(r.Register<MatchPlayDataList>("MatchPlayDataList"));
    r.Register<RankItem>("RankItem")
        .Field("mRank", &RankItem::mRank)
        .Field("mHead", &RankItem::mHead)
        .Field("mName", &RankItem::mName)
        .Field("mTitle", &RankItem::mTitle)
        .Field("mScore", &RankItem::mScore);
    // Registered apart from RankItem because the row differs: it has mLv, but no mRank or mTitle.
    r.Register<MatchItem>("MatchItem")
        .Field("mLv", &MatchItem::mLv)
        .Field("mName", &MatchItem::mName)
        .Field("mScore", &MatchItem::mScore)
        .Field("mHead", &MatchItem::mHead);
    // The two colours are chained onto what PanelFields() returns, so they add to the common panel
    // fields.
    FrameworkComponentTypes::PanelFields(r.Register<UIRankEndPanel>("UIRankEndPanel"))
        .Field("hasScoreColor", &UIRankEndPanel::hasScoreColor)
        .Field("noScoreColor", &UIRankEndPanel::noScoreColor);
    FrameworkComponentTypes::PanelFields(r.Register<UIRankEndQuitMsgPanel>("UIRankEndQuitMsgPanel"));
    FrameworkComponentTypes::PanelFields(r.Register<UIRankPlayPanel>("UIRankPlayPanel"));
    r.Register<TitleStarComp>("TitleStarComp").Field("starArray", &TitleStarComp::starArray);
}
