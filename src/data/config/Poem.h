#pragma once
#include <optional>
#include <string>

/// One poem of the poem table.
struct Poem {
    int id = 0;                          ///< poem id
    int mainDifficulty = 0;              ///< main difficulty figure (developer tools only)
    int sideDifficulty = 0;              ///< secondary difficulty figure (developer tools only)
    std::optional<std::string> title;    ///< title
    std::optional<std::string> author;   ///< author
    std::optional<std::string> content;  ///< whole text with its full-width punctuation
};
