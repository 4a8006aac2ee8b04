/*
 * Turns a text history of draws into a ranking of numbers for each position. Start loads the text,
 * Parse makes records of its lines, and LotteryProbability counts and ranks them in its
 * constructor, so that GetResultText only formats. If the resource is missing the text stays
 * empty, and the table still lists the whole number range with zero counts.
 */
#include "devtools/tools/DataCleaner.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace {

// Strips spaces, tabs and carriage returns without copying, so the result is valid only as long as
// the caller's text. Dropping '\r' lets lines that end in CR LF parse.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

int DataCleaner::Lottery::At(int position) const {
    // There is no range check: `position` must be 0 to 6.
    const int all[7] = {num1, num2, num3, num4, num5, num6, num7};
    return all[position];
}

std::vector<DataCleaner::Lottery> DataCleaner::Parse(const std::string& text) {
    std::vector<Lottery> out;
    size_t start = 0;
    int lineNo = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        ++lineNo;
        // After the last line `start` becomes size + 1, which ends the loop. A text ending in a
        // newline gives one more, empty line, which is skipped.
        start = end == std::string::npos ? text.size() + 1 : end + 1;
        if (line.empty()) continue;
        std::vector<std::string_view> fields;
        size_t f = 0;
        for (;;) {
            size_t sp = line.find(' ', f);
            // Two spaces in a row yield an empty field and so shift the later columns: "7  8"
            // splits into "7", "" and "8".
            fields.push_back(line.substr(f, sp == std::string_view::npos ? std::string_view::npos : sp - f));
            if (sp == std::string_view::npos) break;
            f = sp + 1;
        }
        int nums[7];
        // The first three fields are ignored and the numbers sit at indexes 3 to 9, hence at least
        // ten fields; further ones are ignored too.
        bool ok = fields.size() >= 10;
        for (int i = 0; ok && i < 7; ++i) {
            auto v = Trim(fields[3 + i]);
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), nums[i]);
            // The whole field must be used up: from_chars would read 12 from "12a", but the
            // leftover letter rejects the line.
            ok = ec == std::errc() && p == v.data() + v.size() && !v.empty();
        }
        if (!ok) {
            eng::Log::Warning("Draw history line {0} is not a draw; skipped", lineNo);
            continue;
        }
        out.emplace_back(nums[0], nums[1], nums[2], nums[3], nums[4], nums[5], nums[6]);
    }
    return out;
}

DataCleaner::LotteryProbability::LotteryProbability(const std::vector<Lottery>& dataList, int count)
    : count(count) {
    for (int p = 0; p < maxCol; ++p) calcDataDict[p];
    for (int i = 0; i < count && i < static_cast<int>(dataList.size()); ++i)
        for (int p = 0; p < maxCol; ++p) AddNum(p, dataList[i].At(p));
    for (int p = 0; p < maxCol; ++p) {
        auto& list = result[p];
        // Numbers that were never drawn get an entry too, so each list has 33 entries and
        // GetResultText can index it by rank.
        for (int n = minNum; n <= maxNum; ++n) {
            auto it = calcDataDict[p].find(n);
            int c = it == calcDataDict[p].end() ? 0 : it->second;
            // Three hits in 12 draws give 25 percent. A zero count skips the division, which also
            // covers an empty history, where `count` is 0.
            list.push_back(
                {n, c, c == 0 ? 0.0f : static_cast<float>(c) * 100.0f / static_cast<float>(count)});
        }
        // Ties keep ascending numbers.
        std::stable_sort(list.begin(), list.end(),
                         [](const NumData& a, const NumData& b) { return a.showCount > b.showCount; });
    }
}

void DataCleaner::LotteryProbability::AddNum(int slotId, int num) {
    ++calcDataDict[slotId][num];
}

std::string DataCleaner::LotteryProbability::GetResultText() const {
    std::string out;
    // A row is a rank, not a number: its seven cells usually show different numbers, each the next
    // most frequent at its own position.
    for (int rank = 0; rank <= maxNum - minNum; ++rank) {
        for (int p = 0; p < maxCol; ++p) {
            const NumData& d = result.at(p)[static_cast<size_t>(rank)];
            if (p) out += "  ";
            out += fmt::format("{:02}/{}/{:.2f}%", d.num, d.showCount, d.percent);
        }
        out += '\n';
    }
    return out;
}

void DataCleaner::Start() {
    std::string text;
    if (!ta.empty()) {
        if (auto t = eng::Assets::LoadTextNow(ta))
            text = std::move(*t);
        else
            eng::Log::Error("Draw history {0} not found", ta);
    }
    lotteries = Parse(text);
    LotteryProbability probability(lotteries, static_cast<int>(lotteries.size()));
    if (auto* label = mText.Get()) label->text = probability.GetResultText();
}
