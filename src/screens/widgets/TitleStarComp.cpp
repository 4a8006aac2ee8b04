/*
 * Turns one fraction into fill amounts, emptying the stars first so a lower value can follow a
 * higher one.
 */
#include "screens/widgets/TitleStarComp.h"

#include <algorithm>

void TitleStarComp::SetTotalPercentage(float percentage) {
    for (auto& star : starArray)
        if (auto* image = star.Get()) image->fillAmount = 0;
    int n = static_cast<int>(starArray.size());
    float f = static_cast<float>(n) * std::min(percentage, 1.0f);
    // Five stars at 0.5 give f = 2.5: two full, the third half.
    int k = static_cast<int>(f);
    for (int i = 0; i < k && i < n; ++i)
        if (auto* image = starArray[i].Get()) image->fillAmount = 1;
    if (f > static_cast<float>(k) && k >= 0 && k < n)
        if (auto* image = starArray[k].Get()) image->fillAmount = f - static_cast<float>(k);
}
