// libFuzzer target: every input is offered, as a whole file, to each of the nine configuration tables
// and, as text (its first 4 KiB), to the poem cut. Loading must end in rows or a clean failure, never a crash
// or a read outside the buffer.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/config/ConfigLanguage.h"
#include "data/config/GameModeConfigTable.h"
#include "data/config/ItemConfigTable.h"
#include "data/config/LanguageConfigTable.h"
#include "data/config/LevelConfigTable.h"
#include "data/config/MoreGameConfigTable.h"
#include "data/config/NickNameConfigTable.h"
#include "data/config/PoemConfigTable.h"
#include "data/config/StoreConfigTable.h"
#include "data/config/TitleConfigTable.h"
#include "data/model/PoemWrapper.h"
#include "engine/core/Log.h"

namespace {

constexpr size_t kMaxCuts = 16;
constexpr size_t kMaxPoemBytes = 4096;

// Opens a table's file reader to the fuzzer.
template <class Table>
struct Open : Table {
    using Table::OnDataLoaded;
};

template <class Table, class Probe>
void Feed(const std::vector<uint8_t>& bytes, Probe probe) {
    auto table = std::make_shared<Open<Table>>();
    try {
        table->OnDataLoaded(ConfigBuffer(bytes.data(), bytes.size()));
    } catch (const std::exception&) {
        // A clean failure is a fine outcome; the lookups below must still hold.
    }
    probe(*table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        eng::Log::SetEnabled(false);
        ConfigLanguage::SetOverride("zh");
        return true;
    }();
    (void)ready;
    std::vector<uint8_t> bytes(data, data + size);  // heap copy: aligned like a loaded asset

    Feed<GameModeConfigTable>(bytes, [](auto& t) { (void)t.Get(1001); });
    Feed<ItemConfigTable>(bytes, [](auto& t) { (void)t.GetIcon(1002); });
    Feed<LanguageConfigTable>(bytes, [](auto& t) { (void)t.GetLanguage(10002); });
    Feed<PoemConfigTable>(bytes, [](auto& t) {
        // The first rows stand for the rest: cutting each of a whole table's poems made every input slow.
        size_t cuts = 0;
        for (const auto& poem : t.GetAllPoem()) {
            if (++cuts > kMaxCuts) break;
            PoemWrapper cut(poem);
            (void)cut.GetSingleLineLengthArray();
        }
    });
    Feed<LevelConfigTable>(bytes, [](auto& t) { (void)t.MaxLevelId(); });
    Feed<TitleConfigTable>(bytes, [](auto& t) {
        std::string next;
        int score = 0;
        for (int s : {-1, 0, 100, 1 << 30}) (void)t.GetTitleAndNext(s, next, score);
    });
    Feed<StoreConfigTable>(bytes, [](auto& t) { (void)t.fortuneStoreItemList.size(); });
    Feed<MoreGameConfigTable>(bytes, [](auto& t) { (void)t.GetMoreGames(); });
    Feed<NickNameConfigTable>(bytes, [](auto& t) {
        (void)t.GetRandomName("zh");
        (void)t.GetRandomName("en");
    });

    // As a poem's text, only as long as a poem can be: a whole table file as one poem costs most of a run.
    auto poem = std::make_shared<Poem>();
    poem->content = std::string(reinterpret_cast<const char*>(data), std::min(size, kMaxPoemBytes));
    PoemWrapper cut(poem);
    (void)cut.GetSingleLineLengthArray();
    return 0;
}
