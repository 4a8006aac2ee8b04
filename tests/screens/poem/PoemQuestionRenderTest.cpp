#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "engine/ui/TextMeasurer.h"
#include "screens/poem/PoemComp.h"
#include "support/OffscreenScreenFixture.h"
#include "support/QuestionFixture.h"

namespace {

class PoemQuestionRenderTest : public OffscreenScreenFixture<QuestionFixture> {};

// The glyphs of a layout that a reader sees (colour alpha above 0), in order.
std::vector<std::pair<const eng::GlyphRun*, const eng::TextGlyph*>> Visible(
    const eng::TextLayoutResult& layout) {
    std::vector<std::pair<const eng::GlyphRun*, const eng::TextGlyph*>> out;
    for (const auto& run : layout.runs)
        if (run.color.a > 0)
            for (const auto& g : run.glyphs) out.push_back({&run, &g});
    return out;
}

TEST_F(PoemQuestionRenderTest, RevealedLineLiesExactlyOnItsPlaceholders) {
    auto* poem = Piece<PoemComp>("UI/Widgets/PoemQuestion");
    ASSERT_NE(poem, nullptr);
    poem->SetData(Cut(4), "");
    RunFor(0.3);
    host_->RenderFrame();
    Save("poem-question.png");
    poem->ShowAnswer();
    RunFor(0.6);
    host_->RenderFrame();
    Save("poem-answer.png");

    // With the real font: every visible character of the overlay sits on one placeholder of the poem text.
    eng::Vec2 size = eng::RectTransform::Of(poem->mPoemText->gameObject())->GetRect().Size();
    EXPECT_EQ(size, eng::RectTransform::Of(poem->answerText->gameObject())->GetRect().Size());
    const auto& overlay = poem->answerText->GetLayout(size);
    std::string plain = eng::RichText::Strip(poem->mPoemText->text);
    auto revealed = Visible(overlay);
    ASSERT_EQ(static_cast<int>(revealed.size()), PoemWrapper::Utf16Length(poem->questionLine));
    // The placeholders: the hidden runs of the poem text after the answer is shown.
    std::vector<std::pair<const eng::GlyphRun*, const eng::TextGlyph*>> holders;
    for (const auto& run : poem->mPoemText->GetLayout(size).runs)
        for (const auto& g : run.glyphs)
            if (g.codepoint == U'．') holders.push_back({&run, &g});
    ASSERT_EQ(holders.size(), revealed.size());
    for (size_t i = 0; i < revealed.size(); ++i) {
        EXPECT_NEAR(revealed[i].second->x, holders[i].second->x, 0.01) << i;
        EXPECT_NEAR(revealed[i].first->top, holders[i].first->top, 0.01) << i;
        EXPECT_NEAR(revealed[i].second->advance, holders[i].second->advance, 0.01) << i;
    }
}

}  // namespace
