#pragma once
#include <string>
#include <vector>

#include "FortunesImport.h"

namespace content {

/// One poem as it goes into the poem table.
struct BuiltPoem {
    int id = 0;
    std::string title;
    std::string author;
    std::string content;
    std::vector<int> lengths;  ///< single-line lengths in UTF-16 code units, as the game cuts the poem
    int mainDifficulty = 0;    ///< 1 (easiest) to 100: rare wording and length, blended
    int sideDifficulty = 0;    ///< the reading load: Chinese characters in the poem
};

/// One level row.
struct BuiltLevel {
    int levelId = 0;
    int poemId = 0;
    int time = 0;
};

/// What the selection dropped, for the build log.
struct PoemStats {
    int duplicates = 0;
    int withoutQuestionLine = 0;
    int tooManyLines = 0;
};

/// Cuts each poem with the game's PoemWrapper, drops duplicates (same single lines) and poems without
/// a single line of at least two characters, numbers the rest 1..N in source order and gives each its
/// two difficulty figures.
std::vector<BuiltPoem> SelectPoems(const std::vector<SourcePoem>& sources, PoemStats* stats = nullptr);

/// One level per poem, ids 1..N without gaps from easy to hard (main difficulty, then reading load,
/// then poem id); the time grows with the poem's length.
std::vector<BuiltLevel> PlanLevels(const std::vector<BuiltPoem>& poems);

/// Seconds allowed for a poem of that many Chinese characters.
int LevelSeconds(int hanCharacters);

/// "5|5|7|7".
std::string JoinLengths(const std::vector<int>& lengths);

}  // namespace content
