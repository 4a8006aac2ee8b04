/*
 * Cuts a poem's text in two passes when the object is built. Line breaks are added after each
 * closing mark and the text is split at them into sentences; each sentence is then split at commas
 * into the single lines used for questions. The other methods only read those lists, measuring
 * lines in UTF-16 units.
 */
#include "data/model/PoemWrapper.h"

#include <cstdint>
#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Utf8.h"

namespace {

constexpr std::string_view kFullStop = "。";
constexpr std::string_view kQuestion = "？";
constexpr std::string_view kExclamation = "！";
constexpr std::string_view kComma = "，";

// Inserts a line break after every occurrence of mark.
std::string BreakAfter(std::string_view text, std::string_view mark) {
    std::string out;
    out.reserve(text.size() + 16);
    size_t pos = 0;
    while (true) {
        size_t hit = text.find(mark, pos);
        if (hit == std::string_view::npos) break;
        // The mark stays with the text before it, and the search resumes past it, so marks in a
        // row each get their own break.
        out.append(text.substr(pos, hit + mark.size() - pos));
        out.push_back('\n');
        pos = hit + mark.size();
    }
    out.append(text.substr(pos));
    return out;
}

// Splits at every occurrence of sep; empty pieces are kept.
std::vector<std::string_view> Split(std::string_view text, std::string_view sep) {
    // The pieces are views into the caller's text, which must outlive them.
    std::vector<std::string_view> parts;
    size_t pos = 0;
    while (true) {
        size_t hit = text.find(sep, pos);
        if (hit == std::string_view::npos) {
            parts.push_back(text.substr(pos));
            return parts;
        }
        parts.push_back(text.substr(pos, hit - pos));
        pos = hit + sep.size();
    }
}

std::string RemoveAll(std::string text, std::string_view mark) {
    // The position stays put after an erase, so adjacent marks are all removed.
    size_t pos = 0;
    while ((pos = text.find(mark, pos)) != std::string::npos) text.erase(pos, mark.size());
    return text;
}

}  // namespace

const std::array<std::string_view, 3> PoemWrapper::separator = {kFullStop, kQuestion, kExclamation};

PoemWrapper::PoemWrapper(std::shared_ptr<const Poem> poemRow) : poem(std::move(poemRow)) {
    std::string_view content;
    // A missing row or missing content leaves the text empty, and both lists with it.
    if (poem && poem->content) content = *poem->content;
    std::string text = BreakAfter(content, kFullStop);
    text = BreakAfter(text, kQuestion);
    text = BreakAfter(text, kExclamation);
    // "床前明月光，疑是地上霜。" becomes one line and two single lines, "床前明月光" at index 0 and "疑是地上霜" at
    // index 1.
    for (std::string_view piece : Split(text, "\n")) {
        // The break added after a final mark leaves an empty last piece, as does a mark already
        // followed by a line break.
        if (piece.empty()) continue;
        lineList.emplace_back(piece);
        for (std::string_view part : Split(piece, kComma)) {
            std::string_view trimmed = eng::Utf8::Trim(part);
            // Skipped parts take no index. Changing what is skipped would shift the later indexes,
            // and with them the signs that point at these lines.
            if (trimmed.empty()) continue;
            std::string single(trimmed);
            for (auto mark : {kComma, kFullStop, kQuestion, kExclamation})
                single = RemoveAll(std::move(single), mark);
            singleLineList.push_back(std::move(single));
        }
    }
}

std::vector<int> PoemWrapper::GetSingleLineLengthArray() const {
    std::vector<int> lengths;
    lengths.reserve(singleLineList.size());
    for (const auto& line : singleLineList) lengths.push_back(Utf16Length(line));
    return lengths;
}

int PoemWrapper::Utf16Length(std::string_view utf8) {
    int units = 0;
    size_t pos = 0;
    while (pos < utf8.size()) units += eng::Utf8::Next(utf8, pos) > 0xFFFF ? 2 : 1;
    return units;
}

bool PoemWrapper::GetRandomLine(std::string& line, int& lineIndex) const {
    const int count = static_cast<int>(singleLineList.size());
    // This scan guarantees that the redraw loop below can end; redrawing gives every line that is
    // long enough an equal chance.
    bool drawable = false;
    for (const auto& l : singleLineList) drawable |= Utf16Length(l) >= 2;
    if (!drawable) {
        eng::Log::Error("Poem {0} has no single line of two characters to hide", poem ? poem->id : 0);
        line.clear();
        lineIndex = -1;
        return false;
    }
    do {
        lineIndex = eng::Random::Range(0, count);
        line = singleLineList[lineIndex];
    } while (Utf16Length(line) < 2);
    return true;
}
