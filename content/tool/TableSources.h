#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PoemContent.h"

namespace content {

using Bytes = std::vector<uint8_t>;

/// A problem in a source file, with the file and row it is in.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads a JSON source file; throws SourceError naming the file and the parse position.
nlohmann::json ReadJson(const std::filesystem::path& file);

/// The table files built from the JSON rows of one table (schema field names as keys). Unknown keys,
/// wrong types and rows without an ID are SourceErrors; "where" names the source in messages.
Bytes BuildTable(const std::string& table, const nlohmann::json& rows, const std::string& where);

/// The poem and level files.
Bytes BuildPoemTable(const std::vector<BuiltPoem>& poems);
Bytes BuildLevelTable(const std::vector<BuiltLevel>& levels);

/// The names of the seven tables that come from JSON sources.
const std::vector<std::string>& JsonTables();

/// Checks what the game relies on across the tables (required ids, texts, references); returns the
/// problems found (empty when the content is sound).
std::vector<std::string> CheckContent(const std::map<std::string, nlohmann::json>& tables,
                                      const std::vector<BuiltPoem>& poems,
                                      const std::vector<BuiltLevel>& levels);

/// The language ids the game's code and screens use.
const std::vector<int>& RequiredLanguageIds();

}  // namespace content
