/*
 * Deals five-question match games from seeded random generators and checks them against the
 * shipped poem table. The table is parsed here independently of the dealer, so a dealt sign is
 * resolved to its text and length without asking the code under test. One dealer and one table
 * serve the whole suite, while each test brings its own generators, so the seed alone decides what
 * a game should be.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "data/config/PoemConfigTable.h"
#include "data/model/PoemData.h"
#include "data/model/PoemWrapper.h"
#include "server/MatchQuestions.h"

namespace {

/// The shipped poem table, read straight from its file, to look the dealt signs up.
struct ShippedPoems : PoemConfigTable {
    ShippedPoems() {
        std::ifstream in(std::string(POEM_SERVER_CONTENT_DIR) + "/ConfigBytes/PoemConfig.bytes",
                         std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        OnDataLoaded(ConfigBuffer(bytes.data(), bytes.size()));
    }
    // A sign packs poem and line as poem * 1000 + line, the line counted from zero: 12003 is the
    // fourth line of poem 12. An unknown poem or an index past the end gives an empty string,
    // which the tests treat as a failure.
    std::string Line(int sign) const {
        auto poem = Get(sign / 1000);
        if (!poem) return {};
        PoemWrapper cut(poem);
        size_t index = static_cast<size_t>(sign % 1000);
        return index < cut.singleLineList.size() ? cut.singleLineList[index] : std::string();
    }
    /// The line length the table gives a sign (the length index it is listed under), or -1.
    int LengthOf(int sign) const {
        for (const auto& [length, signs] : lengthOfIdAndLineIndexDict)
            if (std::find(signs.begin(), signs.end(), sign) != signs.end()) return length;
        return -1;
    }
};

class MatchQuestionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        questions = new poemserver::MatchQuestions(POEM_SERVER_CONTENT_DIR);
        poems = new ShippedPoems;
    }
    static void TearDownTestSuite() {
        delete questions;
        delete poems;
    }
    static inline poemserver::MatchQuestions* questions = nullptr;
    static inline ShippedPoems* poems = nullptr;
};

TEST_F(MatchQuestionsTest, EachQuestionHidesALineOfItsPoemAmongFourDistinctChoicesOfNearLength) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        auto dealt = questions->Deal(5, rng);
        ASSERT_EQ(dealt.size(), 5u) << "seed " << seed;
        std::set<int> levels;
        for (const auto& q : dealt) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", level " + std::to_string(q.level_id));
            levels.insert(q.level_id);
            EXPECT_EQ(q.q_sign / 1000, q.poem_id);
            const std::string answer = poems->Line(q.q_sign);
            EXPECT_GE(PoemWrapper::Utf16Length(answer), 2);
            const int length = poems->LengthOf(q.q_sign);
            std::vector<int> near = PoemData::NeighbourLengths(length);
            near.push_back(length);
            // Being a set, this collapses repeated signs, so a size of four below proves the
            // choices distinct. Texts are collected separately because two different signs can
            // carry the same words.
            std::set<int> signs{q.a_sign1, q.a_sign2, q.a_sign3, q.a_sign4};
            std::set<std::string> texts;
            int sameLength = 0;
            for (int sign : signs) {
                texts.insert(poems->Line(sign));
                int l = poems->LengthOf(sign);
                EXPECT_NE(std::find(near.begin(), near.end(), l), near.end()) << "sign " << sign;
                // The answer is left out, as it would otherwise satisfy the same-length check by
                // itself.
                if (sign != q.q_sign && l == length) ++sameLength;
            }
            EXPECT_EQ(signs.size(), 4u);
            EXPECT_TRUE(signs.count(q.q_sign));
            EXPECT_EQ(texts.size(), 4u) << "a choice shows the answer's text twice";
            EXPECT_FALSE(texts.count(""));
            EXPECT_GE(sameLength, 1) << "no other choice of the answer's length";
        }
        EXPECT_EQ(levels.size(), dealt.size()) << "a level dealt twice in one game";
    }
}

TEST_F(MatchQuestionsTest, TheSameSeedDealsTheSameGameAndOthersDiffer) {
    // a and b start in equal states but advance separately, so b still deals the first game after
    // a has moved on.
    std::mt19937 a(11), b(11), c(12);
    auto first = questions->Deal(5, a);
    EXPECT_EQ(questions->Deal(5, b), first);
    EXPECT_NE(questions->Deal(5, c), first);
    // The generator moves on: the next game of the same server is another one.
    EXPECT_NE(questions->Deal(5, a), first);
}

}  // namespace
