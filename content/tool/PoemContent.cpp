/*
 * Chooses the poems for the table, rates them and lines them up as levels. SelectPoems filters and
 * numbers first, then rates what is left, since rarity and length are ranked against the other
 * kept poems: adding or removing one source can shift the difficulty of the rest. PlanLevels sorts
 * by those ratings and takes the time from the character count in sideDifficulty.
 */
#include "PoemContent.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <unordered_map>

#include "data/model/PoemWrapper.h"
#include "engine/core/Utf8.h"

namespace content {
namespace {

// Covers blocks of Chinese characters. Marks such as "，" (U+FF0C) and "。" (U+3002) lie outside
// them, so they count neither as reading load nor in the frequencies.
bool IsHan(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x2FA1F) ||
           (c >= 0xF900 && c <= 0xFAFF);
}

// Percentile ranks in [0, 1] of the values (ties share the lower rank).
std::vector<double> Percentiles(const std::vector<double>& values) {
    std::vector<size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
    std::vector<double> pct(values.size(), 0.0);
    // A single value would divide by zero below, so it gets rank 0.
    if (values.size() < 2) return pct;
    for (size_t r = 0; r < order.size(); ++r) {
        size_t first = r;
        while (first > 0 && values[order[first - 1]] == values[order[r]]) --first;
        pct[order[r]] = static_cast<double>(first) / static_cast<double>(values.size() - 1);
    }
    return pct;
}

}  // namespace

std::string JoinLengths(const std::vector<int>& lengths) {
    std::string out;
    for (size_t i = 0; i < lengths.size(); ++i) {
        if (i) out.push_back('|');
        out += std::to_string(lengths[i]);
    }
    return out;
}

int LevelSeconds(int hanCharacters) {
    // A quatrain gets 15 s; every further six characters to read add a second, up to 90 s.
    int seconds = 10 + (hanCharacters + 5) / 6;
    return std::clamp(seconds, 15, 90);
}

std::vector<BuiltPoem> SelectPoems(const std::vector<SourcePoem>& sources, PoemStats* stats) {
    PoemStats local;
    // The counters are added to, not reset, so the caller passes a fresh PoemStats.
    PoemStats& st = stats ? *stats : local;
    std::vector<BuiltPoem> poems;
    std::set<std::vector<std::string>> seen;
    for (const auto& src : sources) {
        auto row = std::make_shared<Poem>();
        row->content = src.content;
        PoemWrapper cut(row);
        // The title plays no part here: the first of two poems with the same lines wins. A poem
        // rejected further down is already in the set, so its copies count as duplicates.
        if (!seen.insert(cut.singleLineList).second) {
            ++st.duplicates;
            continue;
        }
        auto lengths = cut.GetSingleLineLengthArray();
        if (std::none_of(lengths.begin(), lengths.end(), [](int n) { return n >= 2; })) {
            ++st.withoutQuestionLine;
            continue;
        }
        if (lengths.size() > 1000) {
            ++st.tooManyLines;
            continue;
        }
        BuiltPoem p;
        p.id = static_cast<int>(poems.size()) + 1;
        p.title = src.title;
        p.author = src.author;
        p.content = src.content;
        p.lengths = std::move(lengths);
        poems.push_back(std::move(p));
    }

    // Character frequencies over the whole collection: a poem of rare characters reads harder.
    std::unordered_map<char32_t, int> freq;
    long total = 0;
    std::vector<std::vector<char32_t>> han(poems.size());
    for (size_t i = 0; i < poems.size(); ++i) {
        for (char32_t c : eng::Utf8::Decode(poems[i].content)) {
            if (!IsHan(c)) continue;
            han[i].push_back(c);
            ++freq[c];
            ++total;
        }
    }
    std::vector<double> rarity(poems.size()), length(poems.size());
    for (size_t i = 0; i < poems.size(); ++i) {
        double sum = 0;
        // A character that makes up one eighth of the collection adds log2(8) = 3; rarer ones add
        // more. The count cannot be zero, as the loop above has counted this very character.
        for (char32_t c : han[i]) sum += std::log2(static_cast<double>(total) / freq[c]);
        rarity[i] = han[i].empty() ? 0 : sum / static_cast<double>(han[i].size());
        length[i] = static_cast<double>(han[i].size());
        poems[i].sideDifficulty = static_cast<int>(han[i].size());
    }
    auto rarityPct = Percentiles(rarity);
    auto lengthPct = Percentiles(length);
    for (size_t i = 0; i < poems.size(); ++i) {
        double blended = 0.6 * rarityPct[i] + 0.4 * lengthPct[i];
        // Maps 0..1 onto 1..100. Ranks of 0.5 for rarity and 1.0 for length blend to 0.7, and 69.3
        // rounds to 69, giving 70.
        poems[i].mainDifficulty = std::clamp(1 + static_cast<int>(std::lround(blended * 99.0)), 1, 100);
    }
    return poems;
}

std::vector<BuiltLevel> PlanLevels(const std::vector<BuiltPoem>& poems) {
    std::vector<const BuiltPoem*> order;
    for (const auto& p : poems) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](const BuiltPoem* a, const BuiltPoem* b) {
        if (a->mainDifficulty != b->mainDifficulty) return a->mainDifficulty < b->mainDifficulty;
        if (a->sideDifficulty != b->sideDifficulty) return a->sideDifficulty < b->sideDifficulty;
        return a->id < b->id;
    });
    std::vector<BuiltLevel> levels;
    for (const auto* p : order)
        levels.push_back({static_cast<int>(levels.size()) + 1, p->id, LevelSeconds(p->sideDifficulty)});
    return levels;
}

}  // namespace content
