/*
 * Checks three small device services: the notch query, the component that switches its object off,
 * and the OneSignal singleton. The first two tests set the current platform themselves and repeat
 * the same checks for several platforms, so a platform-dependent answer would show up. The third
 * looks at how the singleton comes into being and expects a frame with it to log nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "framework/services/DisableCameraOnMobile.h"
#include "framework/services/NativeInterface.h"
#include "framework/services/OneSignalNotification.h"
#include "support/EngineFixture.h"

namespace {

class DeviceQueriesTest : public EngineFixture {
protected:
    void TearDown() override {
        // The current platform outlives a test, so it goes back to Android before the next one
        // runs.
        eng::Platform::SetCurrent(eng::RuntimePlatform::Android);
        EngineFixture::TearDown();
    }
};

TEST_F(DeviceQueriesTest, NoScreenHasANotch) {
    for (auto p : {eng::RuntimePlatform::Android, eng::RuntimePlatform::IPhonePlayer,
                   eng::RuntimePlatform::WindowsEditor, eng::RuntimePlatform::Other}) {
        eng::Platform::SetCurrent(p);
        EXPECT_FALSE(NativeInterface::IsNotchScreen());
    }
}

TEST_F(DeviceQueriesTest, DisableCameraSwitchesItsObjectOffWhenItStarts) {
    for (auto p : {eng::RuntimePlatform::Android, eng::RuntimePlatform::WindowsEditor}) {
        eng::Platform::SetCurrent(p);
        auto* camera = eng::GameObject::New("Main Camera");
        auto* child = eng::GameObject::New("Child", camera);
        camera->AddComponent<DisableCameraOnMobile>();
        EXPECT_TRUE(camera->ActiveSelf()) << "not before it starts";
        // Adding the component changes nothing yet; this frame does. The child is never switched
        // off itself and goes inactive through its parent.
        Frames(1);
        EXPECT_FALSE(camera->ActiveSelf());
        EXPECT_FALSE(child->ActiveInHierarchy());
    }
}

TEST_F(DeviceQueriesTest, OneSignalIsAnEmptyManager) {
    EXPECT_EQ(OneSignalNotification::GetInstance(), nullptr);
    auto* manager = OneSignalNotification::Inst();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject().GetName(), "OneSignalNotification");
    Frames(1);
    EXPECT_TRUE(log.Records().empty());
}

}  // namespace
