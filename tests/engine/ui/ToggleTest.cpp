/*
 * These tests drive three toggles in one group, by clicks and by silent sets, and check that the
 * group keeps exactly one on unless switching off is allowed. Change events land in a shared list
 * as index and state, so a test can check their order as well as their number. A click is followed
 * by a frame before its result is read.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiAutomation.h"

using namespace eng;

namespace {

class ToggleFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        group = canvas->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            auto* obj = MakeBox(canvas, ("Tab" + std::to_string(i)).c_str(), {i * 300.0f, 0}, {200, 100});
            auto* check = MakeBox(obj, "Check", {0, 0}, {20, 20});
            auto* t = obj->AddComponent<Toggle>();
            t->graphic = check->GetComponent<Image>();
            // The states go in before the group and the listener, so exactly one toggle is on once
            // all three have joined and the event list starts empty.
            t->SetIsOnWithoutNotify(i == 0);
            t->SetGroup(group);
            t->onValueChanged.AddListener([this, i](bool on) { changes.push_back({i, on}); });
            toggles.push_back(t);
        }
        Frames(1);
    }
    GameObject* canvas = nullptr;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::pair<int, bool>> changes;
};

}  // namespace

TEST_F(ToggleFixture, TurningOneOnTurnsTheOthersOff) {
    UiAutomation::Click(toggles[2]->gameObject());
    Frames(1);
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    // The toggle being replaced reports its "off" before the clicked one reports its "on".
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}));
    EXPECT_FALSE(toggles[0]->graphic->IsEnabled());
    EXPECT_TRUE(toggles[2]->graphic->IsEnabled());
}

TEST_F(ToggleFixture, TheLastOneOnCannotBeSwitchedOffUnlessAllowed) {
    UiAutomation::Click(toggles[0]->gameObject());
    Frames(1);
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_TRUE(changes.empty()) << "no change, no event";
    // The same click is refused before this flag is set and accepted after it.
    group->allowSwitchOff = true;
    UiAutomation::Click(toggles[0]->gameObject());
    Frames(1);
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleFixture, SetWithoutNotifyFiresNothingButKeepsTheGroupExclusive) {
    toggles[1]->SetIsOnWithoutNotify(true);
    // Toggle 0 is turned off by this call too, and that side effect is just as silent.
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_EQ(group->ActiveToggles().size(), 1u);
}

TEST_F(UiFixture, ToggleWithoutGroupFlipsAndGroupRepairsItsState) {
    auto* canvas = MakeCanvas("Canvas");
    auto* t = MakeBox(canvas, "T", {0, 0}, {100, 100})->AddComponent<Toggle>();
    int events = 0;
    t->onValueChanged.AddListener([&](bool) { ++events; });
    UiAutomation::Click(t->gameObject());
    Frames(1);
    EXPECT_TRUE(t->IsOn());
    UiAutomation::Click(t->gameObject());
    Frames(1);
    EXPECT_FALSE(t->IsOn());
    EXPECT_EQ(events, 2);

    // A group whose toggles all start off turns the first one on when it starts.
    auto* g = canvas->AddComponent<ToggleGroup>();
    // The second toggle sits at x 200, clear of the first, which spans 0 to 100.
    auto* u = MakeBox(canvas, "U", {200, 0}, {100, 100})->AddComponent<Toggle>();
    t->SetGroup(g);
    u->SetGroup(g);
    Frames(1);
    EXPECT_TRUE(t->IsOn());
    EXPECT_FALSE(u->IsOn());
}
