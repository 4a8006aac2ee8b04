/*
 * Drives one button through queued pointer input and checks when a press and release count as a
 * click. Input calls and UiAutomation only queue events; Frames(1) runs the input phase that
 * delivers them, so checks on counters, tints and the pressed state follow a frame. The fixture
 * counts clicks through onClick, while a recorder on the same object counts presses and releases,
 * which shows where the two differ.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiAutomation.h"

using namespace eng;

namespace {

/// Another component on a button's object that reacts to press and release (a press-animated button).
class PressRecorder : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    int downs = 0, ups = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnPointerUp(PointerEventData&) override { ++ups; }
};

class ButtonFixture : public UiFixture {
protected:
    // The button covers x 100 to 300 and y 100 to 200, so the tests use (150, 150) as a point on
    // it and (600, 600) as a point off it.
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        buttonObj = MakeBox(canvas, "Button", {100, 100}, {200, 100});
        button = buttonObj->AddComponent<Button>();
        recorder = buttonObj->AddComponent<PressRecorder>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    UiInput& input() { return UiSystem::Get().Input(); }

    GameObject* canvas = nullptr;
    GameObject* buttonObj = nullptr;
    Button* button = nullptr;
    PressRecorder* recorder = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(ButtonFixture, PressAndReleaseOverTheButtonClicksOnce) {
    EXPECT_TRUE(UiAutomation::Click(buttonObj));
    EXPECT_EQ(clicks, 0) << "input waits for the frame's input phase";
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(recorder->downs, 1);
    EXPECT_EQ(recorder->ups, 1);
}

TEST_F(ButtonFixture, ReleaseOutsideDoesNotClickButStillReleases) {
    input().PointerDown(Screen(150, 150));
    Frames(1);
    // The press gets a frame of its own because the pressed state can be seen only between the
    // press and the release.
    EXPECT_TRUE(button->IsPressed());
    input().PointerMove(Screen(600, 600));
    input().PointerUp(Screen(600, 600));
    Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(recorder->ups, 1);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonFixture, PressOutsideAndReleaseOverDoesNotClick) {
    input().PointerDown(Screen(600, 600));
    input().PointerUp(Screen(150, 150));
    Frames(1);
    EXPECT_EQ(clicks, 0);
    // The press hit nothing on the button, so the recorder sees no press although the release ends
    // over it.
    EXPECT_EQ(recorder->downs, 0);
}

TEST_F(ButtonFixture, NotInteractableDisabledOrGroupedOffButtonsDoNotClick) {
    button->interactable = false;
    UiAutomation::Click(buttonObj);
    Frames(1);
    EXPECT_EQ(clicks, 0);
    button->interactable = true;

    button->SetEnabled(false);
    UiAutomation::Click(buttonObj);
    Frames(1);
    EXPECT_EQ(clicks, 0);
    button->SetEnabled(true);

    // The group sits on the canvas, the button's parent, so this shows that a group above the
    // button switches it off too. Each switch is turned back on before the next is tried, and the
    // last click proves that the zeros came from the switches and not from a click that missed.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    UiAutomation::Click(buttonObj);
    Frames(1);
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    UiAutomation::Click(buttonObj);
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, PressedAndDisabledTintsFollowTheState) {
    auto* image = buttonObj->GetComponent<Image>();
    input().PointerDown(Screen(150, 150));
    Frames(1);
    EXPECT_EQ(image->tint, button->colors.pressedColor);
    input().PointerUp(Screen(150, 150));
    Frames(1);
    EXPECT_EQ(image->tint, button->colors.normalColor);
    button->interactable = false;
    Frames(1);
    EXPECT_EQ(image->tint, button->colors.disabledColor);
}

TEST_F(ButtonFixture, CoveredButtonIsNotReached) {
    // The cover is added to the canvas after the button and spans the full 1080x1920, so it lies
    // on top and takes the hit; Click reports that with false.
    MakeBox(canvas, "Cover", {0, 0}, {1080, 1920});
    EXPECT_FALSE(UiAutomation::Click(buttonObj));
    Frames(1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonFixture, ADragTakenOverByAScrollViewCancelsTheClick) {
    // The button sits in a scroll view's content: dragging scrolls and the press is released unclicked.
    auto* view = MakeBox(canvas, "View", {0, 0}, {1080, 1000});
    auto* content = MakeBox(view, "Content", {0, 0}, {1080, 3000}, false);
    // The view is made after the button and covers the same area, so the button has to move into
    // the content to stay reachable.
    buttonObj->SetParent(content);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = RectTransform::Of(content);
    input().PointerDown(Screen(150, 150));
    input().PointerMove(Screen(150, 170));
    input().PointerMove(Screen(150, 200));
    input().PointerUp(Screen(150, 200));
    Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(recorder->ups, 1);
    // A small wobble below the drag threshold still clicks.
    input().PointerDown(Screen(150, 150));
    // The pointer moves by 3 and 4, a distance of 5, against 50 in the drag above.
    input().PointerMove(Screen(153, 154));
    input().PointerUp(Screen(153, 154));
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, AHandlerDestroyingTheButtonIsSafe) {
    button->onClick.AddListener([this] { GameObject::Destroy(buttonObj); });
    UiAutomation::Click(buttonObj);
    // This click is queued before the first one is delivered, so it arrives after the handler has
    // destroyed its target and must not raise the count to 2.
    UiAutomation::Click(buttonObj);
    Frames(2);
    EXPECT_EQ(clicks, 1);
}
