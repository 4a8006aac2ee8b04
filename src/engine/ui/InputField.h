#pragma once
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Text;

/// A one-line text entry: a press focuses it, typed UTF-8 text goes in at the caret up to
/// characterLimit characters (code points; 0 = no limit), Backspace/Delete/arrows/Home/End edit, and
/// Return (or pressing elsewhere) ends the edit with onEndEdit. Escape ends it and restores the text it
/// had when the edit began. The placeholder shows while the text is empty.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public ITextInputHandler {
public:
    /// Shows the entered text.
    Ref<Text> textComponent;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    /// Sets the text (cut to the limit, line breaks removed) and runs onValueChanged when it changed.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool IsFocused() const { return focused_; }
    /// Caret position in code points from the start.
    size_t CaretPosition() const { return caret_; }
    void SetCaretPosition(size_t pos);
    /// Where a renderer draws the caret: x and line top from the text rectangle's upper-left corner (y
    /// down, as in TextLayout) and the line's height.
    struct CaretPlace {
        float x = 0, top = 0, height = 0;
    };
    CaretPlace CaretLayoutPlace() const;
    /// Starts and ends editing (as a press and Return do).
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override {}
    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }
    void OnTextInput(std::string_view utf8) override;
    void OnKeyDown(Key key) override;

protected:
    void Start() override { Refresh(); }
    void OnDisable() override;

private:
    std::string Clean(std::string_view value) const;
    void Change(std::string value, bool notify);
    void Refresh();

    std::string text_;
    std::string original_;
    size_t caret_ = 0;
    bool focused_ = false;
};

}  // namespace eng
