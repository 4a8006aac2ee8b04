/*
 * Shows one poem question as two texts lying over each other: mPoemText holds the poem with
 * placeholders for the hidden line, answerText the same poem with only that line coloured. The
 * SetData overloads settle the line and the choices and hand them to ShowQuestion, which fills the
 * texts and the selection group and then fits the scroll view. A press comes back through
 * OnPlayerSelected to the owning screen, and it is the screen that calls ShowAnswer. questionLine
 * and hiddenStr must stay a pair, since ShowAnswer finds the placeholders by hiddenStr.
 */
#include "screens/poem/PoemComp.h"

#include <algorithm>
#include <span>

#include "data/model/GameModels.h"
#include "data/model/PoemData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "framework/core/VeyUtils.h"

namespace {

// Text between these tags keeps its place but is not seen.
constexpr const char* kHideOpen = "<color=#00000000>";
constexpr const char* kHideClose = "</color>";

std::string Hidden(const std::string& text) {
    return kHideOpen + text + kHideClose;
}

PoemData* Poems() {
    return GameModels::Inst()->poemData.get();
}

/// Whether a text lies whole in a box of this size: every line shown, none wider than the box.
bool Fits(const eng::Text& text, eng::Vec2 size) {
    // Half a unit of excess width still counts as fitting: in a box 300 wide, 300.4 passes and
    // 300.6 does not. A layout without lines never fits.
    const auto& layout = text.GetLayout(size);
    return !layout.lines.empty() && !layout.truncated && layout.contentWidth <= size.x + 0.5f;
}

}  // namespace

std::string PoemComp::FullText(const PoemWrapper& poem) {
    std::string text;
    for (size_t i = 0; i < poem.lineList.size(); ++i) {
        if (i) text += '\n';
        text += poem.lineList[i];
    }
    return text;
}

std::string PoemComp::ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    // An empty search string is found at every position without moving the search on, so the loop
    // below would never end.
    if (what.empty()) return text;
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
        out.append(text, from, at - from);
        out += with;
        // The search goes on behind the match in the source text, so inserted text is never
        // searched and matches never overlap: "aaa" with "aa" replaced by "b" gives "ba".
        from = at + what.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

void PoemComp::SetData(std::shared_ptr<const PoemWrapper> poemWrapper, const std::string& titlePrefix) {
    // Without a poem the previous question stays on screen unchanged.
    if (!poemWrapper || !poemWrapper->poem) return;
    data = std::move(poemWrapper);
    const Poem& poem = *data->poem;
    std::string line;
    int lineIndex = -1;
    std::vector<std::string> choices;
    // If no line can be drawn, the choices stay empty and the poem is shown without any.
    if (data->GetRandomLine(line, lineIndex)) {
        choices = Poems()->GetRandomSelection(poem.id, lineIndex, PoemWrapper::Utf16Length(line));
        VeyUtils::ShuffleArray(choices);
    }
    questionLine = line;
    ShowQuestion(*data, titlePrefix + poem.title.value_or(""), choices);
}

void PoemComp::SetData(int poem_id, int q_sign, int a_sign1, int a_sign2, int a_sign3, int a_sign4) {
    std::shared_ptr<const PoemWrapper> wrapper = Poems()->GetPoemWrapper(poem_id);
    if (!wrapper || !wrapper->poem) return;
    data = wrapper;
    questionLine = Poems()->GetSingleLine(q_sign);
    std::vector<std::string> choices;
    // The choices are not shuffled here; they keep the order of the signs.
    for (int sign : {a_sign1, a_sign2, a_sign3, a_sign4}) choices.push_back(Poems()->GetSingleLine(sign));
    ShowQuestion(*data, data->poem->title.value_or(""), choices);
}

void PoemComp::SetData(int poemId) {
    SetData(std::shared_ptr<const PoemWrapper>(Poems()->GetPoemWrapper(poemId)), std::string());
}

void PoemComp::ShowQuestion(const PoemWrapper& poem, const std::string& title,
                            const std::vector<std::string>& choices) {
    ShowTitle(title);
    if (auto* t = mAuthorText.Get()) t->text = poem.poem->author.value_or("");
    std::string full = FullText(poem);
    if (auto* group = mSelectionGroup.Get())
        group->SetData(choices, questionLine,
                       [this](bool isRight, bool hasTrick) { OnPlayerSelected(isRight, hasTrick); });
    hiddenStr.clear();
    // One placeholder per UTF-16 unit: a line of seven common characters gives seven, and a
    // character outside the basic plane counts twice.
    for (int i = PoemWrapper::Utf16Length(questionLine); i > 0; --i) hiddenStr += kPlaceholder;
    // An empty line would be found at position 0, so it is treated as not found; in both cases the
    // overlay becomes wholly transparent.
    size_t p = questionLine.empty() ? std::string::npos : full.find(questionLine);
    std::string overlay = p == std::string::npos ? Hidden(full)
                                                 : Hidden(full.substr(0, p)) + questionLine +
                                                       Hidden(full.substr(p + questionLine.size()));
    if (auto* t = mPoemText.Get()) t->text = ReplaceAll(full, questionLine, hiddenStr);
    if (auto* t = answerText.Get()) t->text = overlay;
    // A fade still running from the previous answer must not reveal the new line.
    if (auto* t = answerText.Get()) eng::Tween::KillAll(t);
    TransparentAnswer();
    // Comes after the poem text is set, because it measures that text and looks for the
    // placeholders in it.
    FitPoemToView();
}

void PoemComp::ShowAnswer() {
    // The placeholders turn transparent instead of being removed, so they keep their width and the
    // overlay's line fades in exactly where they stood.
    if (auto* t = mPoemText.Get(); t && !hiddenStr.empty())
        t->text = ReplaceAll(t->text, hiddenStr, Hidden(hiddenStr));
    if (auto* t = answerText.Get()) eng::Tween::Fade(t, 1, kRevealSeconds);
}

void PoemComp::DisableAllSelectionClick() {
    if (auto* group = mSelectionGroup.Get()) group->DisableAllClick();
}

void PoemComp::OnPlayerSelected(bool isRight, bool hasTrick) {
    if (onPlayerSelectedCallback) onPlayerSelectedCallback(isRight, hasTrick);
}

void PoemComp::TransparentAnswer() {
    // Only the alpha changes, so the fade in ShowAnswer brings the line back in the text's own
    // colour.
    if (auto* t = answerText.Get()) t->color.a = 0;
}

void PoemComp::FitPoemToView() {
    auto* scroll = poemScroll.Get();
    auto* text = mPoemText.Get();
    if (!scroll || !text) return;
    auto* content = scroll->content.Get();
    auto* view =
        scroll->viewport.Get() ? scroll->viewport.Get() : eng::RectTransform::Of(scroll->gameObject());
    auto* textRt = eng::RectTransform::Of(text->gameObject());
    if (!content || !view || !textRt) return;
    float viewH = view->GetRect().height;
    // The texts stretch over the content; their own margins stay outside the lines.
    float margins = textRt->OffsetMin().y - textRt->OffsetMax().y;
    float width = content->GetRect().width + textRt->OffsetMin().x - textRt->OffsetMax().x;
    // The huge height keeps the layout from being cut, so the poem is measured in full.
    const eng::TextLayoutResult& layout = text->GetLayout({width, 1e6f});
    float needed = layout.contentHeight + margins;
    float height = std::max(viewH, needed);
    content->SetSizeWithCurrentAnchors(eng::RectAxis::Vertical, height);
    // Ends any scrolling still in motion, which would carry the content away from the position set
    // below.
    scroll->StopMovement();
    float y = 0;
    if (height > viewH && !layout.lines.empty()) {
        // The line holding the first placeholder, centred in the view.
        float top0 = layout.lines.front().top;
        for (const auto& line : layout.lines) {
            if (line.text.find(kPlaceholder) == std::string::npos) continue;
            float lineMid = -textRt->OffsetMax().y + (line.top - top0) + line.height / 2;
            // Example: in a view 400 high over content 1000 high, a line middle at 700 gives 500,
            // while one at 900 gives 700 and is held at 600, the end of the content. Without a
            // placeholder the poem starts at its top.
            y = std::clamp(lineMid - viewH / 2, 0.0f, height - viewH);
            break;
        }
    }
    content->anchoredPosition.y = y;
}

void PoemComp::ShowTitle(const std::string& title) {
    eng::Text* t = mTitleText.Get();
    if (!t) return;
    // Remembered before the first shrink; a later, shorter title would otherwise start from the
    // size a long one was reduced to.
    if (titleFontSize_ == 0) titleFontSize_ = t->fontSize;
    t->text = title;
    t->fontSize = titleFontSize_;
    auto* rt = eng::RectTransform::Of(&t->GetGameObject());
    if (!rt || title.empty()) return;
    eng::Vec2 box = rt->GetRect().Size();
    // Steps of 2 that end exactly on the minimum: 41, 39, 37, 35, 34.
    while (!Fits(*t, box) && t->fontSize > kMinTitleFontSize)
        t->fontSize = std::max(kMinTitleFontSize, t->fontSize - 2);
    // Still too long: drop characters from the end (whole UTF-8 sequences) until it fits with "…".
    std::string kept = title;
    // Each pass removes one character, so the loop ends at the latest with "…" alone, whether or
    // not that fits.
    while (!Fits(*t, box) && !kept.empty()) {
        while (!kept.empty() && (static_cast<unsigned char>(kept.back()) & 0xC0) == 0x80) kept.pop_back();
        // The inner loop has removed the continuation bytes; this takes the lead byte or a plain
        // ASCII character, so no sequence is left cut in half.
        if (!kept.empty()) kept.pop_back();
        t->text = kept + "…";
    }
}
