/*
 * Builds four-choice poem questions from the game's own table files. The constructor loads the
 * tables and precomputes each poem's lines and the pools of lines by length; after that the const
 * methods only read them. Deal draws levels and MakeQuestion turns each into a question. A line
 * travels as one number, its sign: poem id times 1000 plus line index. Randomness comes from the
 * caller's generator.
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
    // Unreadable and undecodable files both end as a runtime_error that names the file.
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

// size must not be 0, as size - 1 would wrap; callers check for an empty list first.
int Pick(std::mt19937& rng, size_t size) {
    return static_cast<int>(std::uniform_int_distribution<size_t>(0, size - 1)(rng));
}

/// Draws the entries of a list one at a time without repeats, as a shuffle stopped early would (the
/// same draws from the same generator), without copying the list: only the few places a draw moved
/// are remembered.
class Draw {
public:
    // Keeps a reference, so the list must outlive the draw and stay unchanged.
    explicit Draw(const std::vector<int>& list) : list_(list) {}

    // Swaps the picked entry with the first untaken one. From {10, 20, 30}, picking place 2
    // returns 30 and puts 10 there; picking place 2 again returns 10 and puts 20 there, which
    // comes last.
    bool Next(std::mt19937& rng, int& out) {
        if (taken_ >= list_.size()) return false;
        size_t k = taken_++;
        size_t j = k + static_cast<size_t>(Pick(rng, list_.size() - k));
        out = At(j);
        if (j != k) Move(j, At(k));
        return true;
    }

private:
    int At(size_t i) const {
        for (const auto& [place, value] : moved_)
            if (place == i) return value;
        return list_[i];
    }
    void Move(size_t i, int value) {
        for (auto& [place, v] : moved_)
            if (place == i) {
                v = value;
                return;
            }
        moved_.emplace_back(i, value);
    }

    const std::vector<int>& list_;
    size_t taken_ = 0;
    std::vector<std::pair<size_t, int>> moved_;
};

}  // namespace

MatchQuestions::MatchQuestions(const std::filesystem::path& contentDir)
    : poems_(Load<PoemConfigTable>(contentDir, "PoemConfig")),
      levels_(Load<LevelConfigTable>(contentDir, "LevelConfig")),
      names_(Load<NickNameConfigTable>(contentDir, "NickNameConfig")) {
    // Sorted and without duplicates, so Deal can't draw a level twice and its draws don't depend
    // on the table's row order.
    levelIds_ = levels_->LevelIdList;
    std::sort(levelIds_.begin(), levelIds_.end());
    levelIds_.erase(std::unique(levelIds_.begin(), levelIds_.end()), levelIds_.end());
    // Cut once here, because every question looks up lines of several poems.
    for (const auto& poem : poems_->GetAllPoem())
        if (poem) lines_[poem->id] = PoemWrapper(poem).singleLineList;
    const auto& byLength = poems_->lengthOfIdAndLineIndexDict;
    for (const auto& [length, signs] : byLength) {
        auto& near = nearLength_[length];
        // The pool starts with the lines of the length itself, then gains those of neighbouring
        // lengths that occur.
        near = signs;
        for (int n : PoemData::NeighbourLengths(length))
            if (auto it = byLength.find(n); it != byLength.end())
                near.insert(near.end(), it->second.begin(), it->second.end());
    }
}

MatchQuestions::~MatchQuestions() = default;

const std::vector<std::string>* MatchQuestions::LinesOf(int poemId) const {
    auto it = lines_.find(poemId);
    return it == lines_.end() ? nullptr : &it->second;
}

// Returns false, leaving out untouched, when the level or poem is unknown, no line has two
// characters, or too few distractors exist.
bool MatchQuestions::MakeQuestion(int levelId, std::mt19937& rng, PoemLineRecord& out) const {
    auto level = levels_->Get(levelId);
    if (!level) return false;
    const auto* lines = LinesOf(level->poemId);
    if (!lines) return false;
    std::vector<int> hideable;
    for (size_t i = 0; i < lines->size() && i < 1000; ++i)
        if (PoemWrapper::Utf16Length((*lines)[i]) >= 2) hideable.push_back(static_cast<int>(i));
    if (hideable.empty()) return false;
    int lineIndex = hideable[Pick(rng, hideable.size())];
    const std::string& text = (*lines)[lineIndex];
    int length = PoemWrapper::Utf16Length(text);
    int answer = level->poemId * 1000 + lineIndex;

    // One distractor of the same length, the others of the same or a neighbouring length.
    std::vector<int> signs{answer};
    // until counts the answer as well, so 2 asks for one distractor and 4 for three in total. If
    // the first pool gives none, the second can supply all three.
    auto take = [&](const std::unordered_map<int, std::vector<int>>& pools, size_t until) {
        auto pool = pools.find(length);
        if (pool == pools.end()) return;
        Draw draw(pool->second);
        int sign = 0;
        while (signs.size() < until && draw.Next(rng, sign)) {
            // Distinct signs with distinct texts, so a question never shows its answer twice.
            if (std::find(signs.begin(), signs.end(), sign) != signs.end()) continue;
            const auto* other = LinesOf(sign / 1000);
            if (!other) continue;
            size_t idx = static_cast<size_t>(sign % 1000);
            if (idx >= other->size() || (*other)[idx] == text) continue;
            signs.push_back(sign);
        }
    };
    take(poems_->lengthOfIdAndLineIndexDict, 2);
    take(nearLength_, 4);
    if (signs.size() < 4) return false;
    // Mixes the answer in among the choices; the record still names it separately.
    std::shuffle(signs.begin(), signs.end(), rng);
    out = PoemLineRecord{levelId, level->poemId, answer, signs[0], signs[1], signs[2], signs[3]};
    return true;
}

// Levels that yield no question are skipped, so the result may be shorter than count.
std::vector<PoemLineRecord> MatchQuestions::Deal(int count, std::mt19937& rng) const {
    std::vector<PoemLineRecord> out;
    // Levels drawn one at a time without repeats until enough questions are made.
    Draw draw(levelIds_);
    int levelId = 0;
    while (static_cast<int>(out.size()) < count && draw.Next(rng, levelId)) {
        PoemLineRecord record;
        if (MakeQuestion(levelId, rng, record)) out.push_back(record);
    }
    return out;
}

int MatchQuestions::TimeOf(int levelId) const {
    auto level = levels_->Get(levelId);
    // Unknown levels and times of zero or less fall back to 10.
    return level && level->time > 0 ? level->time : 10;
}

std::string MatchQuestions::RobotName(std::mt19937& rng) const {
    const auto& list = names_->zhDataList.empty() ? names_->enDataList : names_->zhDataList;
    // Rows may be null or nameless, so a few draws are tried before the fixed name is used.
    for (int tries = 0; tries < 8 && !list.empty(); ++tries) {
        const auto& row = list[Pick(rng, list.size())];
        if (row && row->name && !row->name->empty()) return *row->name;
    }
    return "棋友";
}

}  // namespace poemserver
