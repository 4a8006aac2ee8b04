/*
 * Plays the match server over real connections: peers ask to be matched, get the start of a game,
 * send answers, and receive updates and the result. The fixture starts a new server for each test,
 * and derived fixtures change its options through Configure. Messages are read in order per peer,
 * so a test has to take the updates it does not need before it checks a later one. Server state
 * such as statistics and stored ratings is read by running code on the server itself. The pure
 * scoring rules are checked at the end without a server.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "data/backend/CGMatchGameOpt.h"
#include "data/backend/CGStartMatch.h"
#include "data/backend/GCEndGame.h"
#include "data/backend/GCStartGame.h"
#include "data/backend/GCStartMatch.h"
#include "data/backend/GCUpdateGame.h"
#include "data/backend/ProtoId.h"
#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"
#include "server/MatchRules.h"
#include "server/MatchService.h"
#include "server/PoemServer.h"
#include "support/MatchPeer.h"

namespace {

using poemserver::MatchRules;

// A request the server accepts as it stands; tests for refused requests start from it and spoil
// one field.
CGStartMatch Start(const std::string& uid, int32_t elo = 0, int32_t level = 1) {
    CGStartMatch m;
    m.id = uid;
    m.name = "玩家" + uid;
    m.level = level;
    m.elo_score = elo;
    m.correct_rate = 50;
    return m;
}

// In the message 0 means right and 1 means wrong, the reverse of the bool passed in.
CGMatchGameOpt Opt(const std::string& uid, const std::string& game, int index, bool right) {
    CGMatchGameOpt m;
    m.id = uid;
    m.game_id = game;
    m.opt_index = index;
    m.opt_result = right ? 0 : 1;
    return m;
}

class MatchServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetConsoleEnabled(false);
        poemserver::ServerOptions options;
        options.match.robotAfterSeconds = 60;  // humans only unless a test asks for robots
        options.match.robotDelayScale = 0.02;
        options.match.seed = 7;
        // Comes after the defaults and before the server is built, so a derived fixture can
        // override any of the values above.
        Configure(options);
        server = std::make_unique<poemserver::PoemServer>(options);
        port = server->Start();
        // The match service can be absent even though the server has started, and every test below
        // uses it.
        ASSERT_NE(server->Match(), nullptr) << "the match server needs the built tables";
    }
    void TearDown() override {
        // The server goes first, so what it logs while stopping stays off the console.
        server.reset();
        eng::Log::SetConsoleEnabled(true);
    }
    virtual void Configure(poemserver::ServerOptions&) {}

    /// A peer that asked to be matched and got the server's reply.
    std::unique_ptr<MatchPeer> Join(const std::string& uid, int32_t elo = 0) {
        // Returns after the server has replied. Tests rely on this for the order of players:
        // whoever joins first is player 1.
        auto peer = std::make_unique<MatchPeer>(port);
        peer->Send(ProtoId::PROTO_CGSTARTMATCH, Start(uid, elo));
        auto reply = peer->NextOf(ProtoId::PROTO_GCSTARTMATCH);
        EXPECT_TRUE(reply) << uid;
        if (reply) {
            EXPECT_EQ(reply->DeserializeProto<GCStartMatch>()->code, 0);
        }
        return peer;
    }
    static GCStartGame Game(MatchPeer& peer) {
        auto e = peer.NextOf(ProtoId::PROTO_GCSTARTGAME);
        // Game, Update and End return a value, so they cannot use ASSERT; the exception ends the
        // test and is reported as its failure.
        if (!e) throw std::runtime_error("no start of game");
        return *e->DeserializeProto<GCStartGame>();
    }
    static GCUpdateGame Update(MatchPeer& peer) {
        auto e = peer.NextOf(ProtoId::PROTO_GCUPDATEGAME);
        if (!e) throw std::runtime_error("no update");
        return *e->DeserializeProto<GCUpdateGame>();
    }
    static GCEndGame End(MatchPeer& peer, double seconds = 5) {
        auto e = peer.NextOf(ProtoId::PROTO_GCENDGAME, seconds);
        if (!e) throw std::runtime_error("no end of game");
        return *e->DeserializeProto<GCEndGame>();
    }
    poemserver::MatchService::Stats Stats() {
        poemserver::MatchService::Stats s;
        // Runs on the server so that the figures are not read while a game changes them. The call
        // has to finish before it returns, as the lambda writes to a local variable.
        server->RunOnServer([&] { s = server->Match()->GetStats(); });
        return s;
    }
    // The pair is level, then rating; it is empty for a player the server has not stored.
    std::optional<std::pair<int32_t, int32_t>> Stored(const std::string& uid) {
        std::optional<std::pair<int32_t, int32_t>> r;
        server->RunOnServer([&] { r = server->Match()->StoredRating(uid); });
        return r;
    }

    std::unique_ptr<poemserver::PoemServer> server;
    unsigned short port = 0;
};

TEST_F(MatchServiceTest, TwoPlayersGetTheSameQuestionsAndEveryAnswerReachesBoth) {
    auto a = Join("alice");
    auto b = Join("bob");
    GCStartGame ga = Game(*a), gb = Game(*b);
    EXPECT_EQ(ga.game_id, gb.game_id);
    EXPECT_EQ(ga.player1_id, "alice");
    EXPECT_EQ(ga.player2_id, "bob");
    EXPECT_EQ(ga.player2_name, "玩家bob");
    ASSERT_TRUE(ga.poem_data && gb.poem_data);
    EXPECT_EQ(*ga.poem_data, *gb.poem_data);
    ASSERT_EQ(ga.poem_data->size(), 5u);
    for (const auto& q : *ga.poem_data) {
        // A set drops duplicates, so four entries mean four different choices, and the right sign
        // has to be one of them.
        std::set<int> choices{q.a_sign1, q.a_sign2, q.a_sign3, q.a_sign4};
        EXPECT_EQ(choices.size(), 4u);
        EXPECT_TRUE(choices.count(q.q_sign));
        // A sign carries its poem in the digits above the last three: 12003 would belong to poem
        // 12.
        EXPECT_EQ(q.q_sign / 1000, q.poem_id);
    }
    const std::string id = *ga.game_id;
    // Alice answers everything right, Bob gets questions 1 and 3 wrong.
    for (int i = 0; i < 5; ++i) {
        a->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("alice", id, i, true));
        // Both peers take the update before the next answer goes out, so each round checks exactly
        // the message it caused.
        for (auto* peer : {a.get(), b.get()}) {
            auto u = Update(*peer);
            EXPECT_EQ(u.player1_next_opt_index, i + 1);
            EXPECT_EQ(u.player1_opt_bitmap, 0);
        }
        b->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("bob", id, i, i != 1 && i != 3));
        for (auto* peer : {a.get(), b.get()}) {
            auto u = Update(*peer);
            EXPECT_EQ(u.player2_next_opt_index, i + 1);
        }
    }
    GCEndGame ea = End(*a), eb = End(*b);
    // In the bitmap a set bit is a wrong answer and bit 0 is the first question. Wrong answers to
    // 1 and 3 give 2 + 8 = 10.
    EXPECT_EQ(ea.player2_opt_bitmap, 0b1010);
    EXPECT_EQ(ea.player1_opt_bitmap, 0);
    EXPECT_EQ(eb.player1_game_score, ea.player1_game_score);
    // A lower bound, because the points for a right answer also depend on how quickly it came.
    EXPECT_GE(ea.player1_game_score, 5 * MatchRules::kRightPoints);
    EXPECT_GT(ea.player1_game_score, ea.player2_game_score);
    EXPECT_EQ(ea.player1_new_elo_score, 16);  // equal ratings: the winner takes half of K
    EXPECT_EQ(ea.player2_new_elo_score, 0);   // and the loser cannot go below 0
    EXPECT_EQ(ea.player1_new_level, 1);
    EXPECT_EQ(Stored("alice"), std::make_pair(1, 16));
    EXPECT_EQ(Stats().endedGames, 1u);
}

TEST_F(MatchServiceTest, TheNearestRatingIsPairedFirst) {
    // This player has waited longest, but the gap to low is 1000 and must not lead to a game at
    // once. Then near arrives, 60 away from low and 940 from far, so the closer pair plays.
    auto far = Join("far", 1000);
    auto low = Join("low", 0);
    auto near = Join("near", 60);
    GCStartGame g1 = Game(*low), g2 = Game(*near);
    EXPECT_EQ(g1.game_id, g2.game_id);
    EXPECT_FALSE(far->NextOf(ProtoId::PROTO_GCSTARTGAME, 0.3));
    EXPECT_EQ(Stats().waiting, 1u);
}

TEST_F(MatchServiceTest, ClaimedRatingsCountOnlyForPlayersNeverSeen) {
    {
        // Neither player is known yet, so the claimed 250 is taken over and stored before the game
        // is decided.
        auto a = Join("carol", 250);
        auto b = Join("dave", 250);
        EXPECT_EQ(Stored("carol"), std::make_pair(1, 250));
        auto g = Game(*a);
        for (int i = 0; i < 5; ++i) {
            a->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("carol", *g.game_id, i, false));
            b->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("dave", *g.game_id, i, true));
        }
        // Passes over the updates that nobody read and waits for the result.
        End(*a);
    }
    auto after = Stored("carol");
    ASSERT_TRUE(after);
    // An even loss costs 16 points, so 250 becomes 234, which is still level 3.
    EXPECT_LT(after->second, 250);
    EXPECT_EQ(after->first, MatchRules::LevelOf(after->second));
    // The first connection closed with the block above. Now that carol is known, the claim of 9000
    // must leave the stored pair as it was.
    auto again = Join("carol", 9000);
    EXPECT_EQ(Stored("carol"), after);
}

TEST_F(MatchServiceTest, APlayerWhoLeavesLosesTheOpenQuestionsAndTheOtherFinishes) {
    auto a = Join("erin");
    auto b = Join("frank");
    auto g = Game(*a);
    Game(*b);
    a->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("erin", *g.game_id, 0, true));
    // Takes the update for erin's one answer, so the next update read is the one caused by
    // leaving.
    Update(*b);
    a->Close();
    auto u = Update(*b);
    EXPECT_EQ(u.player1_next_opt_index, 5);
    // Question 0 was answered right and keeps its clear bit; the four open ones, 1 to 4, are set
    // as wrong: 2 + 4 + 8 + 16 = 30.
    EXPECT_EQ(u.player1_opt_bitmap, 0b11110);
    for (int i = 0; i < 5; ++i) b->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("frank", *g.game_id, i, true));
    auto end = End(*b);
    EXPECT_EQ(end.player1_opt_bitmap, 0b11110);
    EXPECT_GT(end.player2_game_score, end.player1_game_score);
}

/// Every kind of message the server refuses: logged, answered with nothing, and the connection, its
/// game and every other game go on.
TEST_F(MatchServiceTest, BadMessagesAreIgnoredAndTouchNoGame) {
    // Two games run side by side, so a message that leaks from one into the other can be noticed.
    auto a = Join("gina");
    auto b = Join("hank");
    auto g = Game(*a);
    Game(*b);
    auto c = Join("ivan");
    auto d = Join("jill");
    auto other = Game(*c);
    Game(*d);
    const std::string id = *g.game_id;

    auto b64 = [](const std::string& json) { return eng::Base64::Encode(std::string_view(json)); };
    // Builds the outer frame by hand: the message number next to the message's JSON in Base64.
    // This allows contents that the typed Send could not produce.
    auto envelope = [&](int pid, const std::string& json) {
        return "{\"proto_id\":" + std::to_string(pid) + ",\"proto_json_str\":\"" + b64(json) + "\"}";
    };
    struct Case {
        const char* what;
        std::string bytes;
        // Frames are binary unless a case says otherwise; just the first case uses a text frame.
        bool binary = true;
    };
    const Case cases[] = {
        {"a text frame", envelope(1002, R"({"id":"gina","game_id":"x","opt_index":0,"opt_result":0})"),
         false},
        {"not JSON", "{{{"},
        {"JSON but no envelope", "[1,2,3]"},
        {"no Base64", R"({"proto_id":1002,"proto_json_str":"***"})"},
        {"a null message", envelope(1002, "null")},
        {"a wrong type", envelope(1002, R"({"id":"gina","game_id":")" + id + R"(","opt_index":"zero"})")},
        {"a server id", envelope(2003, "{}")},
        {"an unknown id", envelope(77, "{}")},
        {"an answer for the other player",
         envelope(1002, R"({"id":"hank","game_id":")" + id + R"(","opt_index":0,"opt_result":0})")},
        {"an answer in another game", envelope(1002, R"({"id":"gina","game_id":")" + *other.game_id +
                                                         R"(","opt_index":0,"opt_result":0})")},
        {"an answer out of order",
         envelope(1002, R"({"id":"gina","game_id":")" + id + R"(","opt_index":2,"opt_result":0})")},
        {"a negative index", envelope(1002, R"({"id":"gina","game_id":")" + id + R"(","opt_index":-1})")},
        {"a bad result",
         envelope(1002, R"({"id":"gina","game_id":")" + id + R"(","opt_index":0,"opt_result":7})")},
        {"a start-match during the game", envelope(1001, R"({"id":"gina","name":"g","level":1})")},
        {"a start-match for someone else", envelope(1001, R"({"id":"zed","name":"z","level":1})")},
    };
    eng::LogCapture log;
    // All cases go out on gina's one connection, which has to stay open. Each refusal brings it
    // closer to the limit that closes a connection, which the flood test passes with 20 messages,
    // so keep the list shorter than that.
    for (const auto& c : cases) {
        a->SendText(c.bytes, c.binary);
        EXPECT_FALSE(a->Next(0.15)) << c.what << ": the server answered";
        EXPECT_FALSE(d->Next(0.01)) << c.what << ": another game heard of it";
    }
    size_t refused = 0;
    // The comparison adds 1 for each matching line. Every case needs a line of its own, so a
    // message dropped in silence fails the test.
    for (const auto& r : log.Records())
        refused += r.text.find("match server: connection") != std::string::npos;
    EXPECT_GE(refused, std::size(cases));
    // The game goes on as if nothing happened.
    a->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("gina", id, 0, true));
    // The next index is 1, so none of the refused answers, in particular the one for question 2,
    // moved the game on.
    auto u = Update(*b);
    EXPECT_EQ(u.player1_next_opt_index, 1);
    c->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("ivan", *other.game_id, 0, false));
    // Ivan's first answer is wrong and sets bit 0, which shows that the second game kept its own
    // state too.
    EXPECT_EQ(Update(*d).player1_opt_bitmap, 1);
}

TEST_F(MatchServiceTest, BadStartRequestsAreRefusedWithoutMatching) {
    struct Case {
        const char* what;
        CGStartMatch msg;
    };
    // Takes a valid request and changes one field, so the refusal can come from that field alone.
    auto with = [](auto change) {
        CGStartMatch m = Start("kate");
        change(m);
        return m;
    };
    const Case cases[] = {
        {"no id", with([](CGStartMatch& m) { m.id.reset(); })},
        {"an empty id", with([](CGStartMatch& m) { m.id = ""; })},
        {"a control character", with([](CGStartMatch& m) { m.name = "a\nb"; })},
        {"a long id", with([](CGStartMatch& m) { m.id = std::string(200, 'k'); })},
        {"level 0", with([](CGStartMatch& m) { m.level = 0; })},
        {"a negative rating", with([](CGStartMatch& m) { m.elo_score = -5; })},
        {"a rate above 100", with([](CGStartMatch& m) { m.correct_rate = 101; })},
    };
    for (const auto& c : cases) {
        // Every case has a fresh connection, so earlier refusals do not add up against it.
        MatchPeer peer(port);
        peer.Send(ProtoId::PROTO_CGSTARTMATCH, c.msg);
        EXPECT_FALSE(peer.Next(0.15)) << c.what;
    }
    // A refused request must leave no trace: nobody waits in the queue and kate is not stored.
    EXPECT_EQ(Stats().waiting, 0u);
    EXPECT_FALSE(Stored("kate"));
}

TEST_F(MatchServiceTest, AnOversizedMessageClosesOnlyItsConnection) {
    auto a = Join("liam");
    auto b = Join("mona");
    auto g = Game(*a);
    Game(*b);
    auto c = Join("nick");
    // The player is still waiting for an opponent here, so closing the connection also has to take
    // nick out of the queue, as the last check shows.
    c->SendText(std::string(64 * 1024, 'x'));
    EXPECT_TRUE(c->Closed());
    a->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("liam", *g.game_id, 0, true));
    EXPECT_EQ(Update(*b).player1_next_opt_index, 1);
    EXPECT_EQ(Stats().waiting, 0u);
}

TEST_F(MatchServiceTest, AFloodOfBadMessagesClosesTheConnection) {
    auto a = Join("olga");
    // A single bad message is ignored, as tested above; it is the number of them that closes the
    // connection.
    for (int i = 0; i < 20; ++i) a->SendText("junk");
    EXPECT_TRUE(a->Closed());
}

class MatchRobotTest : public MatchServiceTest {
protected:
    void Configure(poemserver::ServerOptions& options) override {
        // Replaces the 60 seconds of the base fixture, so a lone player gets an opponent almost at
        // once.
        options.match.robotAfterSeconds = 0.3;
        options.match.reloadSeconds = 0.1;
    }
};

TEST_F(MatchRobotTest, APlayerAloneGetsARobotThatPlaysToTheEnd) {
    auto a = Join("pete", 480);
    auto g = Game(*a);
    EXPECT_EQ(g.player1_id, "pete");
    ASSERT_TRUE(g.player2_id && g.player2_name);
    EXPECT_FALSE(g.player2_name->empty());
    EXPECT_NE(*g.player2_id, "pete");
    for (int i = 0; i < 5; ++i) a->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("pete", *g.game_id, i, true));
    // The player's answers are all in, but the robot answers at its own pace, so the wait is
    // longer than the default.
    auto end = End(*a, 10);
    EXPECT_EQ(end.player1_opt_bitmap, 0);
    // The margin allows the robot to start up to 50 away from the player's 480 and then to win or
    // lose at most K points.
    EXPECT_NEAR(end.player2_new_elo_score, 480, 50 + MatchRules::kEloK);
    EXPECT_FALSE(Stored(*g.player2_id));  // robots are not stored
}

class MatchTimeUpTest : public MatchServiceTest {
protected:
    void Configure(poemserver::ServerOptions& options) override {
        // With one question, a bitmap of 1 means that everything was left open.
        options.match.questionCount = 1;
        options.match.reloadSeconds = 0;
        options.match.graceSeconds = -1000;  // called at once: nobody answered in time
    }
};

TEST_F(MatchTimeUpTest, AGameOutOfTimeCountsOpenQuestionsWrong) {
    auto a = Join("quin");
    auto b = Join("rosa");
    auto g = Game(*a);
    auto end = End(*a);
    EXPECT_EQ(end.game_id, g.game_id);
    EXPECT_EQ(end.player1_opt_bitmap, 1);
    EXPECT_EQ(end.player2_opt_bitmap, 1);
    EXPECT_EQ(end.player1_game_score, 0);
    // The result reaches both players, although neither has sent an answer.
    EXPECT_EQ(End(*b).player2_opt_bitmap, 1);
}

TEST(MatchRulesTest, ScoresRatingsAndLevels) {
    // A right answer is worth 100 plus up to 50 for speed: at once gives 150, half of the 10
    // seconds gives 125, and past the time the bonus stays at 0.
    EXPECT_EQ(MatchRules::AnswerPoints(0, 10), 150);
    EXPECT_EQ(MatchRules::AnswerPoints(5, 10), 125);
    EXPECT_EQ(MatchRules::AnswerPoints(12, 10), 100);
    EXPECT_EQ(MatchRules::NewRating(1000, 1000, 1), 1016);
    EXPECT_EQ(MatchRules::NewRating(1000, 1000, 0.5), 1000);
    // Elo with K = 32: against a rating 400 higher the expected result is 1/11, so a win brings 32
    // x 10/11 = 29 points.
    EXPECT_EQ(MatchRules::NewRating(1000, 1400, 1), 1029);
    // An even loss would give 10 - 16 = -6, which is held at 0.
    EXPECT_EQ(MatchRules::NewRating(10, 10, 0), 0);
    // A level spans 100 points and counting starts at 1, so 99 is still level 1 and 1234 is 12 + 1
    // = 13.
    EXPECT_EQ(MatchRules::LevelOf(0), 1);
    EXPECT_EQ(MatchRules::LevelOf(99), 1);
    EXPECT_EQ(MatchRules::LevelOf(100), 2);
    EXPECT_EQ(MatchRules::LevelOf(1234), 13);
    EXPECT_DOUBLE_EQ(MatchRules::RobotAccuracy(0), 0.5);
    // However high the rating, this robot still gets about one question in twenty wrong.
    EXPECT_DOUBLE_EQ(MatchRules::RobotAccuracy(5000), 0.95);
}

}  // namespace
