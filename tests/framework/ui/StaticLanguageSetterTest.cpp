/*
 * Checks how StaticLanguageSetter fills the Text on its own GameObject: with the text of its
 * languageId once it has started, and again whenever OnLanguageSettingChanged is delivered. The
 * fixture installs a text source that reads the fixture's own flags, so a test changes the answers
 * by flipping `english` or `loaded`. A flip alone refreshes no label; that takes the event and a
 * frame to deliver it. The last test follows the event registration from start to destruction.
 */
#include <gtest/gtest.h>

#include <map>

#include "FrameworkUiFixture.h"
#include "engine/ui/Text.h"
#include "framework/core/EventID.h"
#include "framework/core/SystemModels.h"
#include "framework/core/VeyEventManager.h"
#include "framework/ui/StaticLanguageSetter.h"

using eng::GameObject;

namespace {

/// A language table of two texts in two languages, handed in as the table does.
class StaticLanguageSetterTest : public FrameworkUiFixture {
protected:
    void SetUp() override {
        FrameworkUiFixture::SetUp();
        VeyEventManager::Inst()->InitInstance();
        // Gives three different answers: nullopt while no table is loaded, "Undefine_" plus the id
        // for an id without a row, and the row's text otherwise.
        StaticLanguageSetter::SetTextSource([this](int id) -> std::optional<std::string> {
            if (!loaded) return std::nullopt;
            auto it = texts.find({english, id});
            return it == texts.end() ? "Undefine_" + std::to_string(id) : it->second;
        });
    }
    void TearDown() override {
        // The source is static and captures this test object, so it must be taken out before the
        // object goes away.
        StaticLanguageSetter::SetTextSource(nullptr);
        FrameworkUiFixture::TearDown();
    }
    // Setting languageId after AddComponent is early enough, because the setter does not look it
    // up until it starts in the next frame.
    StaticLanguageSetter* MakeLabel(int id) {
        auto* obj = GameObject::New("Label");
        obj->AddComponent<eng::Text>();
        auto* setter = obj->AddComponent<StaticLanguageSetter>();
        setter->languageId = id;
        return setter;
    }
    std::string TextOf(StaticLanguageSetter* s) {
        return s->GetGameObject().GetComponent<eng::Text>()->GetText();
    }

    bool english = false;
    bool loaded = true;
    std::map<std::pair<bool, int>, std::string> texts{{{false, 10002}, "排位榜"},
                                                      {{true, 10002}, "Rank"},
                                                      {{false, 10003}, "对战榜"},
                                                      {{true, 10003}, "Match"}};
};

TEST_F(StaticLanguageSetterTest, ShowsItsTextWhenStartedAndAgainOnTheLanguageEvent) {
    auto* rank = MakeLabel(10002);
    auto* match = MakeLabel(10003);
    Frames(1);
    EXPECT_EQ(TextOf(rank), "排位榜");
    EXPECT_EQ(TextOf(match), "对战榜");
    english = true;
    SystemModels::Inst()->settingData.ChangeLanguage(EnAppLanguage::English);
    EXPECT_EQ(TextOf(rank), "排位榜") << "the event is queued until the bus delivers it";
    Frames(1);
    EXPECT_EQ(TextOf(rank), "Rank");
    EXPECT_EQ(TextOf(match), "Match");
}

// The source answers an unknown id with a string, not nullopt, so the placeholder does replace the
// label's text.
TEST_F(StaticLanguageSetterTest, AnUnknownIdShowsUndefined) {
    auto* label = MakeLabel(10099);
    Frames(1);
    EXPECT_EQ(TextOf(label), "Undefine_10099");
}

TEST_F(StaticLanguageSetterTest, WithoutTextsYetTheLayoutTextStays) {
    struct Case {
        const char* name;
        bool sourceInstalled;
    };
    for (Case c : {Case{"no table handed in", false}, Case{"table not loaded yet", true}}) {
        SCOPED_TRACE(c.name);
        loaded = false;
        if (!c.sourceInstalled) StaticLanguageSetter::SetTextSource(nullptr);
        EXPECT_EQ(StaticLanguageSetter::GetLanguage(10002), std::nullopt);
        auto* label = MakeLabel(10002);
        // Set before the first frame, so a setter that wrote an empty or placeholder text on
        // starting would be caught.
        label->GetGameObject().GetComponent<eng::Text>()->SetText("加载中");
        Frames(1);
        EXPECT_EQ(TextOf(label), "加载中");
        VeyEventManager::Inst()->SendEvent(EventID::OnLanguageSettingChanged);
        Frames(1);
        EXPECT_EQ(TextOf(label), "加载中");
        GameObject::Destroy(label->gameObject());
        Frames(1);
    }
}

TEST_F(StaticLanguageSetterTest, RegistersWhenStartedAndUnregistersWhenDestroyed) {
    auto* bus = VeyEventManager::Inst();
    auto* label = MakeLabel(10002);
    // Adding the component registers nothing yet; the handler appears with the first frame.
    EXPECT_EQ(bus->HandlerCount(EventID::OnLanguageSettingChanged), 0u);
    Frames(1);
    EXPECT_EQ(bus->HandlerCount(EventID::OnLanguageSettingChanged), 1u);
    GameObject::Destroy(label->gameObject());
    // Destroy takes effect within the frame, so the count is read after it.
    Frames(1);
    EXPECT_EQ(bus->HandlerCount(EventID::OnLanguageSettingChanged), 0u);
    bus->SendEvent(EventID::OnLanguageSettingChanged);
    Frames(1);  // nothing left to call
}

}  // namespace
