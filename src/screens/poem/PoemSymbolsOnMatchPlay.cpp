/*
 * Colours a row of marks by result; SetData stops at the shorter list, so marks beyond the results
 * keep their colour.
 */
#include "screens/poem/PoemSymbolsOnMatchPlay.h"

void PoemSymbolsOnMatchPlay::ResetAll() {
    for (auto& symbol : symbols)
        if (auto* image = symbol.Get()) image->color = colorAlpha0;
}

void PoemSymbolsOnMatchPlay::SetData(const std::vector<int>& results) {
    for (size_t i = 0; i < results.size() && i < symbols.size(); ++i)
        if (auto* image = symbols[i].Get()) image->color = results[i] == 0 ? coolColor : failedColor;
}
