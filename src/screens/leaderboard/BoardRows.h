#pragma once
#include <array>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/ui/VeyInfiniteScroll.h"
#include "game/RankData.h"

/// What both leaderboard tabs do with a board: the own row, places 1 to 3 in their fixed rows, the rest
/// into the recycling list.
namespace BoardRows {

/// Shows or hides a row's object.
inline void Show(eng::Component* row, bool on) {
    if (row) row->GetGameObject().SetActive(on);
}

/// Fills the fixed rows and keeps the entries from place 4 on in rest.
template <class Item>
void Fill(const std::array<Item*, 3>& top, Item* me, const std::optional<std::vector<RankData>>& list,
          const std::optional<RankData>& mine, std::optional<std::vector<RankData>>& rest) {
    if (mine) {
        Show(me, true);
        if (me) me->SetData(*mine, true);
    } else {
        Show(me, false);
    }
    if (!list) return;
    for (size_t i = 0; i < top.size(); ++i) {
        if (i < list->size() && top[i]) top[i]->SetData((*list)[i], false);
        Show(top[i], i < list->size());
    }
    if (list->size() > 3) rest.emplace(list->begin() + 3, list->end());
}

/// Shows the board's note that nobody is listed yet exactly when the board arrived without an entry.
inline void ShowEmptyNote(eng::GameObject* note, const std::optional<std::vector<RankData>>& list) {
    if (note) note->SetActive(list && list->empty());
}

/// Lays the recycling list out for the entries in rest, from the top.
inline void SetList(VeyInfiniteScroll* scroll, const std::optional<std::vector<RankData>>& rest) {
    if (rest && scroll) scroll->InitData(static_cast<int>(rest->size()), true);
}

/// Fills one recycled cell with entry index of rest.
template <class Item>
void FillCell(int index, eng::GameObject* cell, const std::optional<std::vector<RankData>>& rest) {
    if (!cell || !rest || index < 0 || index >= static_cast<int>(rest->size())) return;
    if (auto* item = cell->GetComponent<Item>()) item->SetData((*rest)[index], false);
}

}  // namespace BoardRows
