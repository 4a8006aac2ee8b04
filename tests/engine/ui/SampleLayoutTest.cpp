/*
 * Loads a sample layout and drives its controls through simulated input, as a user would. Controls
 * are looked up by name through NamedChildren, operated with UiAutomation, and checked after a
 * frame or a short run of time has let the input take effect. The steps share one instance, so
 * later ones see the state that earlier ones left.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/NamedChildren.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SnapScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiDrawList.h"

using namespace eng;

TEST_F(UiFixture, SampleLayoutShowsEveryControlAndWorksThroughInput) {
    GameObject* sample = LayoutLoader::InstantiateNow("UI/UISample");
    ASSERT_NE(sample, nullptr);
    auto* names = sample->GetComponent<NamedChildren>();
    ASSERT_NE(names, nullptr);
    Frames(1);

    int clicks = 0;
    names->Get<Button>("R_Ok_Button")->onClick.AddListener([&] { ++clicks; });
    // Adding 100 instead of 1 tells the two buttons apart: a total of 1 means that the locked one
    // did not fire.
    names->Get<Button>("R_Locked_Button")->onClick.AddListener([&] { clicks += 100; });
    EXPECT_TRUE(UiAutomation::Click(names->Get("R_Ok_Button")));
    UiAutomation::Click(names->Get("R_Locked_Button"));
    Frames(1);
    EXPECT_EQ(clicks, 1);

    auto* rank = names->Get<Toggle>("R_Rank_Toggle");
    auto* match = names->Get<Toggle>("R_Match_Toggle");
    EXPECT_TRUE(rank->IsOn());
    UiAutomation::Click(match->gameObject());
    Frames(1);
    EXPECT_TRUE(match->IsOn());
    // Rank was on at the start; turning Match on must switch it off, as the two exclude each
    // other.
    EXPECT_FALSE(rank->IsOn());

    auto* field = names->Get<InputField>("R_Name_InputField");
    UiAutomation::Type(field->gameObject(), "  李太白  ");
    Frames(1);
    EXPECT_EQ(field->GetText(), "  李太白  ");
    // The spaces at both ends must survive in the stored value and in the text shown.
    EXPECT_EQ(UiAutomation::ReadText(UiAutomation::FindByName("Text", field->gameObject())), "  李太白  ");

    auto* list = names->Get<ScrollRect>("R_List_ScrollRect");
    float before = list->content->anchoredPosition.y;
    UiAutomation::Drag(list->gameObject(), {0, -300});
    Frames(2);
    EXPECT_GT(list->content->anchoredPosition.y, before);

    // These characters take three bytes each in UTF-8, so six bytes are the first two of them.
    EXPECT_EQ(UiAutomation::ReadText(names->Get("R_Poem_Text")).substr(0, 6), "床前");
    // The toast lets touches through to what is under it.
    EXPECT_FALSE(UiAutomation::IsHittable(names->Get("R_Toast")));

    auto* seasons = names->Get<SnapScrollList>("R_Seasons_SnapScrollList");
    ASSERT_NE(seasons, nullptr);
    EXPECT_EQ(seasons->NearestIndex(), 0);
    UiAutomation::Drag(seasons->gameObject(), {-200, 0});
    // Gives the list time to settle on the next entry after the drag.
    RunFor(0.5);
    EXPECT_EQ(seasons->NearestIndex(), 1);

    auto* mark = names->Get<Animator>("R_Result_Animator");
    mark->SetInteger("State", 2);
    // The animator applies the new state as time passes, not inside SetInteger.
    RunFor(0.25);
    EXPECT_TRUE(UiAutomation::FindByName("Wrong", mark->gameObject())->ActiveSelf());
    EXPECT_FALSE(UiAutomation::FindByName("Right", mark->gameObject())->ActiveSelf());

    UiDrawList draw;
    draw.Build();
    EXPECT_GT(draw.ItemCount(), 40u);
}
