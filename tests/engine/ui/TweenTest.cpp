/*
 * These tests move, scale and fade UI objects over stepped frames and check values midway, at the
 * end and after a tween is stopped. A tween is made with a target, an end value and a duration in
 * seconds, and changes nothing until the next frame. Steps are 1/60 s, so half a second is 30
 * frames. The count of active tweens shows whether finished or dropped ones have been let go.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"

using namespace eng;

namespace {

class TweenFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        obj = MakeBox(canvas, "Toast", {0, 391}, {100, 100}, false);
        rt = RectTransform::Of(obj);
    }
    GameObject* canvas = nullptr;
    GameObject* obj = nullptr;
    RectTransform* rt = nullptr;
};

}  // namespace

TEST_F(TweenFixture, AnchoredPositionReachesItsEndAfterTheDuration) {
    bool done = false;
    Tween::AnchorPos(rt, {0, 0}, 0.5).OnComplete([&] { done = true; });
    Frames(1);  // the frame after the tween was made is its first step
    // One step out of 30 covers 1/30 of the way: 391 x 29/30 is about 377.97.
    EXPECT_NEAR(rt->anchoredPosition.y, 391 * (1 - 1.0 / 30), 0.01);
    Frames(14);
    EXPECT_NEAR(rt->anchoredPosition.y, 391 * 0.5, 0.01) << "linear: halfway at half the time";
    EXPECT_FALSE(done);
    // 1 + 14 + 15 frames make the full 30, so the end value must be exact here and the callback
    // must have run.
    Frames(15);
    EXPECT_EQ(rt->anchoredPosition, Vec2(0, 0));
    EXPECT_TRUE(done);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenFixture, EasingShapesTheWayButNotTheEnd) {
    Tween::AnchorPos(rt, {0, 0}, 0.5).SetEase(Ease::OutQuad);
    Frames(15);
    // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75, which leaves a quarter of 391, or 97.75.
    EXPECT_NEAR(rt->anchoredPosition.y, 391 * (1 - 0.75), 0.01);
    Frames(15);
    EXPECT_EQ(rt->anchoredPosition, Vec2(0, 0));
    struct Case {
        Ease ease;
        float mid;
    };
    for (Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::InQuad, 0.25f}, Case{Ease::InOutQuad, 0.5f},
                   Case{Ease::InCubic, 0.125f}, Case{Ease::OutCubic, 0.875f}, Case{Ease::InOutCubic, 0.5f}}) {
        EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.mid, 1e-5);
        EXPECT_NEAR(ApplyEase(c.ease, 0), 0, 1e-5);
        EXPECT_NEAR(ApplyEase(c.ease, 1), 1, 1e-5);
    }
    // OutBack overshoots on its way, so only its end is held to 1.
    EXPECT_NEAR(ApplyEase(Ease::OutBack, 1), 1, 1e-5);
}

TEST_F(TweenFixture, FadesOfCanvasGroupsAndTextColours) {
    auto* group = obj->AddComponent<CanvasGroup>();
    auto* text = MakeBox(obj, "Text", {0, 0}, {200, 100}, false)->AddComponent<Text>();
    text->color = Color(0.1f, 0.2f, 0.3f, 0);
    text->text = "<color=#FF0000FF>红</color>字";
    ASSERT_EQ(text->GetLayout().runs.size(), 2u);
    // The tag asks for full alpha, but it is multiplied by the text's alpha of 0.
    EXPECT_EQ(text->GetLayout().runs[0].color.a, 0);
    Tween::Fade(group, 0, 1.0);
    Tween::Fade(text, 1, 0.5);
    RunFor(0.25);
    // The layout is asked for again after the fade has changed the colour, so these runs carry the
    // new alpha.
    const auto& layout = text->GetLayout();
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_NEAR(layout.runs[0].color.a, 0.5f, 1e-3) << "tag colours fade with the text";
    EXPECT_FLOAT_EQ(layout.runs[0].color.r, 1);
    EXPECT_NEAR(layout.runs[1].color.a, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(layout.runs[1].color.b, 0.3f);
    RunFor(0.25);
    // After 0.5 s in all, the one-second group fade is half done while the half-second text fade
    // has ended.
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(text->color.a, 1);
    EXPECT_FLOAT_EQ(text->color.r, 0.1f) << "only alpha moves";
    RunFor(0.5);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(TweenFixture, DestroyingTheTargetDropsTheTweenWithoutItsCallback) {
    bool done = false;
    Tween t = Tween::AnchorPos(rt, {0, 0}, 0.5).OnComplete([&] { done = true; });
    Frames(5);
    GameObject::Destroy(obj);
    // 60 frames run well past the 30 the tween needed, so a late callback would show up.
    Frames(60);
    EXPECT_FALSE(done);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenFixture, KillingStopsOrCompletes) {
    int completions = 0;
    Tween a = Tween::AnchorPos(rt, {0, 0}, 1.0).OnComplete([&] { ++completions; });
    Frames(3);
    Vec2 at = rt->anchoredPosition;
    a.Kill();
    Frames(10);
    EXPECT_EQ(rt->anchoredPosition, at);
    EXPECT_EQ(completions, 0);

    Tween::AnchorPos(rt, {5, 5}, 1.0).OnComplete([&] { ++completions; });
    Tween::Scale(rt, {2, 2, 1}, 1.0);
    // Passing true puts both tweens at their end values at once, with no frame in between. Only
    // the position tween has a callback, so the count rises by one.
    Tween::KillAll(rt, true);
    EXPECT_EQ(rt->anchoredPosition, Vec2(5, 5));
    EXPECT_EQ(rt->localScale, Vec3(2, 2, 1));
    EXPECT_EQ(completions, 1);
    a.Kill(true);  // already killed: nothing
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, CallbacksMayStartTheNextTween) {
    // The toast: slide in, then fade; each step starts from where the last one ended.
    auto* group = obj->AddComponent<CanvasGroup>();
    Tween::AnchorPos(rt, {0, 0}, 0.5).OnComplete([&] { Tween::Fade(group, 0, 1.0); });
    // The fade is created inside the callback of the step that ends the slide, so alpha is still 1
    // at this point.
    RunFor(0.5);
    EXPECT_EQ(rt->anchoredPosition, Vec2(0, 0));
    EXPECT_FLOAT_EQ(group->alpha, 1);
    RunFor(1.0);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(TweenFixture, ZeroDurationJumpsOnTheNextFrame) {
    Tween::AnchorPos(rt, {7, 8}, 0);
    EXPECT_EQ(rt->anchoredPosition, Vec2(0, 391));
    Frames(1);
    EXPECT_EQ(rt->anchoredPosition, Vec2(7, 8));
}
