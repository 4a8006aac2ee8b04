#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/model/PoemWrapper.h"

/// Builds questions from the poem table: cuts poems, names single lines by sign, picks the choices of
/// a hidden single line and draws rank levels from a window set by the player's rank total.
class PoemData {
public:
    /// The rank total at which the level window covers the whole level list.
    static constexpr int TOTAL_SCORE = 1000000;

    /// The poem cut into lines, or nullptr (with an error log) when the table has no such poem. Each poem
    /// is cut once, on first use, and the cut serves every later question while the table holds the
    /// same row (a table loaded anew is cut anew).
    std::shared_ptr<const PoemWrapper> GetPoemWrapper(int poemId) const;
    /// The text of a sign; empty (with an error log) when the poem or the index does not exist.
    std::string GetSingleLine(int poemSign) const;
    /// The answer's sign and up to three distractors, shuffled. The list is reused by the next call.
    /// Large candidate lists are sampled in place, and selectionList is then left empty.
    const std::vector<int>& GetRandomSelectionSignList(int poemId, int lineIndex, int length);
    /// The texts of GetRandomSelectionSignList, in the same order.
    std::vector<std::string> GetRandomSelection(int poemId, int lineIndex, int length);
    /// count distinct level ids from the window of the level list that maxScore places; fewer (with
    /// an error log) when the window does not hold count distinct ids.
    std::vector<int> GetRandomLevels(int maxScore, int count) const;

    /// The neighbour lengths whose signs join the later distractor draw.
    static std::vector<int> NeighbourLengths(int length);

    /// Above this many candidates the choices are sampled instead of shuffling a copy of them all.
    static constexpr size_t kSampleAbove = 256;
    /// The threshold in use (tests move it to compare both paths on one table).
    size_t sampleAbove = kSampleAbove;

    std::vector<int> resultPoemSignList;
    std::vector<int> selectionList;

private:
    /// The kept cut of a poem (made now when there is none or its row changed), or nullptr with an
    /// error log.
    const std::shared_ptr<const PoemWrapper>* Cut(int poemId) const;
    void SampleChoices(const std::vector<const std::vector<int>*>& candidates, size_t total);
    /// The poems cut so far, by id.
    mutable std::unordered_map<int, std::shared_ptr<const PoemWrapper>> cuts_;
};
