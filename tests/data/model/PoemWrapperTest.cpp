/*
 * These tests check how a poem's text is cut into display lines and into single lines. Full stops,
 * question marks, exclamation marks and line breaks close a line, and commas divide it further
 * into single lines. Marks stay in the display lines but are dropped from the single ones. The
 * order of the single lines matters, because a sign's last three digits index into that list.
 */
#include <gtest/gtest.h>

#include "data/model/PoemWrapper.h"

namespace {

using Lines = std::vector<std::string>;

// Wraps bare text in a poem, since the wrapper cuts in its constructor. The optional lets a test
// tell absent content from empty content.
PoemWrapper Cut(int id, std::optional<std::string> content) {
    auto poem = std::make_shared<Poem>();
    poem->id = id;
    poem->content = std::move(content);
    return PoemWrapper(poem);
}

}  // namespace

TEST(PoemWrapperTest, CutsLinesAndSingleLines) {
    struct Case {
        const char* what;
        const char* content;
        Lines lines;
        Lines singles;
    };
    // Both lists are compared whole, so the order and the empty entries count too. An empty single
    // line must be kept, since dropping it would shift the indexes of the lines after it.
    const std::vector<Case> cases = {
        {"two sentences",
         "床前明月光，疑是地上霜。举头望明月，低头思故乡。",
         {"床前明月光，疑是地上霜。", "举头望明月，低头思故乡。"},
         {"床前明月光", "疑是地上霜", "举头望明月", "低头思故乡"}},
        {"comma then full stop keeps an empty single line",
         "白日依山尽，，。黄河入海流。",
         {"白日依山尽，，。", "黄河入海流。"},
         {"白日依山尽", "", "黄河入海流"}},
        {"question and exclamation marks close lines",
         "君问归期未有期？巴山夜雨涨秋池！何当共剪西窗烛。",
         {"君问归期未有期？", "巴山夜雨涨秋池！", "何当共剪西窗烛。"},
         {"君问归期未有期", "巴山夜雨涨秋池", "何当共剪西窗烛"}},
        {"existing line breaks close lines",
         "两株桃杏映篱斜，妆点商山副使家，\n何事春风容不得，和莺吹折数枝花。\n",
         {"两株桃杏映篱斜，妆点商山副使家，", "何事春风容不得，和莺吹折数枝花。"},
         {"两株桃杏映篱斜", "妆点商山副使家", "何事春风容不得", "和莺吹折数枝花"}},
        {"no marks at all is one line",
         "江南可采莲 莲叶何田田",
         {"江南可采莲 莲叶何田田"},
         {"江南可采莲 莲叶何田田"}},
        {"white space is trimmed from single lines only",
         " 春眠不觉晓 ，\u3000处处闻啼鸟。",
         {" 春眠不觉晓 ，\u3000处处闻啼鸟。"},
         {"春眠不觉晓", "处处闻啼鸟"}},
        {"other punctuation stays inside",
         "今年寒食在商山，山里风光亦可怜：稚子就花拈蛱蝶；“好”。",
         {"今年寒食在商山，山里风光亦可怜：稚子就花拈蛱蝶；“好”。"},
         {"今年寒食在商山", "山里风光亦可怜：稚子就花拈蛱蝶；“好”"}},
        {"ASCII punctuation does not cut", "a,b.c", {"a,b.c"}, {"a,b.c"}},
        {"empty", "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = Cut(1, c.content);
        EXPECT_EQ(w.lineList, c.lines);
        EXPECT_EQ(w.singleLineList, c.singles);
    }
}

TEST(PoemWrapperTest, SignIndexesFollowTheSingleLineList) {
    auto w = Cut(12, "床前明月光，疑是地上霜。举头望明月，低头思故乡。");
    // Sign 12002 names the first half-line of the second sentence.
    EXPECT_EQ(w.singleLineList[12002 % 1000], "举头望明月");
    EXPECT_EQ(w.poem->id, 12);
}

TEST(PoemWrapperTest, LengthsAreUtf16CodeUnits) {
    auto w = Cut(1, "床前明月光，疑是地上霜，，。𡵓石ab。");
    // Two commas and a full stop in a row leave one empty entry, hence the 0. The last line counts
    // 2 for the character outside the basic plane, 1 for the next and 2 for "ab", which makes 5.
    EXPECT_EQ(w.GetSingleLineLengthArray(), std::vector<int>({5, 5, 0, 5}));
    EXPECT_EQ(PoemWrapper::Utf16Length(""), 0);
    EXPECT_EQ(PoemWrapper::Utf16Length("ab"), 2);
    EXPECT_EQ(PoemWrapper::Utf16Length("𡵓"), 2);
    EXPECT_EQ(PoemWrapper::Utf16Length("\xE5\xBA"), 2);  // a cut-off sequence counts per byte
}

TEST(PoemWrapperTest, AbsentContentCutsToNothing) {
    auto w = Cut(1, std::nullopt);
    EXPECT_TRUE(w.lineList.empty());
    EXPECT_TRUE(w.singleLineList.empty());
    // A wrapper without a poem is allowed and behaves like one without text.
    PoemWrapper none(nullptr);
    EXPECT_TRUE(none.singleLineList.empty());
}
