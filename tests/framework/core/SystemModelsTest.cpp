/*
 * Checks the starting language in SystemModels and that changing it both stores the value and
 * queues an event.
 */
#include <gtest/gtest.h>

#include "framework/core/EventID.h"
#include "framework/core/SettingData.h"
#include "framework/core/SystemModels.h"
#include "framework/core/VeyEventManager.h"
#include "support/EngineFixture.h"

namespace {

class SystemModelsTest : public EngineFixture {};

TEST_F(SystemModelsTest, SettingsStartInChinese) {
    EXPECT_EQ(SettingData{}.appLanguage, EnAppLanguage::Chinese);
    // Must come before the Inst call below: GetInstance only reports an existing object, whereas
    // Inst creates one.
    EXPECT_EQ(SystemModels::GetInstance(), nullptr);
    auto* models = SystemModels::Inst();
    EXPECT_EQ(models->settingData.appLanguage, EnAppLanguage::Chinese);
    EXPECT_EQ(models->GetGameObject().GetName(), "SystemModels");
    // Pins the numeric values, so reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(EnAppLanguage::English), 0);
    EXPECT_EQ(static_cast<int>(EnAppLanguage::Chinese), 1);
}

TEST_F(SystemModelsTest, ChangeLanguageStoresItAndQueuesTheEventWithoutAParameter) {
    auto& settings = SystemModels::Inst()->settingData;
    settings.ChangeLanguage(EnAppLanguage::English);
    EXPECT_EQ(settings.appLanguage, EnAppLanguage::English);
    // No frame has run since the change, so the event is still waiting in the queue instead of
    // having been dispatched.
    const auto& queued = VeyEventManager::Inst()->QueuedEvents();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].eventId, EventID::OnLanguageSettingChanged);
    EXPECT_EQ(queued[0].param, nullptr);
}

}  // namespace
