/*
 * Checks the event bus by what its handlers write down: each call adds a line of text to a shared
 * journal, and the tests compare that journal with the expected order. SendEvent puts an event in
 * a queue that is emptied in the next update, so those tests run a frame before they look, while
 * SendEventNow calls the handlers before it returns. Handlers are compared by value, which lets a
 * listener unregister with a newly built one. The last tests cover that comparison and the numbers
 * of the event ids.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/VeyEventManager.h"
#include "support/EngineFixture.h"

namespace {

// A screen-like listener: every register/unregister call makes a new handler of the same method.
struct Listener {
    std::string name;
    // Not owned: the journal must live as long as the listener can still receive events.
    std::vector<std::string>* journal;
    // Writes "a:2001" without a parameter and "a:4005:5" with the value 5. The cast is not
    // checked, so an event sent to a Listener must carry either null or a VeyIntEventParam.
    void OnEvent(int id, VeyEventParam* p) {
        journal->push_back(name + ":" + std::to_string(id) +
                           (p ? ":" + std::to_string(static_cast<VeyIntEventParam*>(p)->value) : ""));
    }
    // The handler holds the address of this listener, so the object must stay where it is while it
    // is registered.
    VeyEventCallback Handler() { return VeyEventCallback(this, &Listener::OnEvent); }
};

class VeyEventManagerTest : public EngineFixture {
protected:
    VeyEventManager* bus() { return VeyEventManager::Inst(); }
    // Both listeners write to this one journal, which makes the order between them visible.
    std::vector<std::string> j;
    Listener a{"a", &j}, b{"b", &j};
};

TEST_F(VeyEventManagerTest, QueuedEventsAreDeliveredInOrderInTheNextUpdate) {
    bus()->RegisterEvent(EventID::OnItemsDataChanged, a.Handler());
    bus()->RegisterEvent(EventID::OnSystemInited, a.Handler());
    bus()->SendEvent(EventID::OnItemsDataChanged);
    bus()->SendEvent(EventID::OnSystemInited, std::make_shared<VeyIntEventParam>(5));
    bus()->SendEvent(EventID::OnItemsDataChanged);
    // Nothing may arrive before a frame has run, even though handlers are already registered.
    EXPECT_TRUE(j.empty());
    Frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"a:2001", "a:4005:5", "a:2001"}));
    EXPECT_TRUE(bus()->QueuedEvents().empty());
}

TEST_F(VeyEventManagerTest, RegisteringTwiceKeepsOneHandlerAndMovesItLast) {
    bus()->RegisterEvent(EventID::OnRankPlayGameExit, a.Handler());
    bus()->RegisterEvent(EventID::OnRankPlayGameExit, b.Handler());
    // The second registration takes out the old entry and adds the handler at the end, so the
    // order goes from a, b to b, a.
    bus()->RegisterEvent(EventID::OnRankPlayGameExit, a.Handler());
    EXPECT_EQ(bus()->HandlerCount(EventID::OnRankPlayGameExit), 2u);
    bus()->SendEventNow(EventID::OnRankPlayGameExit);
    EXPECT_EQ(j, (std::vector<std::string>{"b:2005", "a:2005"}));
}

TEST_F(VeyEventManagerTest, ConnectionUnregistersWhenItGoesAndTravelsWhenMoved) {
    eng::Connection kept;
    {
        eng::Connection first = bus()->Connect(EventID::OnItemsDataChanged, a.Handler());
        eng::Connection second = bus()->Connect(EventID::OnItemsDataChanged, b.Handler());
        EXPECT_EQ(bus()->HandlerCount(EventID::OnItemsDataChanged), 2u);
        // The registration of b now belongs to kept. When the block ends, first takes a off the
        // bus, while the emptied second has nothing left to undo.
        kept = std::move(second);
    }
    bus()->SendEventNow(EventID::OnItemsDataChanged);
    EXPECT_EQ(j, (std::vector<std::string>{"b:2001"}));
    EXPECT_TRUE(kept.IsConnected());
    bus()->UnRegisterEvent(EventID::OnItemsDataChanged, b.Handler());  // undone by hand
    // The connection looks at the real registration and not at a flag of its own, so it notices
    // that b was removed behind its back. The Disconnect that follows then has nothing to do.
    EXPECT_FALSE(kept.IsConnected());
    kept.Disconnect();
    EXPECT_FALSE(bus()->HasHandlers(EventID::OnItemsDataChanged));
}

TEST_F(VeyEventManagerTest, ConnectionOutlivingTheBusUndoesNothing) {
    eng::Connection c = bus()->Connect(EventID::OnSystemInited, a.Handler());
    // Destroys the object that carries the bus while the connection still refers to it.
    // GetInstance is used for the checks afterwards because bus() would create a new one.
    eng::GameObject::Destroy(bus()->gameObject());
    Frames(1);
    ASSERT_EQ(VeyEventManager::GetInstance(), nullptr);
    EXPECT_FALSE(c.IsConnected());
    c.Disconnect();
    EXPECT_EQ(VeyEventManager::GetInstance(), nullptr) << "undoing creates no new bus";
}

TEST_F(VeyEventManagerTest, UnregisteringTheOnlyHandlerRemovesTheIdAndLaterEventsDrop) {
    bus()->RegisterEvent(EventID::OnMatchPlayForceSync, a.Handler());
    // This is a different handler object from the registered one, and it is found because target
    // and method are equal.
    bus()->UnRegisterEvent(EventID::OnMatchPlayForceSync, a.Handler());
    EXPECT_FALSE(bus()->HasHandlers(EventID::OnMatchPlayForceSync));
    bus()->UnRegisterEvent(EventID::OnMatchPlayForceSync, a.Handler());  // no entry: nothing happens
    bus()->UnRegisterEvent(12345, b.Handler());
    // With no handler left the event is dropped: after the frame neither the journal nor the queue
    // holds it.
    bus()->SendEvent(EventID::OnMatchPlayForceSync);
    Frames(1);
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(bus()->QueuedEvents().empty());
}

TEST_F(VeyEventManagerTest, EventSentDuringDeliveryIsDeliveredInTheSamePassAfterQueuedOnes) {
    struct Chain {
        std::vector<std::string>* journal;
        // Sends a further event from inside a delivery, but only for one id, so the chain ends
        // after one step.
        void OnEvent(int id, VeyEventParam*) {
            journal->push_back("chain:" + std::to_string(id));
            if (id == EventID::OnSoloLevelDataChanged)
                VeyEventManager::Inst()->SendEvent(EventID::OnPoemResultDataChanged);
        }
    } chain{&j};
    bus()->RegisterEvent(EventID::OnSoloLevelDataChanged, VeyEventCallback(&chain, &Chain::OnEvent));
    bus()->RegisterEvent(EventID::OnPoemResultDataChanged, VeyEventCallback(&chain, &Chain::OnEvent));
    bus()->RegisterEvent(EventID::OnItemsDataChanged, VeyEventCallback(&chain, &Chain::OnEvent));
    bus()->SendEvent(EventID::OnSoloLevelDataChanged);
    bus()->SendEvent(EventID::OnItemsDataChanged);
    Frames(1);
    // The queue starts as 2003, 2001. Handling 2003 adds 3003 behind 2001, and the same pass goes
    // on until the queue is empty, giving 2003, 2001, 3003.
    EXPECT_EQ(j, (std::vector<std::string>{"chain:2003", "chain:2001", "chain:3003"}));
    // A second frame shows that the late event was not delivered again.
    Frames(1);
    EXPECT_EQ(j.size(), 3u);
}

TEST_F(VeyEventManagerTest, HandlerUnregisteredByAnEarlierOneStillGetsTheCurrentEventOnly) {
    struct Remover {
        Listener* victim;
        std::vector<std::string>* journal;
        void OnEvent(int id, VeyEventParam*) {
            journal->push_back("remover");
            // Runs while the bus is going through the handlers of this very id, so the list
            // changes during its own delivery.
            VeyEventManager::Inst()->UnRegisterEvent(id, victim->Handler());
        }
    } remover{&b, &j};
    bus()->RegisterEvent(EventID::OnFortuneStoreAdNumChanged, VeyEventCallback(&remover, &Remover::OnEvent));
    bus()->RegisterEvent(EventID::OnFortuneStoreAdNumChanged, b.Handler());
    bus()->SendEvent(EventID::OnFortuneStoreAdNumChanged);
    bus()->SendEvent(EventID::OnFortuneStoreAdNumChanged);
    Frames(1);
    // The first event still reaches b, since its round of handlers was settled before the removal.
    // The second event finds only the remover.
    EXPECT_EQ(j, (std::vector<std::string>{"remover", "b:2004", "remover"}));
}

TEST_F(VeyEventManagerTest, SameIdThreeTimesIsDeliveredThreeTimes) {
    bus()->RegisterEvent(EventID::OnRankDataListReceived, a.Handler());
    // Equal ids waiting in the queue are not merged into one.
    for (int i = 0; i < 3; ++i) bus()->SendEvent(EventID::OnRankDataListReceived);
    Frames(1);
    EXPECT_EQ(j.size(), 3u);
}

TEST_F(VeyEventManagerTest, FailingHandlerIsReportedAndTheOthersGoOn) {
    struct Thrower {
        void OnEvent(int, VeyEventParam*) { throw std::runtime_error("handler broke"); }
    } thrower;
    // The throwing handler is registered first, so a is only reached if the bus carries on after
    // the exception.
    bus()->RegisterEvent(EventID::OnMatchDataListReceived, VeyEventCallback(&thrower, &Thrower::OnEvent));
    bus()->RegisterEvent(EventID::OnMatchDataListReceived, a.Handler());
    bus()->SendEvent(EventID::OnMatchDataListReceived);
    bus()->SendEvent(EventID::OnMatchDataListReceived);
    Frames(1);
    // One entry for each of the two events: the exception stops neither the remaining handlers nor
    // the rest of the queue.
    EXPECT_EQ(j.size(), 2u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "handler broke"));
    EXPECT_TRUE(bus()->QueuedEvents().empty());
}

TEST_F(VeyEventManagerTest, ResetDropsQueueAndRegistrations) {
    bus()->RegisterEvent(EventID::OnVersioinInfoLoaded, a.Handler());
    bus()->SendEvent(EventID::OnVersioinInfoLoaded);
    // The event is already queued here, so Reset has to clear the waiting events as well as the
    // handlers.
    bus()->Reset();
    Frames(1);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(bus()->HasHandlers(EventID::OnVersioinInfoLoaded));
}

TEST(VeyEventCallbackTest, EqualByTargetAndOperation) {
    struct T {
        void F(int, VeyEventParam*) {}
        void G(int, VeyEventParam*) {}
    } x, y;
    // Two separately built callbacks are equal when both the object and the method match; a
    // difference in either one makes them unequal.
    EXPECT_EQ(VeyEventCallback(&x, &T::F), VeyEventCallback(&x, &T::F));
    EXPECT_FALSE(VeyEventCallback(&x, &T::F) == VeyEventCallback(&x, &T::G));
    EXPECT_FALSE(VeyEventCallback(&x, &T::F) == VeyEventCallback(&y, &T::F));
}

// The journal texts above contain these numbers, for example "a:2001", so a changed id would also
// break those tests.
TEST(EventIDTest, IdsHaveTheirValues) {
    EXPECT_EQ(EventID::OnVersioinInfoLoaded, 1006);
    EXPECT_EQ(EventID::OnLanguageSettingChanged, 1007);
    EXPECT_EQ(EventID::OnItemsDataChanged, 2001);
    EXPECT_EQ(EventID::OnRankPlayGameEndDataReceived, 2002);
    EXPECT_EQ(EventID::OnSoloLevelDataChanged, 2003);
    EXPECT_EQ(EventID::OnFortuneStoreAdNumChanged, 2004);
    EXPECT_EQ(EventID::OnRankPlayGameExit, 2005);
    EXPECT_EQ(EventID::OnMatchPlayForceSync, 2006);
    EXPECT_EQ(EventID::OnPoemResultDataChanged, 3003);
    EXPECT_EQ(EventID::OnRankDataListReceived, 3004);
    EXPECT_EQ(EventID::OnMatchDataListReceived, 3005);
    EXPECT_EQ(EventID::OnSystemInited, 4005);
}

}  // namespace
