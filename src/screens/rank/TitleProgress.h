#pragma once
#include <string>

#include "engine/ui/Text.h"
#include "screens/widgets/TitleStarComp.h"

/// The progress towards the next title that the rank result screen and the quit dialog show.
namespace TitleProgress {

/// The fraction of the way from the reached title's score to the next title's (1 at the top title); the
/// line names the next title, or says the top is reached.
float Fraction(int total, const std::string& nextTitle, int nextScore);
/// Fills the next-title line and the stars for a total, given the next title as the lookup found it.
void Show(int total, const std::string& nextTitle, int nextScore, eng::Text* nextTitleText,
          TitleStarComp* stars);

}  // namespace TitleProgress
