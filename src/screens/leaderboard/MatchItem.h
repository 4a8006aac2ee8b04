#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "framework/ui/DynamicScrollViewCell.h"
#include "game/RankData.h"
#include "screens/leaderboard/RankItem.h"

/// One row of the match list.
class MatchItem : public DynamicScrollViewCell {
public:
    eng::Ref<eng::Text> mLv;
    eng::Ref<eng::Text> mName;
    eng::Ref<eng::Text> mScore;
    eng::Ref<eng::RawImage> mHead;

    /// Name colours of other players and of the player (also on the match screens).
    static constexpr eng::Color normalColor = RankItem::normalColor;
    static constexpr eng::Color myColor = RankItem::myColor;

    void SetData(const RankData& data, bool isMe);
    /// Fits the head picture into 146 x 146, keeping its aspect ratio.
    static void AdaptHeadIcon(eng::RawImage* image);
};
