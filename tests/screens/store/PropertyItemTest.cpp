/*
 * Checks a badge that shows an amount and an icon, above all what happens when icon loads finish
 * late. Icons load on workers, so the tests run frames until a sprite arrives or a fixed time has
 * passed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/common/PropertyItem.h"
#include "support/ScreenFixture.h"

namespace {

class PropertyItemTest : public ScreenFixture {
protected:
    // Wires the parts by hand: the text sits on the badge's own object, the icon on a child
    // object.
    PropertyItem* Badge() {
        auto* obj = eng::GameObject::New("Badge");
        auto* badge = obj->AddComponent<PropertyItem>();
        badge->mText = obj->AddComponent<eng::Text>();
        badge->mIcon = eng::GameObject::New("Icon", obj)->AddComponent<eng::Image>();
        return badge;
    }
    /// Runs frames for a while of real time, so loads on the workers can arrive.
    void PumpAWhile() {
        // The sleeps add up to at least 100 ms; frames alone could be over before a worker has
        // finished.
        for (int i = 0; i < 100; ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(PropertyItemTest, AmountsReadInDecimalAndNegativesAsDashes) {
    EXPECT_EQ(PropertyItem::AmountText(0), "0");
    EXPECT_EQ(PropertyItem::AmountText(1234), "1234");
    EXPECT_EQ(PropertyItem::AmountText(-1), "---");
    PropertyItem* badge = Badge();
    badge->SetText(PropertyItem::AmountText(15));
    EXPECT_EQ(badge->mText->GetText(), "15");
}

TEST_F(PropertyItemTest, OfTwoIconLoadsInFlightTheLaterCallWins) {
    PropertyItem* badge = Badge();
    // No frame runs between the two calls, so the second comes before the first icon can be shown.
    badge->SetIcon("Icon/power");
    badge->SetIcon("Icon/life");
    ASSERT_TRUE(PumpUntil(engine(), [&] { return badge->mIcon->sprite != nullptr; }));
    PumpAWhile();  // the earlier load has arrived too by now
    EXPECT_EQ(badge->mIcon->sprite->address, "Icon/life");
}

TEST_F(PropertyItemTest, AnIconArrivingAfterTheBadgeWentIsDropped) {
    PropertyItem* badge = Badge();
    badge->SetIcon("Icon/refresh");
    // Destroyed before any frame has run, so the icon has no badge left when it arrives.
    eng::GameObject::Destroy(badge->gameObject());
    PumpAWhile();  // nothing to show it on, and nothing fails
    EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "Icon/refresh"));
}

}  // namespace
