#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "framework/ui/DynamicScrollViewCell.h"
#include "game/RankData.h"

/// One row of the rank-score list (fixed rows of places 1 to 3, the own row, and the recycled cells).
class RankItem : public DynamicScrollViewCell {
public:
    eng::Ref<eng::Text> mRank;
    eng::Ref<eng::RawImage> mHead;
    eng::Ref<eng::Text> mName;
    eng::Ref<eng::Text> mTitle;
    eng::Ref<eng::Text> mScore;

    /// Name colour of other players' rows.
    static constexpr eng::Color normalColor{0.2f, 0.2f, 0.1764f, 1};
    /// Name colour of the player's own row.
    static constexpr eng::Color myColor{0.0039f, 0.6823f, 0.7098f, 1};
    /// The longest side of a head picture.
    static constexpr float kHeadSize = 146;

    /// Fills the row; places 1 to 3 of the list show score and place in one line.
    void SetData(const RankData& data, bool isMe);
    /// Fits the head picture into 146 x 146, keeping its aspect ratio.
    static void AdaptHeadIcon(eng::RawImage* image);
    /// Shows the uid's head picture, fitted.
    static void ShowHead(eng::RawImage* image, const std::string& uid);
    /// The own row's place line: text 10032 with its backslash-n turned into a line break.
    static std::string OwnPlaceText(int rank);
};
