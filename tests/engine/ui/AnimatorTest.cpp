/*
 * Checks an Animator loaded from a JSON layout: integer parameters and triggers select states, and
 * a state switches objects on or off and runs tweens. The fixture loads the layout below a canvas
 * and keeps pointers to the animator and its two marks. Tests change a parameter, run one frame so
 * that the transition takes effect, and then let time pass for the tweens. The last test feeds in
 * a faulty layout and checks the error text.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/Animator.h"
#include "engine/ui/LayoutLoader.h"

using namespace eng;

namespace {

/// The result mark of a rank question: "State" 0 none, 1 right, 2 wrong; trigger "Refresh" spins the icon.
const char* kLayout = R"({"root": {"name": "Result", "components": [
  {"type": "Animator", "defaultState": "None",
   "parameters": [{"name": "State", "value": 0}, {"name": "Refresh", "trigger": true}],
   "states": [
     {"name": "None", "deactivate": [{"ref": "Right"}, {"ref": "Wrong"}]},
     {"name": "Right", "activate": [{"ref": "Right"}], "deactivate": [{"ref": "Wrong"}],
      "tweens": [{"target": {"ref": "Right", "component": "RectTransform"}, "property": "scale",
                  "from": [0, 0, 1], "to": [1, 1, 1], "duration": 0.25, "ease": "OutBack"}]},
     {"name": "Wrong", "activate": [{"ref": "Wrong"}], "deactivate": [{"ref": "Right"}]},
     {"name": "Spin", "tweens": [{"target": {"ref": "Icon", "component": "RectTransform"}, "property": "rotation",
                                  "from": 0, "to": -360, "duration": 0.5}]}],
   "transitions": [
     {"from": "*", "to": "Right", "param": "State", "equals": 1},
     {"from": "*", "to": "Wrong", "param": "State", "equals": 2},
     {"from": "Right", "to": "None", "param": "State", "equals": 0},
     {"from": "Wrong", "to": "None", "param": "State", "equals": 0},
     {"from": "*", "to": "Spin", "trigger": "Refresh"}]}],
  "children": [{"name": "Right", "components": [{"type": "Image"}]},
               {"name": "Wrong", "components": [{"type": "Image"}]},
               {"name": "Icon", "components": [{"type": "Image"}]}]}})";

class AnimatorFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        root =
            LayoutLoader::InstantiateDocument(Json::parse(kLayout), "UI/Result", MakeCanvas("Canvas"), false);
        animator = root->GetComponent<Animator>();
        right = root->Find("Right");
        wrong = root->Find("Wrong");
    }
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    GameObject* right = nullptr;
    GameObject* wrong = nullptr;
};

}  // namespace

TEST_F(AnimatorFixture, StartsInTheDefaultState) {
    // No frame has run since the load, so the default state is already applied, and its
    // "deactivate" list has switched off both marks.
    EXPECT_EQ(animator->CurrentState(), "None");
    EXPECT_FALSE(right->ActiveSelf());
    EXPECT_FALSE(wrong->ActiveSelf());
}

TEST_F(AnimatorFixture, IntegerParameterPicksTheState) {
    animator->SetInteger("State", 1);
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Right");
    EXPECT_TRUE(right->ActiveSelf());
    EXPECT_FALSE(wrong->ActiveSelf());
    // The frame that enters the state shows the tween's "from" value; the 0.25 s after it bring
    // the scale to 1.
    EXPECT_EQ(RectTransform::Of(right)->localScale, Vec3(0, 0, 1));
    RunFor(0.25);
    EXPECT_NEAR(RectTransform::Of(right)->localScale.x, 1, 1e-5);
    Frames(10);
    // The value is still 1, so the "*" to "Right" condition matches in all ten frames while
    // "Right" is already current.
    EXPECT_EQ(animator->CurrentState(), "Right") << "a holding condition does not restart the state";
    animator->SetInteger("State", 2);
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Wrong");
    EXPECT_FALSE(right->ActiveSelf());
    EXPECT_TRUE(wrong->ActiveSelf());
    animator->SetInteger("State", 0);
    Frames(1);
    EXPECT_FALSE(wrong->ActiveSelf());
}

TEST_F(AnimatorFixture, TriggersAreConsumedOnceAndMayRestartTheirState) {
    auto* icon = RectTransform::Of(root->Find("Icon"));
    animator->SetTrigger("Refresh");
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Spin");
    RunFor(0.25);
    // Half of the 0.5 s turn gives about half of -360; the margin of 8 degrees allows for frame
    // steps.
    EXPECT_NEAR(icon->localEulerAngles.z, -180, 8);
    // "*" includes "Spin" itself, so the trigger can enter the state that is already current.
    animator->SetTrigger("Refresh");
    Frames(1);
    EXPECT_NEAR(icon->localEulerAngles.z, 0, 1e-5) << "the state starts again from its from value";
    RunFor(1.0);
    EXPECT_FLOAT_EQ(icon->localEulerAngles.z, -360);
    // The state stays after its tween ends: the trigger is used up, and a "State" of 0 leads to
    // "None" only from "Right" or "Wrong".
    EXPECT_EQ(animator->CurrentState(), "Spin");
}

TEST_F(AnimatorFixture, UnknownParametersAreReportedAndIgnored) {
    // "Stat" is not declared and "State" is an integer, not a trigger, so each of these two calls
    // logs one warning.
    animator->SetInteger("Stat", 1);
    animator->SetTrigger("State");
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "None");
    EXPECT_EQ(animator->GetInteger("Stat"), 0);
    // The count is taken after GetInteger, so reading an unknown parameter gives 0 without a
    // warning.
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no integer parameter Stat"));
}

TEST_F(AnimatorFixture, CopiesAnimateTheirOwnObjects) {
    GameObject* copy = LayoutLoader::Copy(root);
    auto* a = copy->GetComponent<Animator>();
    // Only the copy's animator is told, so its references must lead to the copy's own children and
    // leave the original's marks off.
    a->SetInteger("State", 1);
    Frames(1);
    EXPECT_TRUE(copy->Find("Right")->ActiveSelf());
    EXPECT_FALSE(right->ActiveSelf());
}

TEST_F(UiFixture, BadAnimatorDataFailsTheLoad) {
    // "X" is not declared as a state either, but the error expected is the one about the missing
    // condition.
    const char* bad = R"({"root": {"name": "A", "components": [{"type": "Animator",
        "transitions": [{"from": "*", "to": "X"}]}]}})";
    try {
        LayoutLoader::InstantiateDocument(Json::parse(bad), "UI/A", nullptr, false);
        FAIL();
    } catch (const LayoutError& e) {
        // The message leads to the fault: document, object, component field and index in the list.
        EXPECT_STREQ(
            e.what(),
            "UI/A: A [Animator.transitions][0]: a transition needs a \"trigger\" or a parameter condition");
    }
}
