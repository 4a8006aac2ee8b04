#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/model/PoemLineRecord.h"

class PoemConfigTable;
class LevelConfigTable;
class NickNameConfigTable;

namespace poemserver {

/// The shipped poem, level and nickname tables as the match server reads them, and the questions it
/// deals from them: a level's poem, one hidden single line and four distinct choices.
class MatchQuestions {
public:
    /// Reads ConfigBytes/PoemConfig, LevelConfig and NickNameConfig under the folder; throws
    /// std::runtime_error naming the file when one is missing or damaged.
    explicit MatchQuestions(const std::filesystem::path& contentDir);
    ~MatchQuestions();

    /// count questions of distinct levels (fewer when the tables cannot give them).
    std::vector<PoemLineRecord> Deal(int count, std::mt19937& rng) const;
    /// Seconds a level allows (10 for a level the table lacks).
    int TimeOf(int levelId) const;
    /// A robot's name drawn from the Chinese names (English ones when there are none).
    std::string RobotName(std::mt19937& rng) const;

private:
    bool MakeQuestion(int levelId, std::mt19937& rng, PoemLineRecord& out) const;
    /// The single lines of a poem as cut at start, or nullptr for a poem the table lacks.
    const std::vector<std::string>* LinesOf(int poemId) const;

    std::unique_ptr<PoemConfigTable> poems_;
    std::unique_ptr<LevelConfigTable> levels_;
    std::unique_ptr<NickNameConfigTable> names_;
    std::vector<int> levelIds_;  // every level once, in id order
    // Made once at start and read by every question: each poem's single lines, and for each line length
    // the signs of that or a neighbouring length (the pool of the last choices).
    std::unordered_map<int, std::vector<std::string>> lines_;
    std::unordered_map<int, std::vector<int>> nearLength_;
};

}  // namespace poemserver
