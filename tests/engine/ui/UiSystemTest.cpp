/*
 * These tests check that UI state and tweens belong to the current engine, that the automation
 * helpers find, read and hit objects, and that a raw image takes over its texture's size. Screen
 * size and the tween count are reached through static calls, so the tests swap engines and see
 * which state answers.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiAutomation.h"

using namespace eng;

TEST_F(UiFixture, EachEngineGetsItsOwnUiAndTweens) {
    UiSystem::Get().SetScreenSize({720, 1280});
    auto* box = MakeBox(MakeCanvas("C"), "Box", {0, 0}, {10, 10}, false);
    Tween::AnchorPos(RectTransform::Of(box), {5, 5}, 1.0);
    EXPECT_EQ(Tween::ActiveCount(), 1u);
    {
        // The inner engine must start with the default screen size and no tweens, although the
        // outer one has changed both.
        Engine other(std::make_unique<ManualClock>());  // a nested engine is current while it lives
        EXPECT_EQ(UiSystem::Get().ScreenSize(), Vec2(1080, 1920));
        EXPECT_EQ(Tween::ActiveCount(), 0u);
    }
    EXPECT_EQ(UiSystem::Get().ScreenSize(), Vec2(720, 1280)) << "the outer engine's UI is still its own";
    // The old engine is destroyed before its replacement is built, so the two never overlap.
    engine_.reset();
    engine_ = std::make_unique<Engine>(std::make_unique<ManualClock>());
    EXPECT_EQ(UiSystem::Get().ScreenSize(), Vec2(1080, 1920)) << "a new engine starts afresh";
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(UiFixture, AutomationFindsByPathAndNameAndReadsTexts) {
    auto* canvas = MakeCanvas("Canvas");
    auto* panel = MakeBox(canvas, "Panel", {0, 0}, {500, 500}, false);
    auto* label = MakeBox(panel, "Label", {0, 0}, {100, 50}, false);
    label->AddComponent<Text>()->text = "开始";
    EXPECT_EQ(UiAutomation::Find("Canvas/Panel/Label"), label);
    EXPECT_EQ(UiAutomation::Find("Canvas/Nope"), nullptr);
    EXPECT_EQ(UiAutomation::FindByName("Label"), label);
    EXPECT_EQ(UiAutomation::FindByName("Label", canvas), label);
    EXPECT_EQ(UiAutomation::ReadText(panel), "开始");
    EXPECT_EQ(UiAutomation::ReadText(canvas->GetParent()), "");
    // The centre is 25 above the bottom edge, and screen y runs downward: 1920 - 25 = 1895.
    EXPECT_EQ(UiAutomation::ScreenCenter(label), Vec2(50, 1920 - 25));
    // Objects that are inactive or dead cannot be hit.
    label->AddComponent<Image>();
    EXPECT_TRUE(UiAutomation::IsHittable(label));
    // Switching off the parent is enough to make the child unhittable.
    panel->SetActive(false);
    EXPECT_FALSE(UiAutomation::IsHittable(label));
    GameObject::Destroy(panel);
    EXPECT_FALSE(UiAutomation::Click(label));
    EXPECT_EQ(UiAutomation::FindByName("Label"), nullptr);
}

TEST_F(UiFixture, RawImagesTakeTheSizeOfLoadedPixels) {
    auto* raw = MakeBox(MakeCanvas("C"), "Head", {0, 0}, {146, 146}, false)->AddComponent<RawImage>();
    // Four bytes per pixel: 300 x 150 x 4 = 180000. The box stays a separate matter, 146 square.
    raw->SetTexture(std::make_shared<Texture2D>(300, 150, std::vector<uint8_t>(300 * 150 * 4)));
    EXPECT_EQ(raw->textureSize, Vec2(300, 150));
}
