/*
 * Drives VeyResManager against files written to a temporary asset root, through loads that take a
 * callback, loads that are awaited, and preloading. A load only gets going here, and its result
 * turns up while PumpUntil or Frames advances the engine, so the tests start work, check what must
 * hold at once and then pump. A failed load has two routes out: the callback form writes it to the
 * log, while the awaited form hands the exception to whoever awaits or reads the task. Callbacks
 * capture test locals by reference, which therefore have to outlive the pumping.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/assets/VeyResManager.h"
#include "support/AssetPump.h"
#include "support/EngineFixture.h"
#include "support/TempAssetRoot.h"

namespace {

class VeyResManagerTest : public EngineFixture {
protected:
    // Files go in with an extension, such as "UI/UIMainPanel.json", while the loads ask for the
    // bare address "UI/UIMainPanel".
    TempAssetRoot assets;
};

TEST_F(VeyResManagerTest, IsASingletonOnAPersistentObject) {
    VeyResManager* manager = VeyResManager::Inst();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject().GetName(), "VeyResManager");
    EXPECT_EQ(VeyResManager::Inst(), manager);
}

TEST_F(VeyResManagerTest, TwoLoadsOfOneAddressBothComplete) {
    assets.Write("UI/UIMainPanel.json", "{}");
    std::vector<std::shared_ptr<eng::TextAsset>> arrived;
    auto mainThread = std::this_thread::get_id();
    // The result is and-ed in each callback, so one arrival on another thread leaves it false even
    // if the other arrival is on the right one.
    bool onMain = true;
    for (int i = 0; i < 2; ++i)
        VeyResManager::Inst()->LoadAssetAsync<eng::TextAsset>(
            "UI/UIMainPanel", [&](std::shared_ptr<eng::TextAsset> a) {
                onMain = onMain && std::this_thread::get_id() == mainThread;
                arrived.push_back(std::move(a));
            });
    EXPECT_TRUE(arrived.empty()) << "returns at once";
    ASSERT_TRUE(PumpUntil(engine(), [&] { return arrived.size() == 2; }));
    EXPECT_TRUE(onMain);
    // Both assets are still held by the vector, so equal addresses could only mean one shared
    // object, not memory reused after a release.
    EXPECT_NE(arrived[0].get(), arrived[1].get()) << "two loads, no cache";
    // The pump stops as soon as the count reaches 2. These extra frames give a surplus callback
    // the chance to show up.
    Frames(5);
    EXPECT_EQ(arrived.size(), 2u) << "once per load";
}

TEST_F(VeyResManagerTest, AMissingAddressNeverCallsTheCallbackAndIsLogged) {
    int calls = 0;
    VeyResManager::Inst()->LoadAssetAsync<eng::TextAsset>("UI/UINoSuchPanel",
                                                          [&](std::shared_ptr<eng::TextAsset>) { ++calls; });
    // With no callback to wait for, the error line is the only sign that the load has finished.
    // Checking the call count before it appears would prove nothing.
    ASSERT_TRUE(PumpUntil(engine(), [&] { return log.Contains(eng::LogLevel::Error, "UI/UINoSuchPanel"); }));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(log.Contains("nobody awaited")) << "the failure is reported once";
}

TEST_F(VeyResManagerTest, ACallbackThatThrowsIsLogged) {
    assets.Write("Icons/power.txt", "x");
    bool called = false;
    VeyResManager::Inst()->LoadAssetAsync<eng::TextAsset>("Icons/power",
                                                          [&](std::shared_ptr<eng::TextAsset>) {
                                                              // Set before the throw, because the pump below waits
                                                              // on this flag and would not see it otherwise.
                                                              called = true;
                                                              throw std::runtime_error("boom");
                                                          });
    ASSERT_TRUE(PumpUntil(engine(), [&] { return called; }));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "boom"));
}

TEST_F(VeyResManagerTest, CallbackArrivesAfterTheAskerIsGone) {
    assets.Write("Icons/life.txt", "life");
    auto* asker = eng::GameObject::New("Asker");
    std::string got;
    VeyResManager::Inst()->LoadAssetAsync<eng::TextAsset>(
        "Icons/life", [&got](std::shared_ptr<eng::TextAsset> a) { got = a->Text(); });
    // The asker goes before any frame has run. The lambda captures only the test's string, so the
    // load has no tie to the destroyed object and still delivers.
    eng::GameObject::Destroy(asker);
    ASSERT_TRUE(PumpUntil(engine(), [&] { return !got.empty(); }));
    EXPECT_EQ(got, "life");
}

// Carries no behaviour; it exists so that a routine can be started with a component as its owner.
struct AskingScreen : eng::Component {};

// The name is taken by value so that the coroutine frame owns a copy across the suspension. The
// vector is only pointed at, and must outlive the routine.
eng::Routine ShowLife(std::string who, std::vector<std::string>* got) {
    auto text = co_await VeyResManager::Inst()->LoadAssetAsync<eng::TextAsset>("Icons/life");
    got->push_back(who + ":" + text->Text());
}

TEST_F(VeyResManagerTest, ARoutineAwaitsALoadAndStopsWithItsScreen) {
    assets.Write("Icons/life.txt", "life");
    auto* live = eng::GameObject::New("Live")->AddComponent<AskingScreen>();
    auto* gone = eng::GameObject::New("Gone")->AddComponent<AskingScreen>();
    std::vector<std::string> got;
    engine().StartRoutine(live, ShowLife("live", &got)).Release();
    engine().StartRoutine(gone, ShowLife("gone", &got)).Release();
    // Destroying the owner before the first pump catches its routine while it is still waiting for
    // the load.
    eng::GameObject::Destroy(gone->gameObject());
    ASSERT_TRUE(PumpUntil(engine(), [&] { return !got.empty(); }));
    // The live routine's entry ends the pump. Two more frames let a routine that wrongly survived
    // its screen add "gone:life", which would break the exact comparison below.
    Frames(2);
    EXPECT_EQ(got, std::vector<std::string>{"live:life"});
}

// The address is copied into the coroutine frame, whereas the two flags are references into the
// caller and must live until the task is done. Only AssetNotFound sets the failure flag; another
// kind of exception would leave both flags false.
eng::Task<void> AwaitHeadIcon(std::string address, bool& failed, bool& loaded) {
    try {
        auto texture = co_await VeyResManager::Inst()->LoadAssetAsync<eng::Texture2D>(address);
        loaded = texture != nullptr;
    } catch (const eng::AssetNotFound&) {
        failed = true;
    }
}

TEST_F(VeyResManagerTest, AnAwaitedLoadOfAMissingHeadIconFailsTheAwaitingTask) {
    bool failed = false, loaded = false;
    auto task = AwaitHeadIcon("HeadIcon/tobrin-99", failed, loaded);
    ASSERT_TRUE(PumpUntil(engine(), [&] { return task.IsDone(); }));
    EXPECT_TRUE(failed);
    EXPECT_FALSE(loaded);

    // The same failure without an awaiting coroutine: the task still counts as done, and the
    // stored exception comes out when the result is read.
    auto direct = VeyResManager::Inst()->LoadAssetAsync<eng::Texture2D>("HeadIcon/tobrin-99");
    ASSERT_TRUE(PumpUntil(engine(), [&] { return direct.IsDone(); }));
    EXPECT_THROW(direct.Result(), eng::AssetNotFound);
}

TEST_F(VeyResManagerTest, PreloadCallsBackAtOnceAndKeepsNothing) {
    int done = 0;
    VeyResManager::Inst()->PreloadAssets({"UI/UIMainPanel", "HeadIcon/tobrin-01"}, [&] { ++done; });
    // No frame runs between the call and this check, and neither address has a file, so the
    // callback depends on no loading at all.
    EXPECT_EQ(done, 1);
    VeyResManager::Inst()->PreloadAssets({"UI/UIMainPanel"}, nullptr);
    EXPECT_EQ(VeyResManager::Inst()->GetAsset("UI/UIMainPanel"), nullptr);
    EXPECT_TRUE(VeyResManager::Inst()->preloadedAssetDict.empty());
}

}  // namespace
