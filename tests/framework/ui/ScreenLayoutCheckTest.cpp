/*
 * Feeds ScreenLayoutCheck::Problems one small screen per kind of layout fault, plus one without
 * any, and compares the reported text. Each table entry pairs a function that builds the screen
 * with a piece of the message expected from it. The loop builds the screen, steps a frame, runs
 * the check on the canvas and destroys it before the next case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FrameworkUiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIPanel.h"
#include "support/ScreenLayoutCheck.h"

namespace {

using eng::GameObject;

class ScreenLayoutCheckTest : public FrameworkUiFixture {
protected:
    /// A screen: a panel over the whole canvas.
    GameObject* MakeScreen() {
        canvas = MakeCanvas();
        auto* panel = GameObject::New("Screen", canvas);
        panel->AddComponent<eng::RectTransform>()->Stretch();
        panel->AddComponent<UIPanel>();
        return panel;
    }
    eng::Text* MakeText(GameObject* parent, const char* name, eng::Vec2 pos, eng::Vec2 size, std::string text,
                        int fontSize) {
        // Passing false leaves out the box's image, so the text is the only graphic on it.
        auto* t = MakeBox(parent, name, pos, size, false)->AddComponent<eng::Text>();
        t->text = std::move(text);
        t->fontSize = fontSize;
        return t;
    }
    void MakeButton(GameObject* parent, const char* name, eng::Vec2 pos, eng::Vec2 size) {
        MakeBox(parent, name, pos, size)->AddComponent<eng::Button>();
    }

    GameObject* canvas = nullptr;
};

TEST_F(ScreenLayoutCheckTest, FindsEachKindOfProblemAndNothingOnACleanScreen) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> build;
        std::string found;  // a piece of the one problem reported; empty for none
    };
    const Case cases[] = {
        {"clean",
         [&](GameObject* s) {
             MakeText(s, "Title", {100, 1700}, {600, 80}, "设置", 56);
             MakeButton(s, "Back", {40, 1500}, {112, 112});
             MakeButton(s, "Next", {200, 1500}, {112, 112});
         },
         ""},
        {"a glyph taller than its box",
         [&](GameObject* s) {
             MakeText(s, "Arrow", {100, 1700}, {162, 40}, "‹", 96);
         },
         "Screen/Arrow \"‹\" draws no line in its 162x40 box at font size 96"},
        {"lines below the box",
         [&](GameObject* s) {
             // At size 50 about four of these 15 characters fit the width of 200, which makes four
             // lines, while a height of 60 holds one.
             MakeText(s, "Msg", {100, 1700}, {200, 60}, "一二三四五六七八九十一二三四五", 50);
         },
         "Screen/Msg \"一二三四五六七八九十一二三四五\" loses lines below its 200x60 box"},
        {"a picture over a text",
         [&](GameObject* s) {
             MakeText(s, "Hint", {100, 1700}, {600, 80}, "选出被遮住的诗句", 40);
             // Created after the text and so drawn over it; its y range of 1690 to 1790 encloses
             // the text's 1700 to 1780.
             MakeBox(s, "Pill", {100, 1690}, {600, 100});
         },
         "Screen/Hint \"选出被遮住的诗句\" is covered by Canvas/Screen/Pill"},
        {"a control outside the screen",
         [&](GameObject* s) {
             // 1000 + 112 = 1112 passes the screen's width of 1080, while the top edge at 1912
             // stays within 1920.
             MakeButton(s, "Close", {1000, 1800}, {112, 112});
         },
         "Screen/Close reaches outside the screen"},
        {"two controls over each other",
         [&](GameObject* s) {
             MakeButton(s, "Left", {100, 500}, {300, 120});
             // Left ends at x 400 and this one begins at 350, hence the 50; both share the same y
             // and height, hence the 120.
             MakeButton(s, "Right", {350, 500}, {300, 120});
         },
         "Screen/Left and Canvas/Screen/Right overlap by 50x120"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* screen = MakeScreen();
        c.build(screen);
        Frames(1);
        std::vector<std::string> problems = ScreenLayoutCheck::Problems(canvas);
        if (c.found.empty()) {
            EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
        } else {
            // Exactly one problem is allowed, so a case must not trip a second rule by accident.
            ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
            EXPECT_NE(problems[0].find(c.found), std::string::npos) << problems[0];
        }
        GameObject::Destroy(canvas);
        Frames(1);
    }
}

}  // namespace
