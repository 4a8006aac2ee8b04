#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/config/Poem.h"

/// One poem cut for questions: its lines (sentences as written) and its single lines (half-lines
/// without marks). Index i of singleLineList is the index part of the poem sign id * 1000 + i.
class PoemWrapper {
public:
    /// Cuts the poem's content: lines after each "。", "？", "！" and at existing line breaks; single
    /// lines at each "，", trimmed, empty parts dropped, the four marks removed.
    explicit PoemWrapper(std::shared_ptr<const Poem> poem);

    /// A random single line of at least two characters and its index. False (with an error log, line
    /// empty, index -1) when the poem has no such line.
    bool GetRandomLine(std::string& line, int& lineIndex) const;

    /// The lengths of the single lines in UTF-16 code units, in list order.
    std::vector<int> GetSingleLineLengthArray() const;

    /// The length of UTF-8 text in UTF-16 code units (characters beyond U+FFFF count two).
    static int Utf16Length(std::string_view utf8);

    /// The poem that was cut.
    std::shared_ptr<const Poem> poem;
    /// The sentences as written, each with its closing mark when it has one.
    std::vector<std::string> lineList;
    /// The single lines without marks, in text order.
    std::vector<std::string> singleLineList;
    /// The marks that close a line.
    static const std::array<std::string_view, 3> separator;
};
