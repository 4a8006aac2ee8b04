#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/common/PropertyItem.h"
#include "support/ScreenFixture.h"

namespace {

class PropertyItemTest : public ScreenFixture {
protected:
    PropertyItem* Badge() {
        auto* obj = eng::GameObject::New("Badge");
        auto* badge = obj->AddComponent<PropertyItem>();
        badge->mText = obj->AddComponent<eng::Text>();
        badge->mIcon = eng::GameObject::New("Icon", obj)->AddComponent<eng::Image>();
        return badge;
    }
    /// Runs frames until every load of a slot has come back (only the holders outside the loads are
    /// left): loads read on worker threads, so this is a wait for them, with a limit against a hang.
    bool LoadsBack(const SpriteLoads::Slot& slot, long holders) {
        return PumpUntil(engine(), [&] { return slot.use_count() == holders; });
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
    badge->SetIcon("Icon/power");
    badge->SetIcon("Icon/life");
    ASSERT_TRUE(LoadsBack(badge->IconSlot(), 1)) << "both loads have come back";
    ASSERT_NE(badge->mIcon->sprite, nullptr);
    EXPECT_EQ(badge->mIcon->sprite->address, "Icon/life");
}

TEST_F(PropertyItemTest, AnEarlierIconArrivingAfterALaterCallIsDropped) {
    // The later call asks for an icon that is not there, so whichever load comes back first, the earlier
    // icon must not be shown in its stead.
    PropertyItem* badge = Badge();
    badge->SetIcon("Icon/power");
    badge->SetIcon("Icon/not-shipped");
    ASSERT_TRUE(LoadsBack(badge->IconSlot(), 1)) << "both loads have come back";
    EXPECT_EQ(badge->mIcon->sprite, nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Icon/not-shipped"));
}

TEST_F(PropertyItemTest, AnIconArrivingAfterTheBadgeWentIsDropped) {
    PropertyItem* badge = Badge();
    badge->SetIcon("Icon/refresh");
    SpriteLoads::Slot slot = badge->IconSlot();
    eng::GameObject::Destroy(badge->gameObject());
    ASSERT_TRUE(LoadsBack(slot, 1)) << "the load has come back with nothing to show it on";
    EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "Icon/refresh"));
}

}  // namespace
