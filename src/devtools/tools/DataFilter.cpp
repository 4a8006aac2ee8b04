/*
 * Builds one CSV line per poem, sorts the lines by a key of difficulty and length, and appends
 * them to the output file. FilterData awaits the configuration tables first, because the poem list
 * is read from them. Failure to open or write the file is thrown.
 */
#include "devtools/tools/DataFilter.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "data/config/GameConfigTables.h"
#include "data/config/PoemConfigTable.h"
#include "data/model/PoemWrapper.h"
#include "devtools/DevToolSettings.h"
#include "engine/core/Log.h"

void DataFilter::Start() {
    std::string a = "haha";
    eng::Log::Info("{0}  {1}", a, a + "ccc");
}

eng::Task<void> DataFilter::FilterData() {
    co_await GameConfigTables::InitTables();
    auto poems = PoemConfigTable::Inst()->GetAllPoem();
    auto path = DevToolSettings::Load().OutputDir() / kOutputFile;
    // Append mode keeps what is there, so a second export adds a second full set of lines. Opening
    // before the loop makes a bad path fail before the poems are processed.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (!out) throw std::runtime_error("cannot open " + path.string() + " for appending");

    std::vector<FilterPoem> records;
    records.reserve(poems.size());
    for (size_t n = 0; n < poems.size(); ++n) {
        const auto& poem = poems[n];
        PoemWrapper wrapper(poem);
        auto lengths = wrapper.GetSingleLineLengthArray();
        std::string joined;
        int lengthScore = 0;
        for (size_t i = 0; i < lengths.size(); ++i) {
            // Lengths 5, 5 and 7 give "5|5|7" and a score of 17.
            joined += (i ? "|" : "") + std::to_string(lengths[i]);
            lengthScore += lengths[i];
        }
        // The first column is the poem's place in the table, fixed before sorting, so it need not
        // ascend in the file.
        std::string line = std::to_string(n + 1) + "," + std::to_string(poem->mainDifficulty) + "," +
                           std::to_string(poem->sideDifficulty) + "," + poem->title.value_or("") + "," +
                           poem->author.value_or("") + "," + poem->content.value_or("") + "," + joined;
        records.push_back({poem, lengthScore, std::move(line)});
    }
    auto key = [](const FilterPoem& r) {
        // Difficulties 2 and 3 with a score of 20 give 2320. The parts are weights, not strict
        // levels: 100 units of length count as much as one step of side difficulty.
        return r.poem->mainDifficulty * 1000 + r.poem->sideDifficulty * 100 + r.lengthScore;
    };
    std::stable_sort(records.begin(), records.end(),
                     [&](const FilterPoem& a, const FilterPoem& b) { return key(a) < key(b); });
    for (const auto& r : records) out << r.writeContent << '\n';
    // Closing flushes the buffer, so the test after it also catches errors that show up only then.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
    eng::Log::Info("Data Filter Done!");
}
