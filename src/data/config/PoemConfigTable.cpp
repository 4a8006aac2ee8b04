/*
 * Loads the poems and builds an index from line length to the single lines having that length.
 * OnDataLoaded adds each poem and hands its length list to ParseSingleLength, which stores a sign
 * per line: poem id times 1000 plus line index. Row errors pass back through OnDataLoaded, which
 * adds the row's position and poem id.
 */
#include "data/config/PoemConfigTable.h"

#include <fmt/format.h>

#include "schemas/PoemConfig_generated.h"

namespace {
// A sign keeps the single-line index in its last three decimal digits.
constexpr int64_t kSignScale = 1000;
}  // namespace

void PoemConfigTable::OnDataLoaded(ConfigBuffer buffer) {
    auto* root = VerifiedRoot(buffer, VerifyPoemConfigBuffer, GetPoemConfig);
    if (!root->data()) return;
    const auto& rows = *root->data();
    // Reserving for the rows to come avoids repeated rehashing and regrowth during the load.
    dataDict.reserve(dataDict.size() + rows.size());
    dataOrder.reserve(dataOrder.size() + rows.size());
    for (flatbuffers::uoffset_t j = 0; j < rows.size(); ++j) {
        const auto* r = rows.Get(j);
        auto poem = std::make_shared<Poem>();
        poem->id = r->ID();
        poem->mainDifficulty = r->MainDifficulty();
        poem->sideDifficulty = r->SideDifficulty();
        poem->title = Text(r->PoemName());
        poem->author = Text(r->PoemAuthor());
        poem->content = Text(r->PoemContent());
        Add(poem->id, poem);
        try {
            ParseSingleLength(poem->id, Text(r->SingleLengthArray()));
        } catch (const ConfigRowError& e) {
            throw ConfigRowError(fmt::format("row {} (poem {}): {}", j, poem->id, e.what()));
        }
    }
}

void PoemConfigTable::ParseSingleLength(int id, const std::optional<std::string>& sSingleLengthStr) {
    if (!sSingleLengthStr) throw ConfigRowError("SingleLengthArray is missing");
    // Parse the whole list first, so a bad row adds nothing to the index.
    std::vector<int> lengths;
    std::string_view rest(*sSingleLengthStr);
    while (true) {
        auto bar = rest.find('|');
        // With no bar left, find gives npos and substr takes the whole remainder, so the last
        // piece is parsed before the loop ends.
        auto piece = rest.substr(0, bar);
        auto length = ParseConfigInt(piece);
        // An empty piece fails too: "5||7" is refused at piece 1, the count of lengths already
        // read.
        if (!length)
            throw ConfigRowError(fmt::format("SingleLengthArray \"{}\": piece {} (\"{}\") is not a number",
                                             *sSingleLengthStr, lengths.size(), piece));
        lengths.push_back(*length);
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    // Signs must name their line unambiguously and fit an int.
    if (static_cast<int64_t>(lengths.size()) > kSignScale)
        throw ConfigRowError(
            fmt::format("{} single lines; a poem can have at most {}", lengths.size(), kSignScale));
    // Computed in 64 bits so the range test sees the true value: id 2147483 fits with up to 648
    // lines, whose last sign is 2147483647.
    const int64_t first = int64_t{id} * kSignScale;
    const int64_t last = first + static_cast<int64_t>(lengths.size()) - 1;
    if (first < INT32_MIN || last > INT32_MAX)
        throw ConfigRowError(fmt::format("poem id {} is too large for its line signs", id));

    for (size_t i = 0; i < lengths.size(); ++i) {
        // For poem 12 with "5|7|5", length 5 receives signs 12000 and 12002 and length 7 receives
        // 12001; lengthKeys gets a length just once, when it is first seen.
        auto [it, isNew] = lengthOfIdAndLineIndexDict.try_emplace(lengths[i]);
        if (isNew) lengthKeys.push_back(lengths[i]);
        it->second.push_back(static_cast<int>(first + static_cast<int64_t>(i)));
    }
}

std::vector<std::shared_ptr<const Poem>> PoemConfigTable::GetAllPoem() const {
    // The vector is new, so callers may reorder it freely, but the poems in it are shared with the
    // table.
    return {dataOrder.begin(), dataOrder.end()};
}
