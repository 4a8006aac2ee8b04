/*
 * Shows a player's name and colours the question marks by result code, starting from the normal
 * colour set in Awake.
 */
#include "screens/match/PlayerComp.h"

#include <algorithm>

void PlayerComp::Awake() {
    for (auto& mark : fillObjArray)
        if (auto* image = mark.Get()) image->color = normalColor;
}

void PlayerComp::SetPlayerName(const std::string& name) {
    if (auto* text = mPlayerName.Get()) text->text = name;
}

void PlayerComp::SetData(const std::vector<int>& data) {
    // The shorter list sets the limit: with 3 results and 5 marks, the last two marks keep their
    // colour.
    size_t n = std::min(data.size(), fillObjArray.size());
    for (size_t i = 0; i < n; ++i) {
        auto* image = fillObjArray[i].Get();
        if (!image) continue;
        if (data[i] == 2)
            image->color = wrongColor;
        else if (data[i] == 1)
            image->color = rightColor;
        else if (data[i] == 0)
            image->color = normalColor;
    }
}
