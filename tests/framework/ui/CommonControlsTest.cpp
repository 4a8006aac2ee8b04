/*
 * Exercises the shared UI components on a running engine: the press-animated button, the tab look,
 * the loading dots, the spinner, the update progress view and the camera switch. Tests build small
 * object trees by hand or from layout JSON, feed them pointer events, toggle changes or frames of
 * a fixed length, and then read the resulting offsets, texts and active flags. The audio
 * controller and the hand-built tab handlers get their fields while their object is inactive,
 * because activation is what creates them. Canvases built in a loop are destroyed before the next
 * round.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FrameworkUiFixture.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiAutomation.h"
#include "framework/assets/VeyAssetUpdateUI.h"
#include "framework/services/AudioController.h"
#include "framework/services/DisableCameraOnMobile.h"
#include "framework/ui/CommonButton.h"
#include "framework/ui/LoaderRotation.h"
#include "framework/ui/LoadingDot.h"
#include "framework/ui/ToggleStateHandler.h"

using eng::GameObject;
using eng::Vec2;

namespace {

/// A press-animated button at (100, 100) size 300x120 whose clicker part is inset by 10 on every side;
/// its click plays the click sound, as the screens' handlers do.
class CommonButtonTest : public FrameworkUiFixture {
protected:
    void SetUp() override {
        FrameworkUiFixture::SetUp();
        WriteAsset("Audio/Click.wav", MakeWav(0.05));
        auto* audioObj = GameObject::New("Audio");
        // Inactive until audioConfigs is filled, so that the controller finds its configuration
        // when activation creates it.
        audioObj->SetActive(false);
        audio = audioObj->AddComponent<AudioController>();
        // Ties Click to the clip at volume 0.7, the value the click test looks for in the played
        // sound.
        audio->audioConfigs = {AudioConfig{Click, eng::Audio::LoadClipNow("Audio/Click"), 0.7f}};
        audioObj->SetActive(true);

        auto* canvas = MakeCanvas();
        buttonObj = MakeBox(canvas, "Play", {100, 100}, {300, 120});
        auto* inner = buttonObj->AddComponent<eng::Button>();
        auto* clickerObj = GameObject::New("Clicker", buttonObj);
        clicker = clickerObj->AddComponent<eng::RectTransform>();
        // Offsets of 10 and -10 make the clicker 280x100 inside the 300x120 button. These are the
        // edges that a release must bring back.
        clicker->Stretch({10, 10}, {-10, -10});
        clickerObj->AddComponent<eng::Image>();
        button = buttonObj->AddComponent<CommonButton>();
        button->btn = inner;
        button->clickerTrans = clicker;
        // This listener plays the sound itself, so a test that removes it can tell whether the
        // button makes any sound of its own.
        button->onClick.AddListener([this] {
            ++clicks;
            AudioController::Inst()->PlayAudio(Click);
        });
        Frames(1);  // the button starts and remembers its clicker's edges
    }

    AudioController* audio = nullptr;
    GameObject* buttonObj = nullptr;
    eng::RectTransform* clicker = nullptr;
    CommonButton* button = nullptr;
    int clicks = 0;
};

// The point (250, 160) lies inside the button, which spans x 100 to 400 and y 100 to 220; Screen
// turns it into (250, 1760) because input counts y downwards. While pressed, offsets of 0 stretch
// the clicker to the full button, and the click counts only on the release.
TEST_F(CommonButtonTest, PressFillsTheClickerAndReleaseOverTheButtonClicksWithItsSound) {
    EXPECT_EQ(button->offsetMin, Vec2(10, 10));
    EXPECT_EQ(button->offsetMax, Vec2(-10, -10));
    input().PointerDown(Screen(250, 160));
    Frames(1);
    EXPECT_EQ(clicker->OffsetMin(), Vec2(0, 0));
    EXPECT_EQ(clicker->OffsetMax(), Vec2(0, 0));
    EXPECT_EQ(clicks, 0);
    input().PointerUp(Screen(250, 160));
    Frames(1);
    EXPECT_EQ(clicker->OffsetMin(), Vec2(10, 10));
    EXPECT_EQ(clicker->OffsetMax(), Vec2(-10, -10));
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(null().OneShots().size(), 1u);
    EXPECT_EQ(null().OneShots()[0].address, "Audio/Click");
    EXPECT_FLOAT_EQ(null().OneShots()[0].volume, 0.7f);
}

TEST_F(CommonButtonTest, ReleaseOutsideRestoresTheClickerButDoesNotClick) {
    input().PointerDown(Screen(250, 160));
    Frames(1);
    // This point is far outside the button. The release still ends the press and restores the
    // edges, but it gives no click because it does not happen over the button.
    input().PointerMove(Screen(900, 1500));
    input().PointerUp(Screen(900, 1500));
    Frames(1);
    EXPECT_EQ(clicker->OffsetMin(), Vec2(10, 10));
    EXPECT_EQ(clicker->OffsetMax(), Vec2(-10, -10));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(null().OneShots().empty());
}

TEST_F(CommonButtonTest, EveryHandlerRunsOncePerClickAndTheButtonItselfIsSilent) {
    std::vector<int> order;
    // Removes the fixture's listener as well, and with it the call that plays the sound, so
    // silence here says something about the button alone.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { order.push_back(1); });
    button->onClick.AddListener([&] { order.push_back(2); });
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(eng::UiAutomation::Click(buttonObj));
        Frames(1);
    }
    // Two clicks with two handlers: listeners run in the order they were added, once per click.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_TRUE(null().OneShots().empty()) << "sounds are the screens' business";
}

TEST_F(CommonButtonTest, APressInTheFirstFrameStillRestoresTheLayoutEdges) {
    // The new box covers x 500 to 700 and y 500 to 600, clear of the fixture's button, so the
    // press at (600, 550) lands on this one.
    auto* fresh = MakeBox(eng::UiAutomation::Find("Canvas"), "Fresh", {500, 500}, {200, 100});
    auto* inner = fresh->AddComponent<eng::Button>();
    auto* partObj = GameObject::New("Part", fresh);
    auto* part = partObj->AddComponent<eng::RectTransform>();
    part->Stretch({5, 5}, {-5, -5});
    auto* cb = fresh->AddComponent<CommonButton>();
    cb->btn = inner;
    cb->clickerTrans = part;
    input().PointerDown(Screen(600, 550));  // dispatched before the new button's start
    Frames(1);
    input().PointerUp(Screen(600, 550));
    Frames(1);
    // Had the edges first been read after the press had filled the part, 0 would have been
    // remembered and restored instead of 5 and -5.
    EXPECT_EQ(part->OffsetMin(), Vec2(5, 5));
    EXPECT_EQ(part->OffsetMax(), Vec2(-5, -5));
}

/// A tab: a toggle with a label and a selection line.
class ToggleStateHandlerTest : public FrameworkUiFixture {
protected:
    // Leaves the tab inactive and returns its handler; the caller activates the tab, which makes
    // the handler show the initial state. Each call creates a canvas of its own and replaces the
    // fixture's pointers, so a loop destroys the previous canvas first.
    ToggleStateHandler* MakeTab(bool on) {
        auto* canvas = MakeCanvas();
        tabObj = MakeBox(canvas, "Tab", {100, 100}, {200, 80});
        toggle = tabObj->AddComponent<eng::Toggle>();
        toggle->SetIsOnWithoutNotify(on);
        label = GameObject::New("Label", tabObj)->AddComponent<eng::Text>();
        line = MakeBox(tabObj, "Line", {0, 0}, {200, 4});
        // Fields come before creation, as a layout sets them.
        tabObj->SetActive(false);
        auto* handler = tabObj->AddComponent<ToggleStateHandler>();
        handler->mToggle = toggle;
        handler->mText = label;
        handler->selectedLine = line;
        return handler;
    }

    GameObject* tabObj = nullptr;
    eng::Toggle* toggle = nullptr;
    eng::Text* label = nullptr;
    GameObject* line = nullptr;
};

TEST_F(ToggleStateHandlerTest, BothTabsOfAPairShowTheSelectedOneHoweverItWasSelected) {
    // Two tabs of one group, as a screen's tab bar: the one turned on, and the one the group turns off.
    enum class Way { Click, SetIsOn, WithoutNotify };
    // Each way of switching must end in the same look, even the one that sets the toggle without
    // notifying, so the look cannot hang on a change notification alone.
    for (Way way : {Way::Click, Way::SetIsOn, Way::WithoutNotify}) {
        SCOPED_TRACE(static_cast<int>(way));
        auto* canvas = MakeCanvas();
        auto* group = canvas->AddComponent<eng::ToggleGroup>();
        struct Tab {
            eng::Toggle* toggle;
            eng::Text* label;
            GameObject* line;
        };
        std::vector<Tab> tabs;
        for (int i = 0; i < 2; ++i) {
            // The tabs span x 100 to 300 and 350 to 550, so they do not overlap and a click on the
            // second cannot land on the first.
            auto* obj = MakeBox(canvas, i == 0 ? "First" : "Second", {100.0f + 250 * i, 100}, {200, 80});
            // Kept inactive until group, state and handler fields are set; activation then creates
            // the handler with everything in place.
            obj->SetActive(false);
            auto* toggle = obj->AddComponent<eng::Toggle>();
            toggle->SetGroup(group);
            // The first tab starts on. Later only the second is touched, so the first can go off
            // only through the group.
            toggle->SetIsOnWithoutNotify(i == 0);
            auto* label = GameObject::New("Label", obj)->AddComponent<eng::Text>();
            auto* tabLine = MakeBox(obj, "Line", {0, 0}, {200, 4});
            auto* handler = obj->AddComponent<ToggleStateHandler>();
            handler->mToggle = toggle;
            handler->mText = label;
            handler->selectedLine = tabLine;
            obj->SetActive(true);
            tabs.push_back({toggle, label, tabLine});
        }
        if (way == Way::Click) {
            ASSERT_TRUE(eng::UiAutomation::Click(&tabs[1].toggle->GetGameObject()));
            Frames(1);
        } else if (way == Way::SetIsOn) {
            // No frame follows on this path or the next, so toggles, labels and lines must already
            // be right when the call returns.
            tabs[1].toggle->SetIsOn(true);
        } else {
            tabs[1].toggle->SetIsOnWithoutNotify(true);
        }
        for (int i = 0; i < 2; ++i) {
            bool on = i == 1;
            EXPECT_EQ(tabs[i].toggle->IsOn(), on) << i;
            EXPECT_EQ(tabs[i].label->fontStyle, on ? eng::FontStyle::Bold : eng::FontStyle::Normal) << i;
            EXPECT_EQ(tabs[i].line->ActiveSelf(), on) << i;
        }
        // The next round puts tabs of the same names at the same places, so this tree has to be
        // gone before a click is aimed at them.
        GameObject::Destroy(canvas);
        Frames(1);
    }
}

// Runs both directions: a tab created on starts bold with its line shown and loses both when
// switched off, and one created off does the reverse. No frame is stepped between the change and
// the checks, so the look must follow at once.
TEST_F(ToggleStateHandlerTest, LabelWeightAndLineFollowTheToggle) {
    for (bool on : {true, false}) {
        MakeTab(on);
        tabObj->SetActive(true);  // creation: shows the state once
        EXPECT_EQ(label->fontStyle, on ? eng::FontStyle::Bold : eng::FontStyle::Normal) << on;
        EXPECT_EQ(line->ActiveSelf(), on) << on;
        toggle->SetIsOn(!on);
        EXPECT_EQ(label->fontStyle, on ? eng::FontStyle::Normal : eng::FontStyle::Bold) << on;
        EXPECT_EQ(line->ActiveSelf(), !on) << on;
        GameObject::Destroy(eng::UiAutomation::Find("Canvas"));
        Frames(1);
    }
}

// Covers the whole way from a click through the toggle to the handler, for a single tab without a
// group.
TEST_F(ToggleStateHandlerTest, AClickOnTheTabSwitchesItsLook) {
    MakeTab(false);
    tabObj->SetActive(true);
    Frames(1);
    EXPECT_TRUE(eng::UiAutomation::Click(tabObj));
    Frames(1);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(label->fontStyle, eng::FontStyle::Bold);
    EXPECT_TRUE(line->ActiveSelf());
}

class FrameComponentsTest : public FrameworkUiFixture {};

// The gathered time restarts from zero at each step: frame 3 reaches 0.75 s and shows "..", frame
// 6 shows "...", and frame 9 shows "." again. Were the surplus of 0.25 s carried over, the second
// step would already come at frame 5.
TEST_F(FrameComponentsTest, LoadingDotMovesOnOnlyWhenMoreThanTheIntervalGathered) {
    auto* obj = GameObject::New("Loading");
    auto* text = obj->AddComponent<eng::Text>();
    auto* dot = obj->AddComponent<LoadingDot>();
    dot->text = {".", "..", "..."};
    dot->mText = text;
    dot->interval = 0.5f;
    // Frames of exactly 0.25 s: 0.5 s gathered is not enough, 0.75 s is.
    std::vector<std::string> shown;
    // 0.25 and 0.5 are exact in binary, so the case of exactly one interval gathered is not
    // blurred by rounding.
    for (int i = 0; i < 9; ++i) {
        engine().StepFrame(0.25);
        shown.push_back(text->GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{".", ".", "..", "..", "..", "...", "...", "...", "."}));
    // Three steps were taken, and index stands at 3 while the first of the three texts is shown:
    // it is not wrapped to 0 at this point.
    EXPECT_EQ(dot->index, 3);
}

// Three frames of 0.25 s at -90 degrees a second turn by -67.5, which is kept as 292.5. The other
// two angles must come through unchanged.
TEST_F(FrameComponentsTest, LoaderRotationTurnsAboutZAndStaysWithinOneTurn) {
    auto* obj = GameObject::New("Spinner");
    auto* rt = obj->AddComponent<eng::RectTransform>();
    rt->localEulerAngles = {10, 20, 0};
    obj->AddComponent<LoaderRotation>()->rotateSpeed = -90;
    engine().StepFrames(3, 0.25);
    EXPECT_FLOAT_EQ(rt->localEulerAngles.z, 360 - 67.5f);
    EXPECT_FLOAT_EQ(rt->localEulerAngles.x, 10);
    EXPECT_FLOAT_EQ(rt->localEulerAngles.y, 20);
}

TEST_F(FrameComponentsTest, LayoutsPlaceTheUpdateProgressViewAndTheCameraSwitch) {
    // References are paths below the root object, so the view names its own object as Progress,
    // without Scene in front, and "component" picks the image on it.
    auto doc = eng::Json::parse(R"({"root": {"name": "Scene", "components": [{"type": "RectTransform"}],
      "children": [
        {"name": "Progress", "components": [{"type": "RectTransform"}, {"type": "Image"},
           {"type": "VeyAssetUpdateUI", "mProgressImage": {"ref": "Progress", "component": "Image"}}]},
        {"name": "Camera", "components": [{"type": "RectTransform"}, {"type": "DisableCameraOnMobile"}]}
      ]}})");
    auto* scene = eng::LayoutLoader::InstantiateDocument(doc, "Test", nullptr, false);
    ASSERT_NE(scene, nullptr);
    // The placed view becomes the one the updater finds (a singleton: it takes its type's name).
    auto* view = VeyAssetUpdateUI::GetInstance();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->mProgressImage.Get(), view->GetGameObject().GetComponent<eng::Image>());
    ASSERT_NE(scene->Find("Camera")->GetComponent<DisableCameraOnMobile>(), nullptr);
    Frames(1);
    view->UpdateProgress(1, 4);
    ASSERT_NE(view->mProgressImage.Get(), nullptr);
    // 1 of 4 fills a quarter of the image.
    EXPECT_FLOAT_EQ(view->mProgressImage->fillAmount, 0.25f);
    // The component switches off the object it sits on; this is checked after a frame, when it has
    // had its chance to act.
    EXPECT_FALSE(scene->Find("Camera")->ActiveSelf());
}

TEST_F(FrameComponentsTest, LayoutsPlaceTheControlsWithTheirFields) {
    // The references come in three forms: a component on the same object, one further down such as
    // Btn/Clicker/Label, and Tab/Line without a component, which yields the object itself. Line is
    // declared inactive under a tab that is on, so the handler's work can be told from the
    // layout's own values.
    auto doc = eng::Json::parse(R"({"root": {"name": "Panel", "components": [{"type": "RectTransform"}],
      "children": [
        {"name": "Btn", "components": [{"type": "RectTransform"}, {"type": "Button"},
           {"type": "CommonButton", "btn": {"ref": "Btn", "component": "Button"},
            "clickerTrans": {"ref": "Btn/Clicker", "component": "RectTransform"},
            "mLabel": {"ref": "Btn/Clicker/Label", "component": "Text"}}],
         "children": [{"name": "Clicker", "components": [{"type": "RectTransform"}],
                       "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]},
        {"name": "Tab", "components": [{"type": "RectTransform"}, {"type": "Toggle", "isOn": true}, {"type": "Text"},
           {"type": "ToggleStateHandler", "mToggle": {"ref": "Tab", "component": "Toggle"},
            "mText": {"ref": "Tab", "component": "Text"}, "selectedLine": {"ref": "Tab/Line"}}],
         "children": [{"name": "Line", "active": false, "components": [{"type": "RectTransform"}]}]},
        {"name": "Dots", "components": [{"type": "RectTransform"}, {"type": "Text"},
           {"type": "LoadingDot", "text": ["a", "b"], "interval": 0.3, "mText": {"ref": "Dots", "component": "Text"}}]},
        {"name": "Spin", "components": [{"type": "RectTransform"}, {"type": "LoaderRotation", "rotateSpeed": 180}]},
        {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "标题"},
           {"type": "StaticLanguageSetter", "languageId": 10002}]}
      ]}})");
    auto* panel = eng::LayoutLoader::InstantiateDocument(doc, "Test", nullptr, false);
    ASSERT_NE(panel, nullptr);
    auto* button = panel->Find("Btn")->GetComponent<CommonButton>();
    EXPECT_EQ(button->btn.Get(), panel->Find("Btn")->GetComponent<eng::Button>());
    EXPECT_EQ(button->mLabel.Get(), panel->Find("Btn/Clicker/Label")->GetComponent<eng::Text>());
    EXPECT_EQ(button->clickerTrans.Get(), eng::RectTransform::Of(panel->Find("Btn/Clicker")));
    // Checked before any frame, so the handler must have acted while the layout was being
    // instantiated.
    EXPECT_TRUE(panel->Find("Tab/Line")->ActiveSelf()) << "the handler shows the line of a tab that is on";
    EXPECT_EQ(panel->Find("Tab")->GetComponent<eng::Text>()->fontStyle, eng::FontStyle::Bold);
    auto* dots = panel->Find("Dots")->GetComponent<LoadingDot>();
    EXPECT_EQ(dots->text, (std::vector<std::string>{"a", "b"}));
    EXPECT_FLOAT_EQ(dots->interval, 0.3f);
    EXPECT_FLOAT_EQ(panel->Find("Spin")->GetComponent<LoaderRotation>()->rotateSpeed, 180);
    // The Dots text is left unset in the layout; within this first frame the component writes its
    // first entry, "a", into it.
    Frames(1);
    EXPECT_EQ(panel->Find("Dots")->GetComponent<eng::Text>()->GetText(), "a");
    EXPECT_EQ(panel->Find("Title")->GetComponent<eng::Text>()->GetText(), "标题")
        << "no language table in this layer: the layout's text stays";
}

}  // namespace
