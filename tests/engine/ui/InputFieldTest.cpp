/*
 * Checks text entry in an input field: the length limit, caret editing, the placeholder, and how
 * an edit begins and ends. A click focuses the field, queued text and key events then go to it in
 * order, and Frames(1) delivers them. The fixture stores the text of each finished edit, so the
 * tests can tell a committed edit from one that is still open or never began.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"

using namespace eng;

namespace {

class InputFieldFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        fieldObj = MakeBox(canvas, "Name", {100, 100}, {600, 100});
        auto* textObj = MakeBox(fieldObj, "Text", {0, 0}, {600, 100}, false);
        auto* placeholderObj = MakeBox(fieldObj, "Placeholder", {0, 0}, {600, 100}, false);
        field = fieldObj->AddComponent<InputField>();
        field->textComponent = textObj->AddComponent<Text>();
        field->placeholder = placeholderObj->AddComponent<Text>();
        // A limit of 6 is in force unless a test changes it, so most test texts are short.
        field->characterLimit = 6;
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        // A second box gives the tests something to press outside the field.
        other = MakeBox(canvas, "Other", {100, 500}, {100, 100});
        Frames(1);
    }
    UiInput& input() { return UiSystem::Get().Input(); }

    GameObject* canvas = nullptr;
    GameObject* fieldObj = nullptr;
    GameObject* other = nullptr;
    InputField* field = nullptr;
    std::vector<std::string> ended;
};

}  // namespace

TEST_F(InputFieldFixture, TypedTextIsCutAtTheLimitCountedInCharacters) {
    // Nine characters of three UTF-8 bytes each are typed, and the first six, 18 bytes, stay.
    // Without a third argument Type also ends the edit, which is why the ended list has an entry;
    // passing false leaves the field focused.
    UiAutomation::Type(fieldObj, "李白杜甫王维孟浩然");
    Frames(1);
    EXPECT_EQ(field->GetText(), "李白杜甫王维");
    EXPECT_EQ(ended, std::vector<std::string>{"李白杜甫王维"});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(UiAutomation::ReadText(field->textComponent->gameObject()), "李白杜甫王维");
    field->SetText("abcdefghij");
    EXPECT_EQ(field->GetText(), "abcdef");
}

// SetText switches the placeholder directly, so no frame is needed before the checks.
TEST_F(InputFieldFixture, PlaceholderShowsOnlyWhileEmpty) {
    EXPECT_TRUE(field->placeholder->IsEnabled());
    field->SetText("x");
    EXPECT_FALSE(field->placeholder->IsEnabled());
    field->SetText("");
    EXPECT_TRUE(field->placeholder->IsEnabled());
}

TEST_F(InputFieldFixture, CaretEditingWorksOnCodePoints) {
    UiAutomation::Click(fieldObj);
    Frames(1);
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(UiSystem::Get().Input().WantsTextInput());
    // The text goes from "春眠" to "春x眠" after Left and x, to "春x" after End and Backspace, and to
    // "x" after Home and Delete. A caret counted in bytes would cut a three-byte character apart.
    input().TextInput("春眠");
    input().KeyDown(Key::Left);
    input().TextInput("x");
    input().KeyDown(Key::End);
    input().KeyDown(Key::Backspace);
    input().KeyDown(Key::Home);
    input().KeyDown(Key::Delete);
    Frames(1);
    EXPECT_EQ(field->GetText(), "x");
    EXPECT_EQ(field->CaretPosition(), 0u);
    EXPECT_TRUE(input().GetKeyDown(Key::Home));
    Frames(1);
    EXPECT_FALSE(input().GetKeyDown(Key::Home)) << "keys are down only in the frame they arrive";
}

TEST_F(InputFieldFixture, PressingElsewhereEndsTheEditAndEscapeRestores) {
    field->SetText("old");
    // The result "older" shows that a click on a filled field puts the caret at the end of its
    // text.
    UiAutomation::Type(fieldObj, "er", false);
    Frames(1);
    EXPECT_EQ(field->GetText(), "older");
    UiAutomation::Click(other);
    Frames(1);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"older"});

    UiAutomation::Type(fieldObj, "!!", false);
    // Escape drops what this edit typed and goes back to "older", the text it started with. The
    // edit still counts as ended, so the list grows to two.
    input().KeyDown(Key::Escape);
    Frames(1);
    EXPECT_EQ(field->GetText(), "older");
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(InputFieldFixture, LineBreaksAndControlCharactersAreDroppedAndTagsStayText) {
    UiAutomation::Type(fieldObj, "a\nb\tc", false);
    Frames(1);
    EXPECT_EQ(field->GetText(), "abc");
    // The limit of 6 is changed first because the tagged text is much longer than that.
    field->characterLimit = 0;
    field->SetText("<color=#FF0000>x</color>");
    EXPECT_FALSE(field->textComponent->supportRichText);
}

TEST_F(InputFieldFixture, NotInteractableFieldTakesNoText) {
    field->interactable = false;
    UiAutomation::Type(fieldObj, "abc");
    Frames(1);
    EXPECT_EQ(field->GetText(), "");
    // The field never took focus, so no edit began and none is reported as ended.
    EXPECT_TRUE(ended.empty());
}

TEST_F(InputFieldFixture, PlatformEventsFeedTheSameQueue) {
    Vec2 c = UiAutomation::ScreenCenter(fieldObj);
    InputEvent down{InputEvent::Kind::PointerDown, c.x, c.y};
    InputEvent up{InputEvent::Kind::PointerUp, c.x, c.y};
    InputEvent text{InputEvent::Kind::Text};
    text.text = "王维";
    InputEvent enter{InputEvent::Kind::KeyDown};
    enter.key = 13;  // SDLK_RETURN
    // The four events are fed before a single frame, so their order matters: press and release
    // focus the field, the text goes into it, and the return key ends the edit.
    for (auto* e : {&down, &up, &text, &enter}) input().Feed(*e);
    Frames(1);
    EXPECT_EQ(ended, std::vector<std::string>{"王维"});
}

TEST_F(InputFieldFixture, CaretPlaceFollowsTheLaidOutGlyphs) {
    field->textComponent->fontSize = 40;
    field->textComponent->alignment = TextAnchor::MiddleLeft;
    UiAutomation::Type(fieldObj, "春a", false);
    Frames(1);
    // At font size 40 the Chinese character is 40 wide and the "a" is 22, so the caret after both
    // stands at 62. Left moves it back over the "a" to 40.
    EXPECT_FLOAT_EQ(field->CaretLayoutPlace().x, 40 + 22);
    input().KeyDown(Key::Left);
    Frames(1);
    EXPECT_FLOAT_EQ(field->CaretLayoutPlace().x, 40);
    input().KeyDown(Key::Home);
    Frames(1);
    EXPECT_FLOAT_EQ(field->CaretLayoutPlace().x, 0);
    // The caret is as high as a line, here 1.2 times the font size of 40.
    EXPECT_FLOAT_EQ(field->CaretLayoutPlace().height, 48);
}
