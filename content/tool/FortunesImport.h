#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// One poem as a source file gives it.
struct SourcePoem {
    std::string title;
    std::string author;
    std::string content;  ///< lines joined by "\n", as written
};

/// Reads the poems of a fortune file of the fortunes-zh package (Tang 300 or Song 100 layout):
/// records between "%" lines, a 《title》 line, an author line, then the text. Terminal colour codes,
/// the life dates after the author and prose prefaces are dropped; a poem in several numbered parts
/// (其一, 其二 ...) becomes one poem per part. In the text "；" becomes "。" and "：" and "、" become
/// "，", so every half-line is one unit of the quiz. Throws std::runtime_error when the file cannot be read.
std::vector<SourcePoem> ImportFortuneFile(const std::filesystem::path& file);

/// The same on text already read (tests).
std::vector<SourcePoem> ParseFortuneText(std::string_view text);

}  // namespace content
