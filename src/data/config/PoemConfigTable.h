#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/config/Poem.h"
#include "data/config/VeyConfigTable.h"

/// Every poem of the quiz, and an index from single-line length to the signs of the single lines of
/// that length (sign = poem id * 1000 + single-line index), which the distractor choice draws from.
class PoemConfigTable : public VeyConfigTable<PoemConfigTable, Poem> {
public:
    /// A new list of every poem in file order (the first row of each id).
    std::vector<std::shared_ptr<const Poem>> GetAllPoem() const;

    /// Adds the signs of one poem's single lines to the length index from its "5|5|7|7" length list;
    /// throws ConfigRowError when the list is absent or holds a piece that is not a number.
    void ParseSingleLength(int id, const std::optional<std::string>& sSingleLengthStr);

    /// Single-line length -> signs of the single lines of that length, in file and line order.
    std::unordered_map<int, std::vector<int>> lengthOfIdAndLineIndexDict;
    /// Every length that occurs, in order of first appearance.
    std::vector<int> lengthKeys;

protected:
    std::string tableName() const override { return "PoemConfig"; }
    void OnDataLoaded(ConfigBuffer buffer) override;
};
