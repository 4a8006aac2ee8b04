/*
 * Runs the UI manager in a loaded first scene against small layouts written for the tests, and
 * follows panels from the open request through loading, opening, reordering and fading to
 * destruction. OpenPanel adds a queue entry at once, while the panel object arrives later, so
 * tests pump the engine before they look at it. RecordingPanel writes its hooks to one shared
 * list, and together with the captured log that list is the evidence for order and counts. Two
 * plain tests cover the key table and the comparison rules of UIData without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "framework/core/VeyEventManager.h"
#include "framework/services/AudioController.h"
#include "framework/ui/UIConfigs.h"
#include "framework/ui/UIEnums.h"
#include "support/UiSceneFixture.h"

namespace {

// One list shared by all recording panels, so entries outlast the panel that wrote them and a
// destroyed panel can still be checked. SetUp clears it, since a static would carry hooks over
// from one test to the next.
std::vector<std::string>& Hooks() {
    static std::vector<std::string> hooks;
    return hooks;
}

// A screen that records its hooks as "<object>:<hook>" and counts the events it receives.
class RecordingPanel : public UIPanel {
public:
    int events = 0;
    // Static because a test that destroys its panel cannot read that panel's own counter
    // afterwards. It is not cleared by SetUp, so a test that uses it must reset it first.
    static inline int heardByAny = 0;  // outlives the panels
    using UIWidget::GetComp;
    using UIWidget::RegisterEvent;

protected:
    void Note(const char* hook) { Hooks().push_back(GetGameObject().GetName() + ":" + hook); }
    void OnInitCompos() override { Note("OnInitCompos"); }
    void OnAfterInitCompos() override {
        Note("OnAfterInitCompos");
        // Registering the same event twice is deliberate: DestroyingAPanelUnregistersItsEvents
        // expects one list entry, one handler and one call from it.
        RegisterEvent(2001);
        RegisterEvent(2001);
    }
    void OnStart() override { Note("OnStart"); }
    void OnOpen() override { Note("OnOpen"); }
    void OnClose() override { Note("OnClose"); }
    void OnEvent(int, VeyEventParam*) override {
        ++events;
        ++heardByAny;
    }
};

// A screen whose generated-style base binds a text that its layout does not give.
class UnboundPanel : public RecordingPanel {
public:
    eng::Ref<eng::Text> R_Content_Text;
    eng::Ref<eng::GameObject> R_Content;

protected:
    void OnInitCompos() override {
        Note("OnInitCompos");
        // This binding asks for the object alone and succeeds, so the error in the refusal test
        // can be pinned on the typed binding below it.
        R_Content = BindComp("UI/UISettingPanel", "R_Content");
        R_Content_Text = BindComp<eng::Text>("UI/UISettingPanel", "R_Content_Text");
    }
};

// A panel layout: root canvas, raycaster, optional fade group, the recording panel and two named children
// (the second reuses the first's name).
std::string PanelLayout(const std::string& name, bool fade) {
    // With fade set, the root gains a CanvasGroup and the panel a transGroup reference. Both parts
    // are added together, so a layout has either a complete fade or none.
    std::string group = fade ? R"({"type": "CanvasGroup"},)" : "";
    std::string trans = fade ? R"(, "transGroup": {"ref": ""})" : "";
    return R"({"root": {"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Canvas"}, {"type": "GraphicRaycaster"}, )" +
           group + R"(
        {"type": "RecordingPanel", "contentRoot": {"ref": "Content"})" +
           trans + R"(}],
      "children": [
        {"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                            "sizeDelta": [0, 0]},
                                           {"type": "Image", "color": "#FFFFFFFF"}]},
        {"name": "Other", "components": [{"type": "RectTransform"}]}]},
      "names": [{"name": "R_Content", "path": "Content"}, {"name": "R_Content", "path": "Other"}]})";
}

class UIManagerTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        Hooks().clear();
        // Layouts name their components by string, so both test panels must be registered, with
        // the common panel fields, before a layout naming them is loaded.
        auto b = eng::ComponentRegistry::Get().Register<RecordingPanel>("RecordingPanel");
        FrameworkComponentTypes::PanelFields(b);
        auto u = eng::ComponentRegistry::Get().Register<UnboundPanel>("UnboundPanel");
        FrameworkComponentTypes::PanelFields(u);
        for (const char* name : {"UILoadingPanel", "UIMessagePanel", "UINewPlayerPanel", "UIPrivacyPanel",
                                 "UIMainPanel", "UISettingPanel", "UISolePlayPanel", "UIRankPlayPanel"})
            WriteLayout(std::string("UI/") + name, PanelLayout(name, false));
        // The assertion below is fatal, and a fatal failure in SetUp makes the framework skip the
        // test body, so tests may use manager without checking it.
        manager = LoadFirstScene();
        ASSERT_NE(manager, nullptr);
    }

    // Returns null in two cases: no entry has this key and signature, or the entry exists but its
    // panel has not arrived or was refused. Tests that need to tell them apart look at uiQueue
    // directly.
    RecordingPanel* PanelOf(int key, int signature = 1) {
        for (auto& item : manager->uiQueue())
            if (item->uiConfig.uiKey == key && item->signature == signature)
                return dynamic_cast<RecordingPanel*>(item->uiPanel.Get());
        return nullptr;
    }
    // Gives the orders in queue order and reads them from the entries, not from the canvases, so
    // it also covers panels that are still loading.
    std::vector<int> Orders(UILayer layer) {
        std::vector<int> out;
        for (auto& item : manager->uiQueue())
            if (item->uiConfig.uiLayer == layer) out.push_back(item->sortingOrder);
        return out;
    }
    // Matches the whole "<object>:<hook>" string, where the object name is the one given in the
    // layout.
    int Count(const std::string& hook) {
        int n = 0;
        for (auto& h : Hooks()) n += h == hook;
        return n;
    }

    // Not owned: the manager belongs to the scene, and one test destroys it while this pointer
    // still holds the old address.
    UIManager* manager = nullptr;
};

TEST(UIConfigsTest, EveryKeyHasItsAddressAndLayer) {
    struct Row {
        int key;
        const char* address;
        UILayer layer;
    };
    const Row rows[] = {
        {1, "UI/UIMainPanel", UILayer::Panel},           {2, "UI/UISoloLevelPanel", UILayer::Panel},
        {3, "UI/UILowPropertyMsgPanel", UILayer::Panel}, {4, "UI/UIStorePanel", UILayer::Panel},
        {5, "UI/UISolePlayPanel", UILayer::Panel},       {6, "UI/UIPrivacyPanel", UILayer::Popup},
        {8, "UI/UISettingPanel", UILayer::Panel},        {9, "UI/UIRankPlayPanel", UILayer::Panel},
        {10, "UI/UIRankEndPanel", UILayer::Panel},       {11, "UI/UIQuitRankPlayMsgPanel", UILayer::Panel},
        {12, "UI/UIRankPanel", UILayer::Panel},          {13, "UI/UIReadyPanel", UILayer::Panel},
        {14, "UI/UIMatchPlayPanel", UILayer::Panel},     {15, "UI/UIMatchEndPanel", UILayer::Panel},
        {16, "UI/UIFortuneStorePanel", UILayer::Panel},  {17, "UI/UILoadingPanel", UILayer::Popup},
        {18, "UI/UIMessagePanel", UILayer::Popup},       {19, "UI/UINewPlayerPanel", UILayer::Popup},
        {20, "UI/UIPopMessagePanel", UILayer::Popup},
    };
    // The equal size together with a successful lookup for each of the distinct keys below means
    // the table holds no further key. Adding a panel therefore needs a row here.
    EXPECT_EQ(UIConfigs::dataDict().size(), std::size(rows));
    for (auto& row : rows) {
        const UIConfig* c = UIConfigs::GetUIConfig(row.key);
        ASSERT_NE(c, nullptr) << row.key;
        EXPECT_EQ(c->uiResName, row.address);
        EXPECT_EQ(c->uiLayer, row.layer) << row.key;
    }
    // Key 7 is a gap in the numbering, so a lookup must report it as missing and not fall on a
    // neighbour.
    EXPECT_EQ(UIConfigs::GetUIConfig(7), nullptr);
}

TEST_F(UIManagerTest, UnknownKeyLogsAndChangesNothing) {
    UIManager::OpenPanel(99, 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "未找到99的配置"));
    EXPECT_TRUE(manager->uiQueue().empty());
}

TEST_F(UIManagerTest, LifecycleRunsInOrderWithItsLogLines) {
    UIManager::OpenPanel(UIEnums::UIMainPanel, 1);
    ASSERT_TRUE(PumpLoaded());
    Frames(1);
    // Comparing the whole list also catches a hook that runs twice or one that belongs to another
    // panel.
    std::vector<std::string> expected = {"UIMainPanel:OnInitCompos", "UIMainPanel:OnAfterInitCompos",
                                         "UIMainPanel:OnStart", "UIMainPanel:OnOpen"};
    EXPECT_EQ(Hooks(), expected);
    int loaded = log.IndexOf("==== 1 On Panel Loaded: UIMainPanel");
    int setData = log.IndexOf("==== 2 UIPanel UIMainPanel SetData");
    int open = log.IndexOf("==== 3 UIPanel UIMainPanel OpenUI");
    // A line that was not logged has a negative index and would pass the less-than checks below,
    // so the first index is tested on its own.
    ASSERT_GE(loaded, 0);
    EXPECT_LT(loaded, setData);
    EXPECT_LT(setData, open);

    RecordingPanel* panel = PanelOf(UIEnums::UIMainPanel);
    ASSERT_NE(panel, nullptr);
    // The panel lives under its layer's root, knows its key, layer and signature, and took the top offset.
    EXPECT_EQ(panel->GetGameObject().GetParent()->GetName(), "Panel");
    EXPECT_EQ(panel->uiKey, UIEnums::UIMainPanel);
    EXPECT_EQ(panel->PanelLayer, UILayer::Panel);
    EXPECT_EQ(panel->Signature, 1);
    // The layout gives Content a zero sizeDelta between stretched anchors, so the 64 units off the
    // top edge were applied while the panel was set up and did not come from the layout.
    EXPECT_EQ(panel->contentRoot->OffsetMax(), eng::Vec2(0, -64));
    EXPECT_EQ(panel->contentRoot->OffsetMin(), eng::Vec2(0, 0));
    // The first of two entries with one name wins.
    EXPECT_EQ(panel->GetComp("R_Content")->GetName(), "Content");
    EXPECT_EQ(panel->GetComp("R_Missing"), nullptr);
    // The name exists, but Content carries an Image and no Text, so the typed lookup yields null
    // and not the object.
    EXPECT_EQ(panel->GetComp<eng::Text>("R_Content"), nullptr);
}

TEST_F(UIManagerTest, PopupOrdersAreRenumberedOnOpenOnly) {
    UIManager::OpenPanel(UIEnums::UIMessagePanel, 1);
    UIManager::OpenPanel(UIEnums::UILoadingPanel, 1);
    ASSERT_TRUE(PumpLoaded());
    // Popup orders start at 100 and follow the order of opening: the message panel takes 100 and
    // the loading panel 101.
    EXPECT_EQ(Orders(UILayer::Popup), (std::vector<int>{100, 101}));
    EXPECT_EQ(PanelOf(UIEnums::UILoadingPanel)->GetGameObject().GetComponent<eng::Canvas>()->sortingOrder,
              101);

    UIManager::ClosePanel(UIEnums::UIMessagePanel, 1);
    // Closing leaves the gap at 100. The next open closes it: the loading panel drops from 101 to
    // 100 and the new one takes 101, before its layout has loaded.
    EXPECT_EQ(Orders(UILayer::Popup), (std::vector<int>{101}));
    UIManager::OpenPanel(UIEnums::UINewPlayerPanel, 1);
    EXPECT_EQ(Orders(UILayer::Popup), (std::vector<int>{100, 101}));
    ASSERT_TRUE(PumpLoaded());
    // The entries were renumbered at once, but the new panel's canvas exists only after loading,
    // so the canvases are compared after the pump.
    EXPECT_EQ(PanelOf(UIEnums::UILoadingPanel)->GetGameObject().GetComponent<eng::Canvas>()->sortingOrder,
              100);
    EXPECT_EQ(PanelOf(UIEnums::UINewPlayerPanel)->GetGameObject().GetComponent<eng::Canvas>()->sortingOrder,
              101);
    EXPECT_EQ(manager->GetTopint(UILayer::Popup), UIEnums::UINewPlayerPanel);
    // With no entry on the layer the answer is -1, which is not a key in the table.
    EXPECT_EQ(manager->GetTopint(UILayer::Panel), -1);
    EXPECT_EQ(manager->GetTopPanel(UILayer::Popup), PanelOf(UIEnums::UINewPlayerPanel));
}

TEST_F(UIManagerTest, SignaturesZeroAndOneAreTwoInstances) {
    UIManager::OpenPanel(UIEnums::UIPrivacyPanel, 0);
    UIManager::OpenPanel(UIEnums::UIPrivacyPanel, 1);
    ASSERT_TRUE(PumpLoaded());
    ASSERT_EQ(manager->uiQueue().size(), 2u);
    RecordingPanel* zero = PanelOf(UIEnums::UIPrivacyPanel, 0);
    RecordingPanel* one = PanelOf(UIEnums::UIPrivacyPanel, 1);
    ASSERT_TRUE(zero && one);
    EXPECT_NE(zero, one);
    eng::Ref<RecordingPanel> zeroRef(zero);  // a handle: the destroyed panel is freed at the end of the frame

    UIManager::ClosePanel(UIEnums::UIPrivacyPanel, 1);
    Frames(1);
    EXPECT_TRUE(zeroRef);
    EXPECT_EQ(PanelOf(UIEnums::UIPrivacyPanel, 1), nullptr);
    EXPECT_EQ(manager->uiQueue().size(), 1u);

    // Closing by key takes every signature.
    UIManager::OpenPanel(UIEnums::UIPrivacyPanel, 1);
    UIManager::OpenPanel(UIEnums::UILoadingPanel, 1);
    ASSERT_TRUE(PumpLoaded());
    // CloseUI takes only a key, so it must remove the entries with signatures 0 and 1 in one call
    // and leave the loading panel opened after them.
    manager->CloseUI(UIEnums::UIPrivacyPanel);
    ASSERT_EQ(manager->uiQueue().size(), 1u);
    EXPECT_EQ(manager->uiQueue()[0]->uiConfig.uiKey, UIEnums::UILoadingPanel);
    Frames(1);
    EXPECT_FALSE(zeroRef);
}

// A record is equal only to the same object, and a null record equals empty data. Numbers must
// match in kind as well as value, so 7 and 7.0f differ. Reopening a panel depends on these rules
// to decide whether the data is new.
TEST(UIDataTest, RecordsCompareByIdentityAndNumbersByValueAndKind) {
    struct Record {};
    auto a = std::make_shared<Record>();
    auto b = std::make_shared<Record>();
    struct Case {
        UIData x, y;
        bool equal;
    };
    const Case cases[] = {
        {UIData(), UIData(nullptr), true},
        {UIData(a), UIData(a), true},
        {UIData(a), UIData(b), false},
        {UIData(a), UIData(), false},
        {UIData(std::shared_ptr<Record>()), UIData(), true},
        {UIData(7), UIData(7), true},
        {UIData(7), UIData(8), false},
        {UIData(7), UIData(7.0f), false},
        {UIData(2.5f), UIData(2.5f), true},
        {UIData(2.5f), UIData(), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].x == cases[i].y, cases[i].equal) << i;
    EXPECT_EQ(UIData(a).As<Record>(), a);
    // Asking for another type than the stored one gives null, and asking a whole number for a
    // float gives no value; neither converts.
    EXPECT_EQ(UIData(a).As<int>(), nullptr);
    EXPECT_EQ(UIData(3).AsFloat(), std::nullopt);
}

TEST_F(UIManagerTest, ClosingWhileLoadingBuildsAndDestroysTheArrival) {
    UIManager::OpenPanel(UIEnums::UIMainPanel, 1);
    UIManager::ClosePanel(UIEnums::UIMainPanel, 1);
    EXPECT_TRUE(manager->uiQueue().empty());
    // The queue is already empty, so the arrival cannot be seen there. The hook list is the sign
    // that the layout came in and the panel was built.
    ASSERT_TRUE(PumpUntil(engine(), [this] { return Count("UIMainPanel:OnAfterInitCompos") == 1; }));
    Frames(2);
    // Its creation steps ran, but it never received data or opened, and it is gone.
    EXPECT_FALSE(log.Contains("==== 2 UIPanel UIMainPanel SetData"));
    EXPECT_EQ(Count("UIMainPanel:OnOpen"), 0);
    // OnClose runs even though OnOpen did not, so a panel's OnClose must not assume that OnOpen
    // has prepared anything.
    EXPECT_EQ(Count("UIMainPanel:OnClose"), 1);
    EXPECT_EQ(eng::UiAutomation::FindByName("UIMainPanel"), nullptr);
}

TEST_F(UIManagerTest, ManagerDestroyedWhileLoadingIsNeverResumedInto) {
    UIManager::OpenPanel(UIEnums::UIMainPanel, 1);
    eng::GameObject::Destroy(manager->gameObject());
    auto sameLayout = eng::Assets::LoadText("UI/UIMainPanel");  // read after the panel's own request
    ASSERT_TRUE(PumpUntil(engine(), [&] { return sameLayout.IsDone(); }));
    int frames = 0;
    // The condition counts its own calls and turns true on the 101st, which gives a late
    // continuation time to run before the checks. The result is not needed, as the wait is the
    // whole purpose.
    PumpUntil(engine(), [&] { return ++frames > 100; });
    // Asking for the manager after its destruction gives null and does not create a replacement.
    EXPECT_EQ(UIManager::Inst(), nullptr);
    EXPECT_FALSE(log.Contains("==== 1 On Panel Loaded"));
    EXPECT_EQ(eng::UiAutomation::FindByName("UIMainPanel"), nullptr);
}

TEST_F(UIManagerTest, ClosedAndReopenedWhileLoadingKeepsOnlyTheSecondArrival) {
    UIManager::OpenPanel(UIEnums::UIMainPanel, 1);
    UIManager::ClosePanel(UIEnums::UIMainPanel, 1);
    UIManager::OpenPanel(UIEnums::UIMainPanel, 1);
    // Both requests are carried through, so two panels are built. The first belongs to an entry
    // that was closed and must be thrown away, even though an entry with the same key and
    // signature is waiting again.
    ASSERT_TRUE(PumpUntil(engine(), [this] { return Count("UIMainPanel:OnAfterInitCompos") == 2; }));
    Frames(2);
    EXPECT_EQ(Count("UIMainPanel:OnOpen"), 1);
    EXPECT_EQ(Count("UIMainPanel:OnClose"), 1);
    int live = 0;
    for (auto* p :
         eng::UiAutomation::Find("Main/UIRoot/Panel")->GetComponentsInChildren<RecordingPanel>(true))
        live += p->IsAlive();
    EXPECT_EQ(live, 1);
}

TEST_F(UIManagerTest, ReopeningComparesRecordsByIdentityAndStartTimesByValue) {
    struct Record {};
    auto d = std::make_shared<Record>();
    UIManager::OpenPanel(UIEnums::UIMainPanel, 1, d);
    ASSERT_TRUE(PumpLoaded());
    Frames(1);
    ASSERT_EQ(Count("UIMainPanel:OnOpen"), 1);

    UIManager::OpenPanel(UIEnums::UIMainPanel, 1, d);  // same record: nothing
    EXPECT_EQ(Count("UIMainPanel:OnOpen"), 1);
    auto e = std::make_shared<Record>();
    UIManager::OpenPanel(UIEnums::UIMainPanel, 1, e);  // another record: open again
    // No frame runs between the request and this check: for a panel that is already loaded, OnOpen
    // is called inside OpenPanel.
    EXPECT_EQ(Count("UIMainPanel:OnOpen"), 2);
    EXPECT_EQ(PanelOf(UIEnums::UIMainPanel)->GetData().As<Record>(), e);

    UIManager::OpenPanel(UIEnums::UISoloPlayPanel, 1, 42);
    UIManager::OpenPanel(UIEnums::UIRankPlayPanel, 1, 3.5f);
    ASSERT_TRUE(PumpLoaded());
    Frames(1);
    UIManager::OpenPanel(UIEnums::UIRankPlayPanel, 1, 3.5f);  // top, same time: nothing
    EXPECT_EQ(Count("UIRankPlayPanel:OnOpen"), 1);
    UIManager::OpenPanel(UIEnums::UIRankPlayPanel, 1, 9.25f);
    EXPECT_EQ(Count("UIRankPlayPanel:OnOpen"), 2);

    // Below another panel with the same start second: brought to the top, renumbered, not re-opened.
    EXPECT_EQ(Orders(UILayer::Panel), (std::vector<int>{10, 11, 12}));
    UIManager::OpenPanel(UIEnums::UISoloPlayPanel, 1, 42);
    EXPECT_EQ(Count("UIRankPlayPanel:OnOpen"), 2);
    // The layout's object is named UISolePlayPanel while the key constant is spelled
    // UISoloPlayPanel. A count under the constant's spelling would be zero.
    EXPECT_EQ(Count("UISolePlayPanel:OnOpen"), 1);
    EXPECT_EQ(manager->GetTopint(UILayer::Panel), UIEnums::UISoloPlayPanel);
    EXPECT_EQ(PanelOf(UIEnums::UISoloPlayPanel)->GetGameObject().GetComponent<eng::Canvas>()->sortingOrder,
              12);
}

TEST_F(UIManagerTest, ReopeningAPanelStillLoadingHandsItTheLatestData) {
    UIManager::OpenPanel(UIEnums::UISoloPlayPanel, 1, 5);
    // The entry made by the first request is reused: its data changes from 5 to 6 and no second
    // entry is added, so the panel opens once, with 6.
    UIManager::OpenPanel(UIEnums::UISoloPlayPanel, 1, 6);
    ASSERT_TRUE(PumpLoaded());
    Frames(1);
    EXPECT_EQ(manager->uiQueue().size(), 1u);
    EXPECT_EQ(PanelOf(UIEnums::UISoloPlayPanel)->GetData().AsInt(), 6);
    EXPECT_EQ(Count("UISolePlayPanel:OnOpen"), 1);
}

TEST_F(UIManagerTest, AMissingLayoutKeepsItsEntryWithoutAPanel) {
    // SetUp writes no layout for this key, so the load fails with an error that names the address.
    UIManager::OpenPanel(UIEnums::UIStorePanel, 1);  // no layout anywhere
    Frames(1);
    ASSERT_TRUE(PumpUntil(engine(), [&] { return log.Contains(eng::LogLevel::Error, "UI/UIStorePanel"); }));
    ASSERT_EQ(manager->uiQueue().size(), 1u);
    UIManager::OpenPanel(UIEnums::UIStorePanel, 1);
    // The entry without a panel still counts as open, so a second request adds no other. Closing
    // it must then work with no panel to destroy.
    EXPECT_EQ(manager->uiQueue().size(), 1u);
    EXPECT_EQ(manager->GetTopPanel(UILayer::Panel), nullptr);
    UIManager::ClosePanel(UIEnums::UIStorePanel, 1);
    EXPECT_TRUE(manager->uiQueue().empty());
}

TEST_F(UIManagerTest, DestroyingAPanelUnregistersItsEvents) {
    UIManager::OpenPanel(UIEnums::UIMainPanel, 1);
    ASSERT_TRUE(PumpLoaded());
    RecordingPanel* panel = PanelOf(UIEnums::UIMainPanel);
    EXPECT_EQ(panel->eventList, std::vector<int>{2001});
    EXPECT_EQ(VeyEventManager::Inst()->HandlerCount(2001), 1u);
    VeyEventManager::Inst()->SendEvent(2001);
    Frames(1);
    EXPECT_EQ(panel->events, 1);

    UIManager::ClosePanel(UIEnums::UIMainPanel, 1);
    Frames(1);
    EXPECT_FALSE(VeyEventManager::Inst()->HasHandlers(2001));
    EXPECT_EQ(Count("UIMainPanel:OnClose"), 1);
}

TEST_F(UIManagerTest, APanelDestroyedBeforeItsEventIsDeliveredHearsNothing) {
    UIManager::OpenPanel(UIEnums::UIMainPanel, 1);
    ASSERT_TRUE(PumpLoaded());
    // Earlier tests in the same process may have raised this static counter.
    RecordingPanel::heardByAny = 0;
    VeyEventManager::Inst()->SendEvent(2001);  // delivered in the next frame
    // The object is destroyed directly and not through ClosePanel, so the event must be dropped by
    // the panel's own teardown, without help from the manager's queue.
    eng::GameObject::Destroy(PanelOf(UIEnums::UIMainPanel)->gameObject());
    Frames(2);
    EXPECT_EQ(RecordingPanel::heardByAny, 0);
}

TEST_F(UIManagerTest, DestroyingAfterTheEventManagerIsGoneCreatesNone) {
    UIManager::OpenPanel(UIEnums::UIMainPanel, 1);
    ASSERT_TRUE(PumpLoaded());
    // Destroying the panel unregisters its events, and here the event manager is already gone. The
    // panel's teardown must cope with that and must not bring a new one into being.
    eng::GameObject::Destroy(VeyEventManager::Inst()->gameObject());
    Frames(1);
    ASSERT_EQ(VeyEventManager::GetInstance(), nullptr);
    UIManager::ClosePanel(UIEnums::UIMainPanel, 1);
    Frames(1);
    EXPECT_EQ(Count("UIMainPanel:OnClose"), 1);
    EXPECT_EQ(VeyEventManager::GetInstance(), nullptr);
}

TEST_F(UIManagerTest, CloseSelfWithAFadeBlocksInputAtOnceAndClosesAfterTheFade) {
    // Replaces the plain layout written by SetUp, so it has to come before the first request for
    // this panel.
    WriteLayout("UI/UISettingPanel", PanelLayout("UISettingPanel", true));
    UIManager::OpenPanel(UIEnums::UISettingPanel, 1);
    ASSERT_TRUE(PumpLoaded());
    Frames(1);
    RecordingPanel* panel = PanelOf(UIEnums::UISettingPanel);
    ASSERT_NE(panel, nullptr);
    eng::GameObject* content = panel->GetComp("R_Content");
    EXPECT_TRUE(eng::UiAutomation::IsHittable(content));
    EXPECT_FLOAT_EQ(panel->transDuration, 0.3f);

    // Input stops in the same call, while the panel is still visible, so a second press during the
    // fade cannot reach it.
    panel->CloseSelf();
    EXPECT_FALSE(panel->GetGameObject().GetComponent<eng::GraphicRaycaster>()->IsEnabled());
    EXPECT_FALSE(eng::UiAutomation::IsHittable(content));
    // Half of the 0.3 second fade: the entry is still queued and the alpha lies strictly between 0
    // and 1. The later 0.2 brings the total to 0.35, just past the end.
    RunFor(0.15);
    EXPECT_EQ(manager->uiQueue().size(), 1u);
    float mid = panel->transGroup->alpha;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    // The raw pointer is not usable once the panel is freed, so the handle is taken beforehand to
    // observe the destruction.
    eng::Ref<RecordingPanel> held(panel);
    RunFor(0.2);
    EXPECT_TRUE(manager->uiQueue().empty());
    EXPECT_FALSE(held) << "closed and destroyed after the fade";
}

TEST_F(UIManagerTest, OpeningAgainDuringTheClosingFadeKeepsThePanelWithSameOrNewData) {
    WriteLayout("UI/UISettingPanel", PanelLayout("UISettingPanel", true));
    struct Record {};
    for (bool newData : {false, true}) {
        SCOPED_TRACE(newData);
        // Clearing the list makes the OnOpen counts start from zero in each pass.
        Hooks().clear();
        auto d = std::make_shared<Record>();
        UIManager::OpenPanel(UIEnums::UISettingPanel, 1, d);
        ASSERT_TRUE(PumpLoaded());
        Frames(1);
        RecordingPanel* panel = PanelOf(UIEnums::UISettingPanel);
        ASSERT_NE(panel, nullptr);
        eng::Ref<RecordingPanel> held(panel);

        panel->CloseSelf();
        RunFor(0.15);
        ASSERT_TRUE(panel->IsClosing());
        auto again = newData ? std::make_shared<Record>() : d;
        UIManager::OpenPanel(UIEnums::UISettingPanel, 1, again);
        // Only about 0.15 seconds of the fade were left, so waiting 0.5 would expose a close that
        // was still pending.
        RunFor(0.5);
        ASSERT_TRUE(held) << "the open request called the close off";
        EXPECT_FALSE(panel->IsClosing());
        EXPECT_EQ(manager->uiQueue().size(), 1u);
        EXPECT_FLOAT_EQ(panel->transGroup->alpha, 1.0f);
        EXPECT_TRUE(eng::UiAutomation::IsHittable(panel->GetComp("R_Content")));
        // Calling off the close does not count as opening. With the same record the count stays at
        // 1, and with a new one the panel opens a second time.
        EXPECT_EQ(Count("UISettingPanel:OnOpen"), newData ? 2 : 1);
        EXPECT_EQ(panel->GetData().As<Record>(), again);
        // The panel is closed at the end of the pass so that the next one starts with an empty
        // queue and a newly loaded panel.
        UIManager::ClosePanel(UIEnums::UISettingPanel, 1);
        Frames(1);
    }
}

TEST_F(UIManagerTest, ABindingThatMissesIsOneErrorAndThePanelIsRefused) {
    std::string layout = PanelLayout("UISettingPanel", false);
    // 14 is the length of "RecordingPanel", and 36 below is the length of the text searched for
    // there. If PanelLayout's wording changes, both the search strings and these lengths must
    // follow.
    layout.replace(layout.find("RecordingPanel"), 14, "UnboundPanel");
    layout.replace(layout.find(R"("name": "R_Content", "path": "Other")"), 36,
                   R"("name": "R_Content_Text", "path": "Content")");
    WriteLayout("UI/UISettingPanel", layout);
    // This capture hides the fixture's log and starts just before the request, so errors[0] is the
    // first error caused by this panel.
    eng::LogCapture log;
    UIManager::OpenPanel(UIEnums::UISettingPanel, 1);
    ASSERT_TRUE(PumpUntil(engine(), [this] { return Count("UISettingPanel:OnInitCompos") == 1; }));
    Frames(2);
    auto errors = log.Lines(eng::LogLevel::Error);
    ASSERT_GE(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Layout UI/UISettingPanel: the named child R_Content_Text has no Text component");
    // "R_Content" is also the start of "R_Content_Text", so the count covers errors about either
    // name. A count of one shows that the plain binding raised none.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.find("R_Content") != std::string::npos; }),
              1)
        << "the object found by its plain name binds";
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "UIManager: cannot load UI/UISettingPanel"));
    EXPECT_EQ(Count("UISettingPanel:OnAfterInitCompos"), 0) << "no handler reaches for the missing child";
    EXPECT_EQ(Count("UISettingPanel:OnOpen"), 0);
    ASSERT_EQ(manager->uiQueue().size(), 1u);
    EXPECT_FALSE(manager->uiQueue()[0]->uiPanel) << "the entry stays without a panel";
    EXPECT_EQ(eng::UiAutomation::FindByName("UISettingPanel"), nullptr);
}

TEST_F(UIManagerTest, CloseSelfWithoutAFadeClosesAtOnce) {
    UIManager::OpenPanel(UIEnums::UIMainPanel, 1);
    ASSERT_TRUE(PumpLoaded());
    // Without a transGroup there is no fade to wait for, so the entry is gone before CloseSelf
    // returns and no frame is needed.
    PanelOf(UIEnums::UIMainPanel)->CloseSelf();
    EXPECT_TRUE(manager->uiQueue().empty());
}

TEST_F(UIManagerTest, FirstSceneWiresTheLayersAndTheAudioObject) {
    const UILayerConfig* popup = manager->LayerConfig(UILayer::Popup);
    const UILayerConfig* panel = manager->LayerConfig(UILayer::Panel);
    ASSERT_TRUE(popup && panel);
    EXPECT_EQ(popup->startSortingLayer, 100);
    EXPECT_EQ(popup->parent->GetName(), "Popup");
    EXPECT_EQ(panel->parent->GetName(), "Panel");
    // A layer without a configuration gives null, so callers must check the result before using
    // it.
    EXPECT_EQ(manager->LayerConfig(UILayer::Highest), nullptr);

    auto* audio = AudioController::GetInstance();
    ASSERT_NE(audio, nullptr);
    ASSERT_EQ(audio->audioConfigs.size(), 9u);
    ASSERT_TRUE(audio->bgAudioSource.Get());
    EXPECT_TRUE(audio->bgAudioSource->Loop());
    EXPECT_FLOAT_EQ(audio->bgAudioSource->Volume(), 0.5f);
    for (auto type :
         {MessagePanelOpen, ClickBack, Click, MatchLose, MatchWin, PopUp, RankEnd, SoloLose, PoemSelect}) {
        // Clearing before each sound means the single entry found afterwards belongs to this pass.
        null().ClearRecord();
        audio->PlayAudio(type);
        ASSERT_EQ(null().OneShots().size(), 1u) << type;
        // The enum value is used as an index into the entry table, so this holds only while the
        // values run from zero in table order. The clip's address is "Audio/" followed by the
        // entry's name.
        EXPECT_EQ(null().OneShots()[0].address,
                  "Audio/" + std::string(eng::EnumTable<EnAudioType>::Entries()[type].second));
    }
}

}  // namespace
