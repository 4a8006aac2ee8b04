/*
 * Turns a leaderboard entry into the texts and head picture of one row. SetData picks between two
 * layouts by place and ownership, then hands the picture to ShowHead, which sets the texture
 * before fitting it. The static helpers keep no state, and the match rows use them too.
 */
#include "screens/leaderboard/RankItem.h"

#include "data/config/TitleConfigTable.h"
#include "data/config/Utils.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/HeadIconConfig.h"

void RankItem::SetData(const RankData& data, bool isMe) {
    std::string title = Utils::FormatLanguage(10030, TitleConfigTable::Inst()->GetTitle(data.scoreValue));
    // The own row keeps the list layout even at places 1 to 3, so a player in second place appears
    // once here and once, with isMe false, in the fixed row.
    if (data.rank > 3 || isMe) {
        if (auto* t = mRank.Get()) t->text = isMe ? OwnPlaceText(data.rank) : std::to_string(data.rank);
        if (auto* t = mName.Get()) {
            t->text = data.name;
            t->color = isMe ? myColor : normalColor;
        }
        if (auto* t = mTitle.Get()) t->text = title;
        if (auto* t = mScore.Get()) t->text = std::to_string(data.scoreValue);
    } else {
        if (auto* t = mRank.Get()) t->text = Utils::FormatLanguage(10031, data.scoreValue, data.rank);
        if (auto* t = mName.Get()) t->text = data.name;
        if (auto* t = mTitle.Get()) t->text = title;
    }
    ShowHead(mHead.Get(), data.uid);
}

std::string RankItem::OwnPlaceText(int rank) {
    std::string pattern = Utils::GetLanguage(10032);
    std::string broken;
    broken.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A backslash at the very end of the pattern has no partner and is copied unchanged.
        if (pattern[i] == '\\' && i + 1 < pattern.size() && pattern[i + 1] == 'n') {
            broken += '\n';
            ++i;
        } else {
            broken += pattern[i];
        }
    }
    return Utils::FormatText(10032, broken, rank);
}

void RankItem::ShowHead(eng::RawImage* image, const std::string& uid) {
    if (!image) return;
    image->SetTexture(HeadIconConfig::GetHeadIcon(uid));
    AdaptHeadIcon(image);
}

void RankItem::AdaptHeadIcon(eng::RawImage* image) {
    if (!image) return;
    float w = image->textureSize.x, h = image->textureSize.y;
    // Without a real size the ratio below would divide by zero, so the rect keeps its present
    // size.
    if (w <= 0 || h <= 0) return;
    auto* rt = eng::RectTransform::Of(image->gameObject());
    if (!rt) return;
    // A 200 x 100 picture becomes 146 x 73 and a 100 x 200 one 73 x 146; a square takes the second
    // branch and fills 146 x 146.
    if (w > h)
        rt->sizeDelta = {kHeadSize, kHeadSize / (w / h)};
    else
        rt->sizeDelta = {kHeadSize / (h / w), kHeadSize};
}
