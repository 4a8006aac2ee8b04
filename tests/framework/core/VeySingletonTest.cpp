/*
 * Checks how a VeySingleton comes into being, is found again and is replaced. An instance can be
 * made by Inst or by adding the component to an object by hand; either way the first live one is
 * registered, while GetInstance only looks it up. CountingManager records its initialisation in
 * static members, and the fixture clears them before each test because they outlive the engine of
 * a single test.
 */
#include <gtest/gtest.h>

#include "framework/core/VeySingleton.h"
#include "support/EngineFixture.h"

namespace {

class CountingManager : public VeySingleton<CountingManager> {
public:
    static inline int initCount = 0;
    static inline CountingManager* seenInsideInit = nullptr;

protected:
    // Calls Inst from within its own creation. This only works if the instance is registered
    // before InitOnCreate runs; otherwise the call would start making another one.
    void InitOnCreate() override {
        ++initCount;
        seenInsideInit = Inst();  // must be this instance, not a second one
    }
};

class PlainManager : public VeySingleton<PlainManager> {};

class VeySingletonTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        CountingManager::initCount = 0;
        CountingManager::seenInsideInit = nullptr;
    }
    // Counts living root objects only, so a destroyed object that is still listed does not count.
    size_t CountObjectsNamed(const std::string& name) {
        size_t n = 0;
        for (auto& r : engine().Roots())
            if (r->IsAlive() && r->GetName() == name) ++n;
        return n;
    }
};

TEST_F(VeySingletonTest, InstCreatesOnePersistentObjectAndInitialisesOnce) {
    auto* a = CountingManager::Inst();
    auto* b = CountingManager::Inst();
    EXPECT_EQ(a, b);
    EXPECT_EQ(CountingManager::initCount, 1);
    EXPECT_EQ(CountObjectsNamed("CountingManager"), 1u);
    EXPECT_TRUE(a->GetGameObject().IsPersistent());
}

TEST_F(VeySingletonTest, InstInsideInitOnCreateReturnsTheInstanceUnderConstruction) {
    auto* a = CountingManager::Inst();
    EXPECT_EQ(CountingManager::seenInsideInit, a);
    EXPECT_EQ(CountObjectsNamed("CountingManager"), 1u);
}

TEST_F(VeySingletonTest, GetInstanceNeverCreates) {
    EXPECT_EQ(PlainManager::GetInstance(), nullptr);
    // The lookup must not leave an empty carrier object behind either.
    EXPECT_TRUE(engine().Roots().empty());
    auto* inst = PlainManager::Inst();
    EXPECT_EQ(PlainManager::GetInstance(), inst);
}

TEST_F(VeySingletonTest, ScenePlacedInstanceIsRegisteredAndRenamed) {
    // Adding the component is enough: it is registered at once, without a call to Inst and without
    // a frame.
    auto* placed = eng::GameObject::New("AudioRoot")->AddComponent<CountingManager>();
    EXPECT_EQ(CountingManager::GetInstance(), placed);
    EXPECT_EQ(placed->GetGameObject().GetName(), "CountingManager");
    EXPECT_TRUE(placed->GetGameObject().IsPersistent());
    EXPECT_EQ(CountingManager::Inst(), placed);
    EXPECT_EQ(CountingManager::initCount, 1);
    EXPECT_EQ(engine().Roots().size(), 1u);
}

TEST_F(VeySingletonTest, SecondInstanceIsNeitherRegisteredNorInitialisedNorDestroyed) {
    auto* first = CountingManager::Inst();
    auto* obj = eng::GameObject::New("Other");
    auto* second = obj->AddComponent<CountingManager>();
    // Gives the engine a frame in which a delayed destruction would show.
    Frames(1);
    EXPECT_EQ(CountingManager::Inst(), first);
    EXPECT_EQ(CountingManager::initCount, 1);
    EXPECT_TRUE(second->IsAlive());
    EXPECT_EQ(obj->GetName(), "Other");
}

TEST_F(VeySingletonTest, DestroyedInstanceCountsAsNoneAndIsMadeAfresh) {
    auto* first = CountingManager::Inst();
    eng::GameObject::Destroy(first->gameObject());
    // Checked before the frame runs: an instance counts as gone as soon as it is marked for
    // destruction.
    EXPECT_EQ(CountingManager::GetInstance(), nullptr);
    Frames(1);
    auto* fresh = CountingManager::Inst();
    EXPECT_TRUE(fresh->IsAlive());
    // Once for the destroyed instance and once for the new one.
    EXPECT_EQ(CountingManager::initCount, 2);
}

TEST(SimpleTypeNameTest, DropsNamespacesAndTemplateArguments) {
    // The class sits in an unnamed namespace, whose prefix has to disappear from the name too.
    EXPECT_EQ(SimpleTypeName(typeid(CountingManager)), "CountingManager");
    EXPECT_EQ(SimpleTypeName(typeid(eng::Engine)), "Engine");
}

}  // namespace
