/*
 * Checks when static labels take their text from the language table. Each test writes a small
 * table, makes one label with a known id and one with a missing id, and steps a frame before
 * reading them. Changing the language or loading the table does not touch existing labels; they
 * look their text up again on the language event.
 */
#include <gtest/gtest.h>

#include "data/config/ConfigFixture.h"
#include "data/config/LanguageConfigTable.h"
#include "engine/ui/Text.h"
#include "framework/core/EventID.h"
#include "framework/core/VeyEventManager.h"
#include "framework/ui/StaticLanguageSetter.h"

using namespace cfgtest;

namespace {

/// Static labels reading the real language table.
class LanguageLabelTest : public ConfigTableFixture {
protected:
    // The text source is static and would outlive the test, so it is cleared before the base
    // fixture is torn down.
    void TearDown() override {
        StaticLanguageSetter::SetTextSource(nullptr);
        ConfigTableFixture::TearDown();
    }
    // The id is set after the component is added but before a frame is stepped, so the first
    // lookup already sees it.
    eng::Text* MakeLabel(int id, const std::string& layoutText = "") {
        auto* obj = eng::GameObject::New("Label");
        auto* text = obj->AddComponent<eng::Text>();
        text->SetText(layoutText);
        obj->AddComponent<StaticLanguageSetter>()->languageId = id;
        return text;
    }
};

TEST_F(LanguageLabelTest, LabelsShowTheTableTextAndUndefinedForAMissingId) {
    Write("LanguageConfig", Languages({{10002, "排位榜", "Rank"}}));
    ASSERT_TRUE(Load(LanguageConfigTable::Inst()));
    VeyEventManager::Inst()->InitInstance();
    auto* known = MakeLabel(10002);
    auto* missing = MakeLabel(10099);
    Frames(1);
    EXPECT_EQ(known->GetText(), "排位榜");
    EXPECT_EQ(missing->GetText(), "Undefine_10099");

    // The override alone changes no label: the known one still shows the Chinese text until the
    // event is sent and a frame has passed.
    ConfigLanguage::SetOverride("en");
    EXPECT_EQ(known->GetText(), "排位榜") << "labels read again only on the event";
    VeyEventManager::Inst()->SendEvent(EventID::OnLanguageSettingChanged);
    Frames(1);
    EXPECT_EQ(known->GetText(), "Rank");
    EXPECT_EQ(missing->GetText(), "Undefine_10099");
}

TEST_F(LanguageLabelTest, BeforeTheTableIsLoadedALabelKeepsItsLayoutText) {
    Write("LanguageConfig", Languages({{10002, "排位榜", "Rank"}}));
    VeyEventManager::Inst()->InitInstance();
    // Obtaining the instance does not load it, so both lookups fail here and even the missing id
    // shows no marker yet.
    LanguageConfigTable* table = LanguageConfigTable::Inst();  // the lookup is handed in, nothing read yet
    auto* known = MakeLabel(10002, "加载中");
    auto* missing = MakeLabel(10099, "加载中");
    Frames(1);
    EXPECT_EQ(known->GetText(), "加载中");
    EXPECT_EQ(missing->GetText(), "加载中");
    VeyEventManager::Inst()->SendEvent(EventID::OnLanguageSettingChanged);
    Frames(1);
    EXPECT_EQ(known->GetText(), "加载中") << "the event alone brings no text";

    // Loading must come before the second event; the first one found no table and left the layout
    // text in place.
    ASSERT_TRUE(Load(table));
    VeyEventManager::Inst()->SendEvent(EventID::OnLanguageSettingChanged);
    Frames(1);
    EXPECT_EQ(known->GetText(), "排位榜");
    EXPECT_EQ(missing->GetText(), "Undefine_10099") << "a loaded table names a missing id";
}

}  // namespace
