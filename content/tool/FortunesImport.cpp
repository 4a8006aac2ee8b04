/*
 * Turns the text of a fortune file into poems. ParseFortuneText strips the colour codes, cuts the
 * text into lines and gathers them into records, which ParseRecord splits into title, author and
 * body. A record that does not fit the layout is skipped without an error, so a wrong file shows
 * up as an empty result, which the caller has to check. The lines are views into the stripped
 * text, so that string must outlive the records.
 */
#include "FortunesImport.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace content {
namespace {

// Drops ESC [ ... m colour sequences.
std::string StripColours(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            size_t j = i + 2;
            while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == ';'))
                ++j;
            // Skips just the complete sequences; anything else after ESC is copied as it stands.
            // In ESC "[1;32m" the scan stops at the "m" at index 6, and the loop's own increment
            // then moves past it.
            if (j < text.size() && text[j] == 'm') {
                i = j;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Trims ASCII white space and ideographic spaces.
std::string_view Trim(std::string_view s) {
    // Returns how many bytes to cut from one end: 1 for an ASCII blank, 3 for U+3000, which takes
    // three bytes in UTF-8, and 0 when there is nothing left to trim, which ends the loops below.
    auto white = [](std::string_view t, bool front) -> size_t {
        if (t.empty()) return 0;
        if (front) {
            if (t.front() == ' ' || t.front() == '\t' || t.front() == '\r') return 1;
            if (t.starts_with("\u3000")) return 3;
        } else {
            if (t.back() == ' ' || t.back() == '\t' || t.back() == '\r') return 1;
            if (t.ends_with("\u3000")) return 3;
        }
        return 0;
    };
    while (size_t n = white(s, true)) s.remove_prefix(n);
    while (size_t n = white(s, false)) s.remove_suffix(n);
    return s;
}

// Removes the first prefix that matches and trims again. Without a match the trimmed line comes
// back whole, so lines with and without a label go through the same path.
std::string DropPrefix(std::string_view s, std::initializer_list<std::string_view> prefixes) {
    s = Trim(s);
    for (auto p : prefixes)
        if (s.starts_with(p)) return std::string(Trim(s.substr(p.size())));
    return std::string(s);
}

// Removes every （...） group (the life dates after an author's name).
std::string DropParenthesised(std::string_view s) {
    std::string out;
    while (true) {
        size_t open = s.find("（");
        if (open == std::string_view::npos) break;
        size_t close = s.find("）", open);
        // An opening bracket without a closing one ends the loop, and the rest of the text is kept
        // as written.
        if (close == std::string_view::npos) break;
        out.append(s.substr(0, open));
        s.remove_prefix(close + std::string_view("）").size());
    }
    out.append(s);
    return std::string(Trim(out));
}

// "其一", "其二" ... alone on a line.
bool IsPartHeading(std::string_view line) {
    line = Trim(line);
    // "其" is three bytes long, so a size of 3 or less means that no numeral follows.
    if (!line.starts_with("其") || line.size() <= 3) return false;
    static const std::string_view kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    std::string_view rest = line.substr(3);
    // Eats one numeral at a time, so "其十二" passes as 十 and 二, while a verse such as "其一人" fails at
    // 人 and stays in the text.
    while (!rest.empty()) {
        bool found = false;
        for (auto n : kNumerals)
            if (rest.starts_with(n)) {
                rest.remove_prefix(n.size());
                found = true;
                break;
            }
        if (!found) return false;
    }
    return true;
}

// The condition pos <= size yields a last line even when it is empty: "a\n" gives "a" and "". A
// "\r" stays on its line and is left to Trim.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        out.push_back(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    return out;
}

// Clause marks that the quiz's cut would leave inside a half-line become the marks it cuts at: a
// semicolon closes a sentence, a colon or an enumeration comma separates half-lines.
std::string NormaliseMarks(std::string text) {
    static const std::pair<std::string_view, std::string_view> kMarks[] = {
        {"；", "。"}, {"：", "，"}, {"、", "，"}};
    for (auto [from, to] : kMarks) {
        size_t pos = 0;
        while ((pos = text.find(from, pos)) != std::string::npos) {
            text.replace(pos, from.size(), to);
            pos += to.size();
        }
    }
    return text;
}

// Blank lines vanish and line breaks go between kept lines, so a body of blanks gives an empty
// string, which ParseRecord uses to skip the part.
std::string JoinBody(const std::vector<std::string_view>& lines) {
    std::string out;
    for (auto line : lines) {
        auto t = Trim(line);
        if (t.empty()) continue;
        if (!out.empty()) out.push_back('\n');
        out.append(t);
    }
    return NormaliseMarks(std::move(out));
}

void ParseRecord(const std::vector<std::string_view>& record, std::vector<SourcePoem>& out) {
    size_t i = 0;
    while (i < record.size() && Trim(record[i]).empty()) ++i;
    // Title and author must be on two adjacent lines; with a blank line between them authorLine is
    // empty and the record is dropped below.
    if (i + 1 >= record.size()) return;
    std::string titleLine = DropPrefix(record[i], {"题目:", "题目："});
    std::string authorLine = DropPrefix(record[i + 1], {"作者:", "作者："});
    if (!titleLine.starts_with("《") || authorLine.empty()) return;
    size_t close = titleLine.rfind("》");
    if (close == std::string::npos) return;
    // "《" takes three bytes. In "《春晓》" the closing mark is at byte 9, so six bytes from offset 3
    // give "春晓". Searching from the right keeps inner title marks.
    std::string title = titleLine.substr(3, close - 3);
    std::string author = DropParenthesised(authorLine);

    std::vector<std::string_view> body(record.begin() + static_cast<long>(i) + 2, record.end());
    // A prose preface ("并序") runs up to the first blank line; the quiz asks the poem only.
    constexpr std::string_view kPreface = "・并序";
    if (auto at = title.find(kPreface); at != std::string::npos) {
        title.erase(at, kPreface.size());
        size_t first = 0;
        while (first < body.size() && Trim(body[first]).empty()) ++first;
        size_t blank = first;
        while (blank < body.size() && !Trim(body[blank]).empty()) ++blank;
        // Without a blank line after the preface there is no telling where it ends, so the body
        // stays whole.
        if (blank < body.size()) body.erase(body.begin(), body.begin() + static_cast<long>(blank));
    }

    // Split numbered parts.
    std::vector<std::pair<std::string, std::vector<std::string_view>>> parts;
    for (auto line : body) {
        if (IsPartHeading(line)) {
            parts.emplace_back(std::string(Trim(line)), std::vector<std::string_view>{});
        } else {
            // Lines before the first heading form a part without a heading, which takes the plain
            // title. If they are all blank, the part is dropped later as empty.
            if (parts.empty()) parts.emplace_back(std::string(), std::vector<std::string_view>{});
            parts.back().second.push_back(line);
        }
    }
    for (auto& [heading, lines] : parts) {
        SourcePoem poem;
        poem.title = heading.empty() ? title : title + "・" + heading;
        poem.author = author;
        poem.content = JoinBody(lines);
        if (!poem.content.empty()) out.push_back(std::move(poem));
    }
}

}  // namespace

std::vector<SourcePoem> ParseFortuneText(std::string_view raw) {
    std::string text = StripColours(raw);
    std::vector<SourcePoem> poems;
    std::vector<std::string_view> record;
    for (auto line : Lines(text)) {
        if (Trim(line) == "%") {
            ParseRecord(record, poems);
            record.clear();
        } else {
            record.push_back(line);
        }
    }
    // The last record needs no closing "%". If there was one, what remains is empty or blank and
    // adds nothing.
    ParseRecord(record, poems);
    return poems;
}

std::vector<SourcePoem> ImportFortuneFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseFortuneText(ss.str());
}

}  // namespace content
