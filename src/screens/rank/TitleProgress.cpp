/*
 * Turns a total score into the next-title line and a star fill, with an empty next title standing
 * for the top.
 */
#include "screens/rank/TitleProgress.h"

#include "data/config/TitleConfigTable.h"
#include "data/config/Utils.h"
#include "engine/core/Log.h"

namespace TitleProgress {

float Fraction(int total, const std::string& nextTitle, int nextScore) {
    if (nextTitle.empty()) return 1.0f;
    int start = TitleConfigTable::Inst()->GetTitleStartScore(total);
    float span = static_cast<float>(nextScore - start);
    // Total 150 between 100 and 300 gives 50 / 200 = 0.25; a zero span counts as complete instead
    // of dividing by zero.
    return span != 0 ? static_cast<float>(total - start) / span : 1.0f;
}

void Show(int total, const std::string& nextTitle, int nextScore, eng::Text* nextTitleText,
          TitleStarComp* stars) {
    if (nextTitleText)
        nextTitleText->text =
            nextTitle.empty() ? Utils::GetLanguage(10019) : Utils::FormatLanguage(10017, nextTitle);
    if (stars) stars->SetTotalPercentage(Fraction(total, nextTitle, nextScore));
}

}  // namespace TitleProgress
