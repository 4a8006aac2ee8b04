/*
 * Loads three tables once and then deals multiple-choice questions from them without changing its
 * own state. The tables are filled during construction, so a file that cannot be read stops the
 * object from being made. Deal draws levels from a list of ids and asks MakeQuestion for each one
 * drawn; that picks a line of the level's poem and looks for three other lines to stand beside it.
 * The random generator belongs to the caller and moves on with the draws, so changing their order
 * changes what a given seed yields.
 */
#include "server/MatchQuestions.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "data/config/LevelConfigTable.h"
#include "data/config/NickNameConfigTable.h"
#include "data/config/PoemConfigTable.h"
#include "data/model/PoemData.h"
#include "data/model/PoemWrapper.h"

namespace poemserver {
namespace {

/// A table filled straight from its file's bytes, outside any scene.
template <class Table>
struct Loaded : Table {
    void Fill(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("match server: cannot read " + file.string());
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            this->OnDataLoaded(ConfigBuffer(bytes.data(), bytes.size()));
        } catch (const std::exception& e) {
            throw std::runtime_error("match server: " + file.string() + " is damaged: " + e.what());
        }
    }
};

template <class Table>
std::unique_ptr<Table> Load(const std::filesystem::path& dir, const char* name) {
    auto table = std::make_unique<Loaded<Table>>();
    table->Fill(dir / "ConfigBytes" / (std::string(name) + ".bytes"));
    return table;
}

// The size must be above zero: size - 1 would wrap round to the largest size_t, so callers rule
// out empty lists first.
int Pick(std::mt19937& rng, size_t size) {
    return static_cast<int>(std::uniform_int_distribution<size_t>(0, size - 1)(rng));
}

}  // namespace

MatchQuestions::MatchQuestions(const std::filesystem::path& contentDir)
    : poems_(Load<PoemConfigTable>(contentDir, "PoemConfig")),
      levels_(Load<LevelConfigTable>(contentDir, "LevelConfig")),
      names_(Load<NickNameConfigTable>(contentDir, "NickNameConfig")) {
    // Sorting makes the draws for a seed independent of the table's row order, and it puts
    // repeated ids side by side, which std::unique needs to remove them.
    levelIds_ = levels_->LevelIdList;
    std::sort(levelIds_.begin(), levelIds_.end());
    levelIds_.erase(std::unique(levelIds_.begin(), levelIds_.end()), levelIds_.end());
}

MatchQuestions::~MatchQuestions() = default;

bool MatchQuestions::MakeQuestion(int levelId, std::mt19937& rng, PoemLineRecord& out) const {
    auto level = levels_->Get(levelId);
    if (!level) return false;
    auto poem = poems_->Get(level->poemId);
    if (!poem) return false;
    PoemWrapper wrapper(poem);
    std::vector<int> hideable;
    // A line is named by poem id * 1000 + line index, so an index of 1000 or more would run into
    // the next poem's numbers.
    for (size_t i = 0; i < wrapper.singleLineList.size() && i < 1000; ++i)
        if (PoemWrapper::Utf16Length(wrapper.singleLineList[i]) >= 2) hideable.push_back(static_cast<int>(i));
    if (hideable.empty()) return false;
    int lineIndex = hideable[Pick(rng, hideable.size())];
    int length = PoemWrapper::Utf16Length(wrapper.singleLineList[lineIndex]);
    int answer = poem->id * 1000 + lineIndex;

    // One distractor of the same length, the others of the same or a neighbouring length.
    std::vector<int> signs{answer};
    // The target size counts the answer, which is already in signs. Running out of candidates is
    // not an error here; the size check after both calls decides.
    auto take = [&](const std::vector<int>& lengths, size_t until) {
        std::vector<int> pool;
        for (int len : lengths) {
            auto it = poems_->lengthOfIdAndLineIndexDict.find(len);
            if (it != poems_->lengthOfIdAndLineIndexDict.end())
                pool.insert(pool.end(), it->second.begin(), it->second.end());
        }
        // Drawn one at a time (a shuffle stopped early): the pool is every line of the length.
        for (size_t k = 0; k < pool.size() && signs.size() < until; ++k) {
            std::swap(pool[k], pool[k + Pick(rng, pool.size() - k)]);
            int sign = pool[k];
            // Distinct signs with distinct texts, so a question never shows its answer twice.
            bool clash = std::find(signs.begin(), signs.end(), sign) != signs.end();
            if (!clash) {
                auto text = wrapper.singleLineList[lineIndex];
                auto other = poems_->Get(sign / 1000);
                if (!other) continue;
                PoemWrapper ow(other);
                size_t idx = static_cast<size_t>(sign % 1000);
                if (idx >= ow.singleLineList.size() || ow.singleLineList[idx] == text) continue;
                signs.push_back(sign);
            }
        }
    };
    take({length}, 2);
    std::vector<int> wider{length};
    for (int n : PoemData::NeighbourLengths(length)) wider.push_back(n);
    // Fills up to four whatever the first call found, so a missing same-length distractor is made
    // up for by a neighbouring length.
    take(wider, 4);
    if (signs.size() < 4) return false;
    std::shuffle(signs.begin(), signs.end(), rng);
    out = PoemLineRecord{levelId, poem->id, answer, signs[0], signs[1], signs[2], signs[3]};
    return true;
}

std::vector<PoemLineRecord> MatchQuestions::Deal(int count, std::mt19937& rng) const {
    std::vector<int> ids = levelIds_;
    std::vector<PoemLineRecord> out;
    // Levels drawn one at a time without repeats (a shuffle stopped once enough questions are made).
    for (size_t k = 0; k < ids.size() && static_cast<int>(out.size()) < count; ++k) {
        std::swap(ids[k], ids[k + Pick(rng, ids.size() - k)]);
        PoemLineRecord record;
        // A level that yields no question is passed over and not drawn again, so the result can be
        // shorter than count.
        if (MakeQuestion(ids[k], rng, record)) out.push_back(record);
    }
    return out;
}

int MatchQuestions::TimeOf(int levelId) const {
    auto level = levels_->Get(levelId);
    return level && level->time > 0 ? level->time : 10;
}

std::string MatchQuestions::RobotName(std::mt19937& rng) const {
    const auto& list = names_->zhDataList.empty() ? names_->enDataList : names_->zhDataList;
    // Eight draws at most, so a table full of blank names ends in the fixed name and not in an
    // endless loop.
    for (int tries = 0; tries < 8 && !list.empty(); ++tries) {
        const auto& row = list[Pick(rng, list.size())];
        if (row && row->name && !row->name->empty()) return *row->name;
    }
    return "棋友";
}

}  // namespace poemserver
