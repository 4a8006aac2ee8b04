// The content tool: turns the editable table sources and the poem collection into the nine
// configuration files the game loads ("ConfigBytes/<Name>.bytes").
//
//   poem_content import-fortunes --out PoemSource.json FORTUNE_FILE...
//   poem_content build --tables DIR --poems PoemSource.json --out DIR [--report LevelPlan.json]
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FortunesImport.h"
#include "PoemContent.h"
#include "TableSources.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Writes a file through a temporary name, so a failed build never leaves half a file behind.
void WriteFile(const fs::path& path, const void* data, size_t size) {
    fs::create_directories(path.parent_path());
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // The inner block closes the stream before the rename. A throw in here skips the rename,
        // so a file already at the target path keeps its old content.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}
void WriteText(const fs::path& path, const std::string& text) {
    WriteFile(path, text.data(), text.size());
}

// One row per line: readable and diff-friendly.
std::string RowsText(const json& rows) {
    std::string out = "[\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        out += "  " + rows[i].dump(-1, ' ', false, json::error_handler_t::strict);
        // The last row gets no comma, since JSON forbids a trailing one. An empty array comes out
        // as "[", a line break and "]".
        out += i + 1 < rows.size() ? ",\n" : "\n";
    }
    return out + "]\n";
}

// Collects the poems of all inputs in argument order and writes them once at the end, so an
// unreadable or poemless input stops the run before the output is touched.
int ImportFortunes(const std::vector<std::string>& args) {
    fs::path out;
    std::vector<fs::path> inputs;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size())
            out = args[++i];
        else
            inputs.emplace_back(args[i]);
    }
    if (out.empty() || inputs.empty())
        throw content::SourceError("import-fortunes needs --out FILE and input files");
    json rows = json::array();
    for (const auto& in : inputs) {
        auto poems = content::ImportFortuneFile(in);
        if (poems.empty()) throw content::SourceError(in.string() + ": no poems found");
        // Build reads back the first three keys under the same names, so rename them in both
        // places. It does not read Source, which just records the file a poem came from.
        for (const auto& p : poems)
            rows.push_back({{"PoemName", p.title},
                            {"PoemAuthor", p.author},
                            {"PoemContent", p.content},
                            {"Source", in.filename().string()}});
        std::printf("poem_content: %zu poems from %s\n", poems.size(), in.string().c_str());
    }
    WriteText(out, RowsText(rows));
    return 0;
}

// Works in three stages: read and build in memory, check, then write. Nothing reaches the output
// folder until the checks have passed.
int Build(const std::vector<std::string>& args) {
    fs::path tablesDir, poemsFile, outDir, report;
    // Options come as name and value pairs, hence the step of two. The bound i + 1 keeps the read
    // of the value inside the vector.
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--tables")
            tablesDir = args[i + 1];
        else if (args[i] == "--poems")
            poemsFile = args[i + 1];
        else if (args[i] == "--out")
            outDir = args[i + 1];
        else if (args[i] == "--report")
            report = args[i + 1];
        else
            throw content::SourceError("unknown option " + args[i]);
    }
    if (tablesDir.empty() || poemsFile.empty() || outDir.empty())
        throw content::SourceError("build needs --tables DIR --poems FILE --out DIR");

    // The parsed JSON is kept beside the built bytes because CheckContent compares rows across
    // tables and works on the JSON.
    std::map<std::string, json> sources;
    std::map<std::string, content::Bytes> files;
    for (const auto& name : content::JsonTables()) {
        fs::path src = tablesDir / (name + ".json");
        sources[name] = content::ReadJson(src);
        // Building also checks field names and types, so a malformed row throws here, before
        // CheckContent reads the same rows.
        files[name] = content::BuildTable(name, sources[name], src.string());
    }

    json poemRows = content::ReadJson(poemsFile);
    if (!poemRows.is_array()) throw content::SourceError(poemsFile.string() + ": must hold a JSON array");
    std::vector<content::SourcePoem> poemSources;
    for (size_t i = 0; i < poemRows.size(); ++i) {
        const auto& r = poemRows[i];
        // Fetches one mandatory text of the row. An empty string passes; a missing key or another
        // type throws, with the row counted from 1 to match what an editor sees.
        auto text = [&](const char* key) {
            if (!r.contains(key) || !r[key].is_string())
                throw content::SourceError(
                    fmt::format("{} row {}: \"{}\" must be a text", poemsFile.string(), i + 1, key));
            return r[key].get<std::string>();
        };
        poemSources.push_back({text("PoemName"), text("PoemAuthor"), text("PoemContent")});
    }
    content::PoemStats stats;
    // The order matters: the levels are sorted by the difficulty figures that SelectPoems fills
    // in.
    auto poems = content::SelectPoems(poemSources, &stats);
    auto levels = content::PlanLevels(poems);

    auto problems = content::CheckContent(sources, poems, levels);
    // All problems are printed in one go, so an editor can correct several before the next build.
    if (!problems.empty()) {
        for (const auto& p : problems) std::fprintf(stderr, "poem_content: %s\n", p.c_str());
        return 1;
    }
    files["PoemConfig"] = content::BuildPoemTable(poems);
    files["LevelConfig"] = content::BuildLevelTable(levels);
    // Seven JSON tables plus the poem and level tables make the nine files, written in name order
    // because the map is sorted.
    for (const auto& [name, bytes] : files) WriteFile(outDir / (name + ".bytes"), bytes.data(), bytes.size());

    if (!report.empty()) {
        json rows = json::array();
        for (const auto& l : levels) {
            // SelectPoems numbers the poems 1..N by position, so poem 1 sits at index 0. Any
            // change to that numbering breaks this lookup.
            const auto& p = poems[static_cast<size_t>(l.poemId - 1)];
            rows.push_back({{"ID", l.levelId},
                            {"PoemId", l.poemId},
                            {"Time", l.time},
                            {"PoemName", p.title},
                            {"MainDifficulty", p.mainDifficulty},
                            {"SideDifficulty", p.sideDifficulty}});
        }
        WriteText(report, RowsText(rows));
    }
    std::printf(
        "poem_content: %zu poems (%d duplicates and %d without a question line dropped), %zu levels -> %s\n",
        poems.size(), stats.duplicates, stats.withoutQuestionLine, levels.size(), outDir.string().c_str());
    return 0;
}

}  // namespace

// Exit codes: 0 for success, 1 for a failed import or build, 2 for a missing or unknown command.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fprintf(stderr, "usage: poem_content import-fortunes|build ...\n");
        return 2;
    }
    std::string command = args.front();
    // The command word is removed so that the handlers see their own options from index 0.
    args.erase(args.begin());
    try {
        if (command == "import-fortunes") return ImportFortunes(args);
        if (command == "build") return Build(args);
        std::fprintf(stderr, "poem_content: unknown command %s\n", command.c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "poem_content: %s\n", e.what());
        return 1;
    }
}
