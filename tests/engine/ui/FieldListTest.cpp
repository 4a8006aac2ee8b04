/*
 * Checks that a plain struct with one static field list can be read from a layout, written back
 * and copied as part of a component. Build wraps component text in a small document and
 * instantiates it; ErrorOf does the same and returns the message of a failed load. The component
 * types are registered in SetUp, which has to happen before a document names them. GoldChest
 * borrows the fields of its base and overrides one of them.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiTestUtil.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/LayoutError.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

/// A record described once by its field list.
struct Reward {
    std::string name;
    int amount = 1;
    Color tint = Color::White();
    Ref<GameObject> icon;

    // Self is deduced, so the same list accepts a const or a mutable Reward, and V is whatever
    // visitor walks it. The string given for a member is its key in the layout, so renaming it
    // changes what files can be read.
    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("name", r.name);
        v("amount", r.amount);
        v("tint", r.tint);
        v("icon", r.icon);
    }
    // Runs on a record that has been read and rejects a negative amount. The message is placed at
    // the record, as in "[Chest.rewards][0]", and not at the amount member.
    static void Check(const Reward& r, const Json&, LayoutReadContext& ctx) {
        if (r.amount < 0) ctx.Fail("an amount cannot be negative");
    }
};

class Chest : public Component {
public:
    std::vector<Reward> rewards;
    int level = 0;
};

class GoldChest : public Chest {
public:
    bool shiny = false;
};

class FieldListTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ComponentRegistry::Get()
            .Register<Chest>("Chest")
            .Field("rewards", &Chest::rewards)
            .Field("level", &Chest::level);
        // FieldsOf already brings "rewards" and "level" from Chest. Giving "level" again must
        // leave one entry of that name, which a later test counts.
        ComponentRegistry::Get()
            .Register<GoldChest>("GoldChest")
            .FieldsOf<Chest>()
            .Field("shiny", &GoldChest::shiny)
            .Field("level", &GoldChest::level);  // given again: replaces
    }
    // The text may hold several component objects separated by commas. The child "Icon" is there
    // so that a record can refer to it, and "UI/Case" is the address that error messages begin
    // with.
    GameObject* Build(const std::string& components) {
        return LayoutLoader::InstantiateDocument(
            Json::parse(R"({"root": {"name": "R", "components": [)" + components +
                        R"(], "children": [{"name": "Icon"}]}})"),
            "UI/Case", nullptr, false);
    }
    std::string ErrorOf(const std::string& components) {
        try {
            // An instance that loads is destroyed again, so the result is just the empty string.
            // Exceptions other than LayoutError pass through and fail the test.
            GameObject::Destroy(Build(components));
        } catch (const LayoutError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(FieldListTest, RecordsReadAndWriteByTheirFieldList) {
    GameObject* root = Build(R"({"type": "Chest", "rewards": [
        {"name": "Gold", "amount": 5, "icon": {"ref": "Icon"}}, {"name": "Ink", "tint": "#FF000080"}]})");
    auto* chest = root->GetComponent<Chest>();
    ASSERT_EQ(chest->rewards.size(), 2u);
    EXPECT_EQ(chest->rewards[0].amount, 5);
    EXPECT_EQ(chest->rewards[0].icon.Get(), root->Find("Icon"));
    EXPECT_EQ(chest->rewards[1].amount, 1);  // missing keys keep the record's defaults
    EXPECT_EQ(chest->rewards[1].tint, Color::FromHex("#FF000080"));
    // Written without the values a new record has; read back the same.
    Json written = LayoutLoader::Write(root)["root"]["components"][1]["rewards"];
    // The Ink record keeps the two keys name and tint; its amount is still 1 and its icon unset,
    // so both are left out.
    EXPECT_EQ(written[1].size(), 2u);
    EXPECT_EQ(written[1]["name"], "Ink");
    EXPECT_TRUE(written[1].contains("tint"));
    EXPECT_EQ(written[0]["icon"], Json({{"ref", "Icon"}}));
    GameObject* copy = LayoutLoader::Copy(root);
    // The copied record points at the copy's own Icon, not at the one it was copied from.
    EXPECT_EQ(copy->GetComponent<Chest>()->rewards[0].icon.Get(), copy->Find("Icon"));
    EXPECT_EQ(copy->GetComponent<Chest>()->rewards[1].tint, chest->rewards[1].tint);
}

// Each message gives the address, the object, the component and field, the list index and, for a
// bad value, the member: "[0].amount" for a wrong type, but "[0]" for an unknown key.
TEST_F(FieldListTest, BadRecordsNameThePlace) {
    struct Case {
        const char* components;
        const char* error;
    };
    const Case cases[] = {
        {R"({"type": "Chest", "rewards": [{"nam": "Gold"}]})",
         "UI/Case: R [Chest.rewards][0]: unknown key \"nam\""},
        {R"({"type": "Chest", "rewards": [{"amount": "5"}]})",
         "UI/Case: R [Chest.rewards][0].amount: expected a number"},
        {R"({"type": "Chest", "rewards": [{"amount": -1}]})",
         "UI/Case: R [Chest.rewards][0]: an amount cannot be negative"},
        {R"({"type": "Chest", "rewards": [3]})", "UI/Case: R [Chest.rewards][0]: expected an object"},
    };
    for (auto& c : cases) EXPECT_EQ(ErrorOf(c.components), c.error) << c.components;
}

// None of the registrations above lists "enabled", yet the layout may set it on these components.
TEST_F(FieldListTest, EveryBehaviourHasEnabledAndBasesLendTheirFields) {
    GameObject* root = Build(R"({"type": "GoldChest", "enabled": false, "shiny": true, "level": 3,
        "rewards": [{"name": "Gold"}]}, {"type": "Text", "enabled": false})");
    auto* chest = root->GetComponent<GoldChest>();
    EXPECT_FALSE(chest->IsEnabled());
    EXPECT_TRUE(chest->shiny);
    EXPECT_EQ(chest->level, 3);
    ASSERT_EQ(chest->rewards.size(), 1u);
    EXPECT_FALSE(root->GetComponent<Text>()->IsEnabled());
    const ComponentTypeInfo* info = ComponentRegistry::Get().Find("GoldChest");
    int levels = 0;
    // The comparison adds 1 for a match and 0 otherwise, so the sum is the number of fields called
    // "level".
    for (auto& f : info->fields) levels += f.name == "level";
    EXPECT_EQ(levels, 1);
    EXPECT_EQ(ComponentRegistry::Get().Find("RectTransform")->FindField("enabled"), nullptr);
    EXPECT_NE(ErrorOf(R"({"type": "Text", "enabled": 1})").find("expected true or false"), std::string::npos);
}

}  // namespace
