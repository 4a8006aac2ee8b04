/*
 * Fills one match leaderboard row from a board entry, skipping widgets that are absent and sharing
 * the own-place wording and head fitting with RankItem.
 */
#include "screens/leaderboard/MatchItem.h"

#include "data/config/Utils.h"
#include "engine/core/Log.h"
#include "screens/leaderboard/RankItem.h"

void MatchItem::SetData(const RankData& data, bool isMe) {
    if (auto* t = mLv.Get()) {
        // Tested before the rank, so the player's own row at place 2 gets the own-place text, not
        // text 10048.
        if (isMe)
            t->text = RankItem::OwnPlaceText(data.rank);
        else if (data.rank <= 3)
            t->text = Utils::FormatLanguage(10048, data.rank);
        else
            t->text = std::to_string(data.rank);
    }
    if (auto* t = mName.Get()) {
        t->text = data.name;
        t->color = isMe ? myColor : normalColor;
    }
    if (auto* t = mScore.Get()) t->text = std::to_string(data.scoreValue);
    RankItem::ShowHead(mHead.Get(), data.uid);
}

void MatchItem::AdaptHeadIcon(eng::RawImage* image) {
    RankItem::AdaptHeadIcon(image);
}
