/*
 * Checks the path from layout JSON to live objects and back: loading by address or from a
 * document, resolving references, running creation hooks, copying, writing, and including one
 * layout in another. Test components are registered in SetUp along with a folder of layout files,
 * and TearDown empties the shared caches again. A recurring rule is that references inside a
 * layout, a copy or an included piece point at objects of that same instance. Bad input must raise
 * a LayoutError that names the place and leave no objects behind.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/assets/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/NamedChildren.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace eng;

namespace {

/// A game-side component: its creation hook records what its fields held by then.
class Probe : public Component {
public:
    int level = 0;
    Ref<GameObject> target;
    Ref<Text> label;
    // The start value -1 differs from the default level 0 and from the 7 in the layout, so a hook
    // that ran too early can be told from one that never ran.
    int levelAtAwake = -1;
    bool targetAtAwake = false;

protected:
    // Notes what the fields hold at this moment. Looking at them after loading would not show
    // whether they were set before or after the hook.
    void Awake() override {
        levelAtAwake = level;
        targetAtAwake = static_cast<bool>(target);
    }
};

/// A game record with a reference, read and written through its field list.
struct Entry {
    std::string name;
    int weight = 1;
    Ref<GameObject> obj;

    // One list serves reading and writing, since Self can be a const or a mutable Entry. A key
    // that is not listed here is an error when a record is read.
    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("name", r.name);
        v("weight", r.weight);
        v("obj", r.obj);
    }
};

class Registry : public Component {
public:
    std::vector<Entry> entries;
};

class LayoutFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Addresses such as "UI/TestPanel" and "UI/Piece" are looked up under this folder.
        Assets::AddSearchRoot(std::string(POEM_TEST_DATA_DIR) + "/ui");
        ComponentRegistry::Get()
            .Register<Probe>("Probe")
            .Field("level", &Probe::level)
            .Field("target", &Probe::target)
            .Field("label", &Probe::label);
        ComponentRegistry::Get().Register<Registry>("Registry").Field("entries", &Registry::entries);
    }
    void TearDown() override {
        // Search roots, cached layouts and sprites are reached through static calls and so outlive
        // the fixture; without this they would carry over into the next test.
        Assets::ClearSearchRoots();
        LayoutLoader::ClearCache();
        SpriteLibrary::Clear();
        UiFixture::TearDown();
    }
    /// The error of instantiating a layout text, or "" when it loads.
    std::string ErrorOf(const std::string& text) {
        // With false as the last argument the parser returns a discarded value for bad JSON
        // instead of throwing, so a mistake in a test's own text shows up as "not JSON".
        Json doc = Json::parse(text, nullptr, false);
        if (doc.is_discarded()) return "not JSON";
        try {
            // The returned instance is dropped without being destroyed, so a text that loads
            // leaves its objects in the engine.
            LayoutLoader::InstantiateDocument(doc, "UI/Case", nullptr, false);
        } catch (const LayoutError& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace

TEST_F(LayoutFixture, LoadsObjectsComponentsFieldsAndNames) {
    auto* root = MakeCanvas("UIRoot");
    GameObject* panel = LayoutLoader::InstantiateNow("UI/TestPanel", root);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetParent(), root);
    EXPECT_EQ(panel->GetComponent<Canvas>()->sortingOrder, 3);
    EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->alpha, 0.5f);
    auto* msg = panel->Find("Box/Msg")->GetComponent<Text>();
    EXPECT_EQ(msg->text, "你好");
    EXPECT_EQ(msg->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(msg->color, Color::FromHex("#333333FF"));
    auto* box = RectTransform::Of(panel->Find("Box"));
    // The third number of an anchored position is the depth.
    EXPECT_EQ(box->AnchoredPosition3D(), Vec3(0, 100, 5));
    auto* image = panel->Find("Box")->GetComponent<Image>();
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->shape, SpriteShape::RoundedRect);
    EXPECT_EQ(image->sprite->border, (SpriteBorder{32, 32, 32, 32}));
    EXPECT_EQ(image->type, ImageType::Sliced);
    auto* ok = panel->Find("Box/Ok");
    // The target graphic is a reference to a component, so it must resolve to the very image on
    // the Ok object and not to an equal one.
    EXPECT_EQ(ok->GetComponent<Button>()->targetGraphic.Get(), ok->GetComponent<Image>());
    EXPECT_FALSE(panel->Find("Hidden")->ActiveSelf());
    EXPECT_TRUE(panel->ActiveInHierarchy());
    // Named children: the first entry of a name wins.
    auto* names = panel->GetComponent<NamedChildren>();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->Get<Text>("R_Msg_Text"), msg);
    // Get without a type returns the object itself, while Get<Text> above returns the component on
    // it.
    EXPECT_EQ(names->Get("R_Ok_Button"), ok);
    EXPECT_EQ(names->Get("R_Missing"), nullptr);
    // Every UI object has a rect transform, and it comes first.
    EXPECT_NE(dynamic_cast<RectTransform*>(panel->Find("Hidden")->Components()[0].get()), nullptr);
}

TEST_F(LayoutFixture, FieldsAreSetBeforeCreationHooksRun) {
    auto* obj = LayoutLoader::InstantiateDocument(Json::parse(R"({"root": {"name": "P", "components": [
        {"type": "Probe", "level": 7, "target": {"ref": "Child"}, "label": {"ref": "Child"}}],
        "children": [{"name": "Child", "components": [{"type": "Text"}]}]}})"),
                                                  "UI/P", nullptr, false);
    // The probe refers to a child that comes later in the document. Its hook can see that child
    // only if the loader builds the whole tree first, then fills in the references, and runs the
    // hooks last.
    auto* probe = obj->GetComponent<Probe>();
    EXPECT_EQ(probe->levelAtAwake, 7);
    EXPECT_TRUE(probe->targetAtAwake);
    // The reference names just an object; the loader picks the Text on it because the member is a
    // Ref<Text>.
    EXPECT_EQ(probe->label.Get(), obj->Find("Child")->GetComponent<Text>());
}

// Each message starts with the address, followed by the path of the object from the root, as in
// "A/B", and the component and field where one is to blame.
TEST_F(LayoutFixture, BadLayoutsFailWithFileAndPlace) {
    struct Case {
        const char* layout;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {R"([])", "UI/Case: a layout must be a JSON object"},
        {R"({"root": 1})", "UI/Case: a layout needs a \"root\" object"},
        {R"({"root": {}, "extra": 1})", "UI/Case: unknown key \"extra\""},
        {R"({"root": {"name": "A", "components": [{"type": "Sparkle"}]}})",
         "UI/Case: A: unknown component type \"Sparkle\""},
        {R"({"root": {"name": "A", "children": [{"name": "B", "components": [{"type": "Text", "fontSise": 3}]}]}})",
         "UI/Case: A/B [Text]: unknown field \"fontSise\""},
        {R"({"root": {"name": "A", "components": [{"type": "Text", "fontSize": "big"}]}})",
         "UI/Case: A [Text.fontSize]: expected a number"},
        {R"({"root": {"name": "A", "components": [{"type": "Text", "alignment": "Middle"}]}})",
         "UI/Case: A [Text.alignment]: unknown value \"Middle\""},
        {R"({"root": {"name": "A", "components": [{"type": "Image", "color": "#12"}]}})",
         "UI/Case: A [Image.color]: not a colour"},
        {R"({"root": {"name": "A", "components": [{"type": "Probe", "target": {"ref": "Nope"}}]}})",
         "UI/Case: A [Probe.target]: reference to a missing object \"Nope\""},
        {R"({"root": {"name": "A", "components": [{"type": "Probe", "label": {"ref": ""}}]}})",
         "UI/Case: A [Probe.label]: reference to a missing component on \"\""},
        {R"({"root": {"name": "A", "components": [{"type": "Image", "sprite": "Sprites/Nowhere"}]}})",
         "UI/Case: A [Image.sprite]: sprite not found: Sprites/Nowhere"},
        {R"({"root": {"name": "A", "components": [{"type": "RectTransform"}, {"type": "RectTransform"}]}})",
         "UI/Case: A: more than one RectTransform"},
        {R"({"root": {"name": "A"}, "names": [{"name": "R_X", "path": "B"}]})",
         "UI/Case: names[0]: \"R_X\" names a missing object \"B\""},
        {R"({"root": {"name": "A", "children": 3}})", "UI/Case: A: \"children\" must be a list"},
        {R"({"root": {"name": "A", "colour": 3}})", "UI/Case: A: unknown object key \"colour\""},
    };
    std::string deep = R"({"root": {"name": "A")";
    // Opens 300 nested child lists and then closes them in turn, which gives valid JSON well past
    // the limit of 200 levels. The check searches inside the message because the path in front of
    // it may be long.
    for (int i = 0; i < 300; ++i) deep += R"(, "children": [{"name": "A")";
    for (int i = 0; i < 300; ++i) deep += "}]";
    deep += "}}";
    EXPECT_NE(ErrorOf(deep).find("objects nested deeper than 200"), std::string::npos);
    for (auto& c : cases) {
        std::string err = ErrorOf(c.layout);
        // Searching backward from position 0 can match only at the start, so this is a prefix test
        // and a message may say more after the expected part.
        EXPECT_EQ(err.rfind(c.expected, 0), 0u) << "layout: " << c.layout << "\nerror: " << err;
    }
    // A frame passes before counting, so that objects of the failed loads that are due for removal
    // are gone. They were built without a parent and would show up as roots.
    Frames(1);
    EXPECT_EQ(engine().Roots().size(), 0u) << "nothing of a failed load stays";
}

TEST_F(LayoutFixture, MissingAndDamagedFilesFailByAddress) {
    try {
        LayoutLoader::InstantiateNow("UI/Nothing");
        // Reached only if the loader did not throw, which would otherwise pass unnoticed.
        FAIL();
    } catch (const LayoutError& e) {
        EXPECT_STREQ(e.what(), "UI/Nothing: layout not found");
    }
    try {
        LayoutLoader::InstantiateNow("UI/Broken");
        FAIL();
    } catch (const LayoutError& e) {
        // A file that exists but cannot be parsed gets a message of its own, so it is not mistaken
        // for a missing one.
        EXPECT_STREQ(e.what(), "UI/Broken: not valid JSON");
    }
}

TEST_F(LayoutFixture, AsyncInstantiationArrivesOnTheMainThread) {
    auto* root = MakeCanvas("UIRoot");
    auto task = LayoutLoader::Instantiate("UI/TestPanel", root, true);
    // Frames have to run for the task to finish, and the short sleep gives the loading time to get
    // on. The limit of 200 rounds turns a task that never finishes into a failed check instead of
    // a hang.
    for (int i = 0; i < 200 && !task.IsDone(); ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(task.IsDone());
    GameObject* panel = task.Result();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetParent(), root);
    // Kept in its world place: a full-screen canvas stays full screen.
    EXPECT_EQ(RectTransform::Of(panel)->WorldRect(), Rect(0, 0, 1080, 1920));

    auto missing = LayoutLoader::Instantiate("UI/Nothing", root, false);
    for (int i = 0; i < 200 && !missing.IsDone(); ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed load also ends the wait. The error is kept in the task and thrown when the result
    // is asked for, so a caller that never asks has to look at IsFailed.
    ASSERT_TRUE(missing.IsFailed());
    EXPECT_THROW(missing.Result(), LayoutError);
}

TEST_F(LayoutFixture, CopiesAreDeepAndRemapInternalReferences) {
    auto* root = MakeCanvas("UIRoot");
    auto* outside = MakeBox(root, "Outside", {0, 0}, {10, 10});
    // The template has references of both kinds: to its own children, which a copy must redirect,
    // and, from the next lines on, to an object outside it, which a copy must keep.
    auto* tmpl = LayoutLoader::InstantiateDocument(Json::parse(R"({"root": {"name": "Row", "components": [
        {"type": "Probe", "level": 3, "target": {"ref": "Mark"}, "label": {"ref": "Name"}},
        {"type": "Toggle", "isOn": true, "graphic": {"ref": "Mark", "component": "Image"}}],
        "children": [{"name": "Name", "components": [{"type": "Text", "text": "李白", "fontSize": 40}]},
                     {"name": "Mark", "active": false, "components": [{"type": "Image", "fillAmount": 0.5}]}]}})"),
                                                   "UI/Row", root, false);
    tmpl->GetComponent<Probe>()->target = outside;  // a reference leaving the subtree stays as it is
    auto* outsideText = outside->AddComponent<Text>();
    tmpl->Find("Name")->GetComponent<Text>()->text = "杜甫";  // live values are copied, not the file's

    GameObject* copy = LayoutLoader::Copy(tmpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, tmpl);
    // The copy is placed under the same parent as its template.
    EXPECT_EQ(copy->GetParent(), root);
    EXPECT_EQ(copy->Find("Name")->GetComponent<Text>()->text, "杜甫");
    EXPECT_EQ(copy->Find("Name")->GetComponent<Text>()->fontSize, 40);
    EXPECT_FALSE(copy->Find("Mark")->ActiveSelf());
    EXPECT_FLOAT_EQ(copy->Find("Mark")->GetComponent<Image>()->fillAmount, 0.5f);
    auto* probe = copy->GetComponent<Probe>();
    EXPECT_EQ(probe->level, 3);
    // Outside is not part of the copied subtree and has no counterpart in the copy, so the
    // original pointer is kept.
    EXPECT_EQ(probe->target.Get(), outside);
    EXPECT_EQ(probe->label.Get(), copy->Find("Name")->GetComponent<Text>()) << "internal reference remapped";
    auto* toggle = copy->GetComponent<Toggle>();
    EXPECT_TRUE(toggle->IsOn());
    // The same rule is tried for a reference to a component, since the first part covered one to
    // an object.
    tmpl->GetComponent<Probe>()->label = outsideText;
    EXPECT_EQ(LayoutLoader::Copy(tmpl)->GetComponent<Probe>()->label.Get(), outsideText);
    // Mark is inactive, and a reference to it must be redirected all the same.
    EXPECT_EQ(toggle->graphic.Get(), copy->Find("Mark")->GetComponent<Image>());

    // Editing the copy leaves the template alone.
    copy->Find("Name")->GetComponent<Text>()->text = "王维";
    EXPECT_EQ(tmpl->Find("Name")->GetComponent<Text>()->text, "杜甫");
}

TEST_F(LayoutFixture, CopyOfAnUnregisteredComponentFailsCleanly) {
    // A class local to the test, so no registration can exist for it. Copy has no field list to
    // work from and must refuse, because leaving the component out would give an incomplete copy.
    class Unregistered : public Component {};
    auto* obj = GameObject::New("Thing");
    obj->AddComponent<RectTransform>();
    obj->AddComponent<Unregistered>();
    EXPECT_THROW(LayoutLoader::Copy(obj), LayoutError);
    // The original is the one root left, so the failed copy has not stayed behind half built.
    EXPECT_EQ(engine().Roots().size(), 1u);
}

TEST_F(LayoutFixture, CopiesKeepDuplicateSiblingNamesApart) {
    auto* root = LayoutLoader::InstantiateDocument(Json::parse(R"({"root": {"name": "List", "components": [
        {"type": "Probe", "label": {"ref": "@1", "component": "Text"}}],
        "children": [{"name": "Item", "components": [{"type": "Text", "text": "a"}]},
                     {"name": "Item", "components": [{"type": "Text", "text": "b"}]}]}})"),
                                                   "UI/List", nullptr, false);
    // Both children are called "Item", so a name could not tell them apart. "@1" picks the child
    // by its index, counted from 0, which is the one with the text "b".
    EXPECT_EQ(root->GetComponent<Probe>()->label->text, "b");
    auto* copy = LayoutLoader::Copy(root);
    EXPECT_EQ(copy->GetComponent<Probe>()->label->text, "b");
    // The text "b" alone would also be found on the original, so the parent is checked to show
    // that the label belongs to the copy.
    EXPECT_EQ(copy->GetComponent<Probe>()->label->gameObject()->GetParent(), copy);
}

TEST_F(LayoutFixture, AssetsInstantiateByAddressBuildsThroughTheLoader) {
    auto* root = MakeCanvas("UIRoot");
    // The general asset call takes the same address and must give the same built panel as the
    // layout loader. Its result is held in a Ref and not as a plain pointer.
    auto task = Assets::InstantiateAsync("UI/TestPanel", root);
    for (int i = 0; i < 200 && !task.IsDone(); ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(task.IsDone());
    Ref<GameObject> panel = task.Result();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetParent(), root);
    EXPECT_EQ(panel->Find("Box/Msg")->GetComponent<Text>()->text, "你好");
}

TEST_F(LayoutFixture, RecordFieldsReadByTheirMembersAndSurviveCopies) {
    auto* root = LayoutLoader::InstantiateDocument(Json::parse(R"({"root": {"name": "R", "components": [
        {"type": "Registry", "entries": [{"name": "a", "obj": {"ref": "Child"}}, {"name": "b", "weight": 5}]}],
        "children": [{"name": "Child"}]}})"),
                                                   "UI/R", nullptr, false);
    auto& entries = root->GetComponent<Registry>()->entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].obj.Get(), root->Find("Child"));
    // The first record gives no weight and keeps the default of 1 from Entry.
    EXPECT_EQ(entries[0].weight, 1);
    EXPECT_EQ(entries[1].weight, 5);
    auto* copy = LayoutLoader::Copy(root);
    // References inside records in a list need the same redirection as references held directly by
    // a component.
    EXPECT_EQ(copy->GetComponent<Registry>()->entries[0].obj.Get(), copy->Find("Child"));
    // The list index is part of the place, and for a bad value the member name follows it, so one
    // wrong record can be found in a long list.
    EXPECT_EQ(
        ErrorOf(
            R"({"root": {"name": "R", "components": [{"type": "Registry", "entries": [{"nam": "a"}]}]}})"),
        "UI/Case: R [Registry.entries][0]: unknown key \"nam\"");
    EXPECT_EQ(
        ErrorOf(
            R"({"root": {"name": "R", "components": [{"type": "Registry", "entries": [{"weight": "x"}]}]}})"),
        "UI/Case: R [Registry.entries][0].weight: expected a number");
}

TEST_F(LayoutFixture, WrittenLayoutsLeaveOutWhatANewComponentHasAnyway) {
    auto* obj = GameObject::New("Label");
    obj->AddComponent<RectTransform>();
    auto* text = obj->AddComponent<Text>();
    Json doc = LayoutLoader::Write(obj);
    // Components are written in their order on the object, so index 0 is the rect transform and
    // index 1 the text.
    const Json& fields = doc["root"]["components"][1];
    EXPECT_EQ(fields["type"], "Text");
    EXPECT_FALSE(fields.contains("fontSize"));
    text->fontSize = 40;
    text->fontStyle = FontStyle::Bold;
    Json changed = LayoutLoader::Write(obj)["root"]["components"][1];
    EXPECT_EQ(changed["fontSize"], 40);
    // Enum values are written by name, so a file does not depend on their numbers.
    EXPECT_EQ(changed["fontStyle"], "Bold");
    auto* copy = LayoutLoader::Copy(obj);
    EXPECT_EQ(copy->GetComponent<Text>()->fontSize, 40);
    EXPECT_EQ(copy->GetComponent<Text>()->fontStyle, FontStyle::Bold);
    // Line spacing was never changed and so is not in the written form; the copy still has it
    // because a new Text starts with the same value.
    EXPECT_EQ(copy->GetComponent<Text>()->lineSpacing, 1);
}

TEST_F(LayoutFixture, IncludedPiecesKeepTheirOwnReferencesAndTakeOverrides) {
    // The same piece is included twice. Quiz changes some fields and adds a component entry and a
    // child, while Other takes the piece nearly as it is, so the two must not influence each
    // other.
    auto* root = LayoutLoader::InstantiateDocument(Json::parse(R"({"root": {"name": "Screen", "children": [
        {"name": "Top", "children": [
          {"name": "Quiz", "layout": "UI/Piece", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 40]}, {"type": "Probe", "level": 9},
            {"type": "CanvasGroup", "alpha": 0.5}],
           "children": [{"name": "Extra", "components": [{"type": "Text", "text": "more"}]}]}]},
        {"name": "Other", "layout": "UI/Piece", "active": false}]},
      "names": [{"name": "R_Quiz_Probe", "path": "Top/Quiz"}]})"),
                                                   "UI/Screen", nullptr, false);
    ASSERT_NE(root, nullptr);
    GameObject* quiz = root->Find("Top/Quiz");
    ASSERT_NE(quiz, nullptr);
    auto* probe = quiz->GetComponent<Probe>();
    EXPECT_EQ(probe->level, 9) << "the entry's fields win";
    // References are resolved within the piece first, so the empty path means Quiz here and not
    // Screen, the root of the including layout.
    EXPECT_EQ(probe->target.Get(), quiz) << "\"\" inside the piece is the piece's root";
    EXPECT_EQ(probe->label.Get(), quiz->Find("Label")->GetComponent<Text>());
    auto* rt = RectTransform::Of(quiz);
    EXPECT_EQ(rt->sizeDelta, Vec2(100, 50)) << "fields the entry leaves alone stay the piece's";
    EXPECT_EQ(rt->anchoredPosition, Vec2(0, 40));
    EXPECT_FLOAT_EQ(quiz->GetComponent<CanvasGroup>()->alpha, 0.5f);
    // The piece brings its own Label child, and the children of the entry are added after it, so
    // Extra comes second.
    ASSERT_EQ(quiz->Children().size(), 2u);
    EXPECT_EQ(quiz->Children()[1]->GetName(), "Extra");
    GameObject* other = root->Find("Other");
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ActiveSelf());
    // The second instance must find its own Label; a reference resolved once and shared would
    // point into Quiz.
    EXPECT_EQ(other->GetComponent<Probe>()->label.Get(), other->Find("Label")->GetComponent<Text>());
    // The including layout may name an object that came from a piece, but it has to list the name
    // itself, as the next check shows.
    EXPECT_EQ(root->GetComponent<NamedChildren>()->Get("R_Quiz_Probe"), quiz);
    EXPECT_EQ(root->GetComponent<NamedChildren>()->Get("R_Label_Text"), nullptr)
        << "a piece's names are not read";
}

// Covers a missing file, an address that is not a string, an entry without a name and a layout
// that includes itself. The last one has to be detected, as following it would never end.
TEST_F(LayoutFixture, BadIncludesFailWithThePlace) {
    struct Case {
        const char* layout;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"root": {"children": [{"name": "A", "layout": "UI/Nowhere"}]}})", "layout not found"},
        {R"({"root": {"children": [{"name": "A", "layout": 5}]}})", "must be a layout address"},
        {R"({"root": {"children": [{"layout": "UI/Piece"}]}})", "needs a \"name\""},
        {R"({"root": {"children": [{"name": "A", "layout": "UI/Loop"}]}})", "includes itself"},
    };
    for (const auto& c : cases) {
        std::string error = ErrorOf(c.layout);
        // Only the telling part of the message is compared, and the whole message is printed if it
        // is missing.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.layout << " -> " << error;
    }
}
