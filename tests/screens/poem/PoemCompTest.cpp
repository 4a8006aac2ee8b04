/*
 * Drives the question widget, the trick stamp and the solo result card as single pieces, and
 * checks what a player would see and what their callbacks report. A test deals a question with
 * SetData, lets frames or seconds pass, presses a choice, then reads the texts, the marks and the
 * collected verdicts. The hidden line can change from one deal to the next, so choices are looked
 * up by their text and not by their position. Tests that run several cases on one widget must
 * clear or count what the earlier case left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiAutomation.h"
#include "screens/poem/PoemComp.h"
#include "screens/poem/ResultAnim.h"
#include "screens/poem/SoloResultComp.h"
#include "support/QuestionFixture.h"

namespace {

class PoemCompTest : public QuestionFixture {
protected:
    // The base fixture has to be up before a piece can be loaded. A fatal failure in SetUp makes
    // gtest skip the test body, so the tests use poem without checking it again.
    void SetUp() override {
        QuestionFixture::SetUp();
        poem = Piece<PoemComp>("UI/Widgets/PoemQuestion");
        ASSERT_NE(poem, nullptr);
        // Collects one pair per verdict, in the order right, then trick. The lambda writes into
        // this fixture, so the widget must not report after the fixture is gone.
        poem->onPlayerSelectedCallback = [this](bool isRight, bool hasTrick) {
            verdicts.push_back({isRight, hasTrick});
        };
    }
    SelectionGroup& group() { return *poem->mSelectionGroup; }
    std::vector<std::string> ChoiceTexts() {
        std::vector<std::string> texts;
        for (auto& item : group().items) texts.push_back(item->content);
        return texts;
    }
    // With right false the comparison is turned round, so the first choice whose text differs from
    // the hidden line is returned. Gives nullptr when no choice fits, which Press turns into a
    // failure.
    SelectionItem* Choice(bool right) {
        for (auto& item : group().items)
            if ((item->content == poem->questionLine) == right) return item.Get();
        return nullptr;
    }
    // A missing object counts as not shown, so a check that something is hidden also passes when
    // the reference is empty.
    static bool Shown(const eng::Ref<eng::GameObject>& obj) { return obj && obj->ActiveSelf(); }
    /// Presses a choice's button the way a finger does.
    void Press(SelectionItem* item) {
        // These asserts leave this helper and not the calling test, which goes on with its next
        // line. The click has to land even on a locked choice, because the tests expect the lock
        // to swallow the press without a verdict.
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(eng::UiAutomation::Click(item->gameObject()));
        Frames(2);
    }

    PoemComp* poem = nullptr;
    std::vector<std::pair<bool, bool>> verdicts;
};

TEST_F(PoemCompTest, ATitleIsShownWholeInItsBoxOrCutShortWithAnEllipsis) {
    eng::Text& title = *poem->mTitleText;
    // Read before the first SetData, since fitting a long title changes fontSize and the layout's
    // own size would be lost.
    const int full = title.fontSize;
    std::string many;
    for (int i = 0; i < 6; ++i) many += "正月二十日与潘郭二生";  // 60 characters
    struct Case {
        std::string prefix;
        bool smaller;  // shown below the layout's size
        bool cut;      // ends in "…"
    };
    // From short to long: the bare three-character title keeps its size, eleven characters fit
    // after shrinking, and sixty-three are too many even at the smallest size.
    const Case cases[] = {{"", false, false}, {"六月二十七日望湖", true, false}, {many, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        poem->SetData(Cut(2), c.prefix);
        eng::Vec2 box = eng::RectTransform::Of(&title.GetGameObject())->GetRect().Size();
        const auto& layout = title.GetLayout(box);
        EXPECT_FALSE(layout.truncated);
        // Half a unit of slack absorbs rounding in the measured width.
        EXPECT_LE(layout.contentWidth, box.x + 0.5f);
        EXPECT_EQ(title.fontSize < full, c.smaller);
        EXPECT_GE(title.fontSize, PoemComp::kMinTitleFontSize);
        const std::string ellipsis = "…";
        // Sizes are in bytes. Requiring more than the ellipsis itself keeps the subtraction from
        // wrapping below zero and does not take a lone ellipsis for a shortened title.
        bool cut = title.text.size() > ellipsis.size() &&
                   title.text.compare(title.text.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0;
        EXPECT_EQ(cut, c.cut) << title.text;
        std::string shown = cut ? title.text.substr(0, title.text.size() - ellipsis.size()) : title.text;
        std::string whole = c.prefix + Cut(2)->poem->title.value_or("");
        // A cut title must still be the beginning of the full one, so the ellipsis may replace the
        // tail but nothing before it.
        if (cut)
            EXPECT_EQ(whole.compare(0, shown.size(), shown), 0) << title.text;
        else
            EXPECT_EQ(shown, whole);
    }
}

TEST_F(PoemCompTest, HiddenLineStandsAsOnePlaceholderPerCharacter) {
    poem->SetData(Cut(2), "");
    Frames(2);
    // The lines of this poem are five characters long, so the count holds whichever of them was
    // hidden.
    ASSERT_EQ(PoemWrapper::Utf16Length(poem->questionLine), 5);
    EXPECT_EQ(poem->hiddenStr, "．．．．．");
    EXPECT_NE(poem->mPoemText->text.find("．．．．．"), std::string::npos);
    EXPECT_EQ(poem->mPoemText->text.find(poem->questionLine), std::string::npos);
    EXPECT_EQ(poem->mTitleText->text, "静夜思") << "no prefix, the bare title";
    EXPECT_EQ(poem->mAuthorText->text, "李白");
    // The overlay reads as the whole poem and is invisible until the answer is shown.
    EXPECT_EQ(eng::RichText::Strip(poem->answerText->text),
              "床前明月光，疑是地上霜。\n举头望明月，低头思故乡。");
    EXPECT_FLOAT_EQ(poem->answerText->color.a, 0);
    auto choices = ChoiceTexts();
    ASSERT_EQ(choices.size(), 4u);
    EXPECT_EQ(std::count(choices.begin(), choices.end(), poem->questionLine), 1);
}

TEST_F(PoemCompTest, ShortLineInsideALongerOneIsHiddenEverywhereAndRevealedAtTheFirst) {
    // Deals until the two-character line is the hidden one. The bound ends the loop if it does not
    // come up, and the assert below then reports it.
    for (int tries = 0; tries < 50 && poem->questionLine != "明月"; ++tries) poem->SetData(Cut(1), "");
    ASSERT_EQ(poem->questionLine, "明月");
    EXPECT_EQ(poem->mPoemText->text, "．．，．．照高楼。\n流光正徘徊，清辉满画楼。");
    // The overlay holds the whole poem with everything but the first match in a fully transparent
    // colour. Keeping those characters keeps their width, so the revealed line falls on its
    // placeholders.
    EXPECT_EQ(
        poem->answerText->text,
        "<color=#00000000></color>明月<color=#00000000>，明月照高楼。\n流光正徘徊，清辉满画楼。</color>");
    // The placeholders turn transparent instead of being removed, or the rest of the line would
    // move. The second pair stays blank, as the overlay reveals just the first.
    poem->ShowAnswer();
    EXPECT_EQ(
        poem->mPoemText->text,
        "<color=#00000000>．．</color>，<color=#00000000>．．</color>照高楼。\n流光正徘徊，清辉满画楼。");
    RunFor(0.6);
    EXPECT_FLOAT_EQ(poem->answerText->color.a, 1) << "the fade ends after half a second";
    // A new question after the fade hides the overlay again.
    poem->SetData(Cut(3), "");
    EXPECT_FLOAT_EQ(poem->answerText->color.a, 0);
    EXPECT_EQ(poem->mPoemText->text.find("<color"), std::string::npos);
}

TEST_F(PoemCompTest, MatchQuestionShowsItsChoicesInTheDealtOrder) {
    const std::vector<std::string> dealt{"春眠不觉晓", "床前明月光", "更上一层楼", "疑是地上霜"};
    for (int round = 0; round < 2; ++round) {
        // The last four numbers come out as the four choices in the same order. The second number,
        // 2001, is repeated at the end, and its text, the last choice, is the hidden line. A
        // random order would match once in 24 deals, so two rounds make a lucky pass unlikely.
        poem->SetData(2, 2001, 3000, 2000, 4003, 2001);
        EXPECT_EQ(ChoiceTexts(), dealt) << "round " << round;
        EXPECT_EQ(poem->questionLine, "疑是地上霜");
        EXPECT_EQ(poem->mTitleText->text, "静夜思");
    }
}

TEST_F(PoemCompTest, TrickMarkCountsOnlyOnceItHasAppeared) {
    struct Case {
        double wait;
        bool hasTrick;
    };
    for (const Case& c : {Case{2.0, false}, Case{10.1, true}}) {
        verdicts.clear();
        poem->SetData(Cut(2), "");
        RunFor(c.wait);
        // The index is set by the deal, before the mark appears, so the choice can also be looked
        // up in the two-second case, where its mark is still hidden.
        SelectionItem* marked = group().items[static_cast<size_t>(group().trickIndex)].Get();
        EXPECT_EQ(Shown(marked->mTrick), c.hasTrick) << c.wait;
        Press(Choice(true));
        ASSERT_EQ(verdicts.size(), 1u);
        EXPECT_TRUE(verdicts[0].first);
        EXPECT_EQ(verdicts[0].second, c.hasTrick) << c.wait;
        EXPECT_FALSE(Shown(marked->mTrick)) << "a press hides the mark";
    }
}

TEST_F(PoemCompTest, APressLocksTheChoicesAndMarksOnlyThePressedOne) {
    poem->SetData(Cut(3), "");
    Frames(2);
    SelectionItem* wrong = Choice(false);
    SelectionItem* right = Choice(true);
    Press(wrong);
    Press(right);  // locked: nothing happens
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_FALSE(verdicts[0].first);
    EXPECT_TRUE(Shown(wrong->mWrong));
    EXPECT_FALSE(Shown(wrong->mRight));
    EXPECT_FALSE(Shown(right->mRight)) << "the right choice is not given away";
    EXPECT_FALSE(right->coolBG->IsEnabled());
    // Longer than the 10.1 seconds after which an unanswered question has its mark, so a timer
    // still running would show up here.
    RunFor(11);
    for (auto& item : group().items) EXPECT_FALSE(Shown(item->mTrick)) << "no mark after the question ended";
    EXPECT_FALSE(group().hasTrick);
}

TEST_F(PoemCompTest, ARightPressShowsTheRightLook) {
    poem->SetData(Cut(4), "");
    Frames(2);
    SelectionItem* right = Choice(true);
    Press(right);
    EXPECT_TRUE(Shown(right->mRight));
    EXPECT_TRUE(right->coolBG->IsEnabled());
    EXPECT_EQ(right->mBorderImage->sprite, right->coolBorder);
    EXPECT_EQ(right->mText->color, right->rightColor);
}

TEST_F(PoemCompTest, DisablingTheChoicesEndsTheQuestionWithoutAVerdict) {
    poem->SetData(Cut(2), "");
    Frames(2);
    poem->DisableAllSelectionClick();
    Press(Choice(true));
    EXPECT_TRUE(verdicts.empty());
    RunFor(11);
    EXPECT_FALSE(group().hasTrick);
}

TEST_F(PoemCompTest, ANewQuestionStopsTheEarlierTrickTimer) {
    // A leftover timer could fall outside the checked window with one seed, so twelve are tried.
    // The first check comes 5.8 seconds after the first deal but 2.9 after the second. At 2.9 +
    // 7.2 = 10.1 seconds the second question must have its own mark.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        eng::Random::InitState(seed);
        poem->SetData(Cut(2), "");
        RunFor(2.9);
        poem->SetData(Cut(3), "");
        RunFor(2.9);
        EXPECT_FALSE(group().hasTrick) << "seed " << seed;
        RunFor(7.2);
        EXPECT_TRUE(group().hasTrick) << "seed " << seed;
    }
}

TEST_F(PoemCompTest, ATallPoemScrollsToItsHiddenLine) {
    eng::RectTransform* content = poem->poemScroll->content.Get();
    struct Case {
        bool lateLine;
        bool scrolled;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        int index = -1;
        // Deals until the hidden line lies far down, or among the first two, as the case needs.
        // The assert after the loop tells a failed search from a wrong scroll position.
        for (int tries = 0; tries < 200; ++tries) {
            poem->SetData(Cut(5), "");
            const auto& lines = poem->data->singleLineList;
            index =
                static_cast<int>(std::find(lines.begin(), lines.end(), poem->questionLine) - lines.begin());
            if (c.lateLine ? index >= 20 : index < 2) break;
        }
        ASSERT_TRUE(c.lateLine ? index >= 20 : index < 2);
        float viewH = eng::RectTransform::Of(poem->poemScroll->gameObject())->GetRect().height;
        EXPECT_GT(content->GetRect().height, viewH) << "the content holds every line";
        EXPECT_EQ(content->anchoredPosition.y > 0, c.scrolled) << index;
    }
}

TEST_F(PoemCompTest, TrickResultShowsOnlyForAWrongAnswerAfterTheMark) {
    auto* anim = Piece<ResultAnim>("UI/Widgets/TrickResult");
    ASSERT_NE(anim, nullptr);
    struct Case {
        bool isRight, hasTrick, failShown;
    };
    for (const Case& c : {Case{false, true, true}, Case{false, false, false}, Case{true, true, false},
                          Case{true, false, false}}) {
        // The cases share one piece, so a stamp left from the case before has to be put away
        // first.
        anim->HideResult();
        anim->OnResult(c.isRight, c.hasTrick);
        EXPECT_EQ(Shown(anim->resultFaild), c.failShown) << c.isRight << c.hasTrick;
        EXPECT_FALSE(Shown(anim->resultCool));
    }
}

TEST_F(PoemCompTest, ResultCardFollowsTheVerdict) {
    auto* card = Piece<SoloResultComp>("UI/Widgets/SoloResultCard");
    ASSERT_NE(card, nullptr);
    std::vector<bool> continued;
    int quits = 0;
    card->onContinueCallback = [&](bool right) { continued.push_back(right); };
    card->onQuitCallback = [&] { ++quits; };
    struct Case {
        bool isRight;
        const char* label;
        const char* sound;
    };
    for (const Case& c : {Case{true, "下一关", "Audio/RankEnd"}, Case{false, "再试一次", "Audio/SoloLose"}}) {
        // The count keeps growing through the test, so it is taken before SetData, which plays the
        // sound, and compared by difference.
        int heard = Heard(c.sound);
        card->SetData("本关用时 12 秒", c.isRight);
        EXPECT_EQ(card->mTimeText->text, "本关用时 12 秒");
        EXPECT_EQ(Shown(card->rightObj), c.isRight);
        EXPECT_EQ(Shown(card->wrongObj), !c.isRight);
        EXPECT_EQ(card->continueBtn->mLabel->text, c.label);
        EXPECT_EQ(Heard(c.sound), heard + 1) << c.sound;
        ASSERT_TRUE(eng::UiAutomation::Click(card->continueBtn->gameObject()));
        Frames(2);
        // Calling back() on an empty vector is undefined, so a callback that did not come must
        // stop the test here.
        ASSERT_FALSE(continued.empty());
        EXPECT_EQ(continued.back(), c.isRight);
    }
    int clicks = Heard("Audio/Click");
    ASSERT_TRUE(eng::UiAutomation::Click(card->quitBtn->gameObject()));
    Frames(2);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(Heard("Audio/Click"), clicks + 1);
}

}  // namespace
