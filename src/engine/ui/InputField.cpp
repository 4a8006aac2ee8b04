/*
 * Edits one line of text held as UTF-8, decoding it to code points for each edit so that the caret
 * counts characters and not bytes. Setters, typing, deleting and Escape all pass through Change,
 * which stores the text, bounds the caret, refreshes the display and only then tells listeners.
 * Gaining or losing focus also switches the input source's text entry on or off.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Utf8.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// The limit counts kept characters only: with a limit of 2, an "a", a line break, "b" and "c" give
// "ab".
std::string InputField::Clean(std::string_view value) const {
    std::u32string cps = Utf8::Decode(value);
    std::u32string kept;
    for (char32_t cp : cps) {
        if (cp < 0x20 || cp == 0x7F) continue;  // line breaks and control characters stay out of one line
        if (characterLimit > 0 && kept.size() >= static_cast<size_t>(characterLimit)) break;
        kept.push_back(cp);
    }
    return Utf8::Encode(kept);
}

void InputField::SetText(std::string value) {
    Change(Clean(value), true);
}

void InputField::SetTextWithoutNotify(std::string value) {
    Change(Clean(value), false);
}

void InputField::Change(std::string value, bool notify) {
    bool changed = value != text_;
    text_ = std::move(value);
    caret_ = std::min(caret_, Utf8::Length(text_));
    // During an edit the caret keeps its place unless the new text is shorter; without focus it
    // goes to the end.
    if (!focused_) caret_ = Utf8::Length(text_);
    Refresh();
    if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(size_t pos) {
    caret_ = std::min(pos, Utf8::Length(text_));
}

InputField::CaretPlace InputField::CaretLayoutPlace() const {
    CaretPlace place;
    const Text* t = textComponent.Get();
    if (!t) return place;
    const TextLayoutResult& layout = t->GetLayout();
    // Glyphs are counted across all runs, and the caret stands at the left edge of glyph number
    // caret_. With glyphs "ab" and caret 2 none matches, so the right edge of "b", kept in place,
    // is returned.
    size_t index = 0;
    for (auto& run : layout.runs) {
        place = {run.x, run.top, run.height};
        for (auto& g : run.glyphs) {
            if (index == caret_) return {g.x, run.top, run.height};
            place.x = g.x + g.advance;
            ++index;
        }
    }
    if (layout.runs.empty() && !layout.lines.empty())
        place = {layout.lines[0].x, layout.lines[0].top, layout.lines[0].height};
    if (layout.runs.empty() && layout.lines.empty()) {
        place.height = TextMeasurer::Current().LineHeight(t->fontSize, t->fontStyle) * t->lineSpacing;
        // The remainder picks the edge for an empty field: 0 the left, 1 the middle, 2 the right.
        int h = static_cast<int>(t->alignment) % 3;
        auto* rt = t->GetRectTransform();
        float w = rt ? rt->GetRect().width : 0;
        place.x = h == 0 ? 0 : h == 1 ? w * 0.5f : w;
    }
    return place;
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable() || !IsActiveAndEnabled()) return;
    // Set before selecting, because OnSelect calls this method again and must then return at the
    // first test.
    focused_ = true;
    original_ = text_;
    caret_ = Utf8::Length(text_);
    UiSystem::Get().Input().SetWantsTextInput(true);
    if (UiSystem::Get().Events().Selected() != gameObject())
        UiSystem::Get().Events().SetSelected(gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before onEndEdit runs, so a listener that deactivates the field again does not end
    // the edit twice.
    focused_ = false;
    UiSystem::Get().Input().SetWantsTextInput(false);
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!focused_ || !IsInteractable()) return;
    std::u32string cur = Utf8::Decode(text_);
    std::u32string add = Utf8::Decode(Clean(utf8));
    if (characterLimit > 0) {
        // Clean limits the typed piece alone, so the text already there is counted here. Limit 5
        // with "abc" leaves room 2, and typing "xyz" adds "xy". The comparison keeps the unsigned
        // subtraction from wrapping below zero.
        size_t room = cur.size() >= static_cast<size_t>(characterLimit) ? 0 : characterLimit - cur.size();
        if (add.size() > room) add.resize(room);
    }
    if (add.empty()) return;
    size_t at = std::min(caret_, cur.size());
    cur.insert(at, add);
    caret_ = at + add.size();
    Change(Utf8::Encode(cur), true);
}

void InputField::OnKeyDown(Key key) {
    if (!focused_) return;
    std::u32string cur = Utf8::Decode(text_);
    size_t at = std::min(caret_, cur.size());
    switch (key) {
        case Key::Backspace:
            if (at > 0) {
                cur.erase(at - 1, 1);
                // Moved before Change, so listeners already see the new caret.
                caret_ = at - 1;
                Change(Utf8::Encode(cur), true);
            }
            break;
        case Key::Delete:
            if (at < cur.size()) {
                cur.erase(at, 1);
                Change(Utf8::Encode(cur), true);
            }
            break;
        case Key::Left:
            caret_ = at > 0 ? at - 1 : 0;
            break;
        case Key::Right:
            caret_ = std::min(at + 1, cur.size());
            break;
        case Key::Home:
            caret_ = 0;
            break;
        case Key::End:
            caret_ = cur.size();
            break;
        case Key::Return:
        case Key::KeypadEnter:
            DeactivateInputField();
            break;
        case Key::Escape:
            // Restored before the edit ends, so onEndEdit receives the original text.
            Change(original_, true);
            DeactivateInputField();
            break;
        default:
            break;
    }
}

void InputField::Refresh() {
    if (auto* t = textComponent.Get()) {
        t->text = text_;
        t->supportRichText = false;  // typed angle brackets are text, not tags
    }
    if (auto* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

}  // namespace eng
