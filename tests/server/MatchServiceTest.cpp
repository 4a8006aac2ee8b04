#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
#include "server/Database.h"
#include "server/MatchRules.h"
#include "server/MatchService.h"
#include "server/PoemServer.h"
#include "support/MatchPeer.h"
#include "support/TempDir.h"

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
        // The stand-in's clock stands still unless a test moves it: windows, robots and speed points
        // depend on nothing but the test.
        options.match.clock = [ns = clockNs, base = std::chrono::steady_clock::now()] {
            return base + std::chrono::nanoseconds(ns->load());
        };
        Configure(options);
        server = std::make_unique<poemserver::PoemServer>(options);
        port = server->Start();
        ASSERT_NE(server->Match(), nullptr) << "the match server needs the built tables";
    }
    void TearDown() override {
        server.reset();
        eng::Log::SetConsoleEnabled(true);
    }
    virtual void Configure(poemserver::ServerOptions&) {}

    /// Moves the stand-in's clock on; the next pairing tick (at most half a second later) sees it.
    void Advance(double seconds) {
        *clockNs +=
            std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds)).count();
    }
    /// Waits until the condition holds; the limit only guards against a hang.
    template <class Condition>
    static bool WaitFor(Condition condition) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    /// Floods the peer with junk until the server cuts it; the ids of the messages it got before.
    std::vector<int32_t> RepliesBeforeCut(MatchPeer& peer) {
        for (int i = 0; i <= poemserver::MatchSettings{}.maxBadMessages; ++i) peer.SendText("junk");
        std::vector<int32_t> ids;
        while (auto e = peer.Next()) ids.push_back(e->proto_id);
        EXPECT_TRUE(peer.Closed(0)) << "the flood did not cut the connection";
        return ids;
    }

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

    std::shared_ptr<std::atomic<int64_t>> clockNs = std::make_shared<std::atomic<int64_t>>(0);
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
    auto far = Join("far", 1000);
    auto low = Join("low", 0);
    auto near = Join("near", 60);
    GCStartGame g1 = Game(*low), g2 = Game(*near);
    EXPECT_EQ(g1.game_id, g2.game_id);
    EXPECT_EQ(g1.player1_id, "low");
    EXPECT_EQ(g1.player2_id, "near");
    EXPECT_EQ(Stats().waiting, 1u);  // far: no time passes, so its window never reaches anyone
}

/// Several candidates in a player's window: the nearest rating wins on either side, and of two
/// equally near the one who came first; the player who waited longest is player 1.
TEST_F(MatchServiceTest, TheNearestOfSeveralCandidatesIsChosen) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int32_t>> after;  // joining after "a" (rated 500), in order
        std::string expected;
    };
    // Every gap between two of a case's players is above 100, so nobody pairs until time passes.
    const Case cases[] = {
        {"nearest above", {{"above", 650}, {"below", 330}, {"far", 880}}, "above"},
        {"nearest below", {{"above", 650}, {"below", 370}, {"far", 880}}, "below"},
        {"equally near: the first to come", {{"above", 650}, {"below", 350}}, "above"},
        {"equally near, the other way round", {{"below", 350}, {"above", 650}}, "below"},
    };
    int round = 0;
    for (const auto& c : cases) {
        std::string tag = std::to_string(round++) + "-";
        auto a = Join(tag + "a", 500);
        std::vector<std::unique_ptr<MatchPeer>> others;
        for (const auto& [uid, rating] : c.after) others.push_back(Join(tag + uid, rating));
        ASSERT_EQ(Stats().waiting, 1 + c.after.size()) << c.what;
        Advance(1);  // every window now accepts 300
        auto g = Game(*a);
        EXPECT_EQ(g.player1_id, tag + "a") << c.what;
        EXPECT_EQ(g.player2_id, tag + c.expected) << c.what;
        a.reset();
        others.clear();
        ASSERT_TRUE(WaitFor([&] { return Stats().waiting == 0 && Stats().liveGames == 0; })) << c.what;
    }
}

TEST_F(MatchServiceTest, ATieMovesBothRatingsTowardsEachOther) {
    auto a = Join("tess", 300);
    auto b = Join("ulf", 200);
    auto g = Game(*a);
    Game(*b);
    // The clock stands still: every right answer earns the same points, so equal answers tie.
    for (int i = 0; i < 5; ++i) {
        a->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("tess", *g.game_id, i, i != 2));
        b->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("ulf", *g.game_id, i, i != 2));
    }
    auto end = End(*a);
    EXPECT_EQ(end.player1_game_score, end.player2_game_score);
    // 300 + 32 x (0.5 - 1 / (1 + 10^(-100/400))) = 295.5; 200 + 4.5 = 204.5
    EXPECT_EQ(end.player1_new_elo_score, 296);
    EXPECT_EQ(end.player2_new_elo_score, 204);
    EXPECT_EQ(end.player1_new_level, 3);
    EXPECT_EQ(end.player2_new_level, 3);
    EXPECT_EQ(Stored("tess"), std::make_pair(3, 296));
    EXPECT_EQ(Stored("ulf"), std::make_pair(3, 204));
}

/// The second game starts from the standing the first one stored, on the same connections.
TEST_F(MatchServiceTest, TwoGamesInARowAddUp) {
    auto a = Join("vera", 500);
    auto b = Join("walt", 500);
    const std::pair<int32_t, int32_t> after[] = {{516, 484}, {531, 469}};
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            for (auto* peer : {a.get(), b.get()}) {
                peer->Send(ProtoId::PROTO_CGSTARTMATCH, Start(peer == a.get() ? "vera" : "walt", 9000));
                ASSERT_TRUE(peer->NextOf(ProtoId::PROTO_GCSTARTMATCH));
            }
        }
        auto g = Game(*a);
        Game(*b);
        for (int i = 0; i < 5; ++i) {
            a->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("vera", *g.game_id, i, true));
            b->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("walt", *g.game_id, i, false));
        }
        auto end = End(*a);
        End(*b);
        EXPECT_EQ(end.player1_new_elo_score, after[round].first) << round;
        EXPECT_EQ(end.player2_new_elo_score, after[round].second) << round;
        EXPECT_EQ(Stats().endedGames, round + 1u);
    }
    EXPECT_EQ(Stored("vera"), std::make_pair(6, 531));
    EXPECT_EQ(Stored("walt"), std::make_pair(5, 469));
}

TEST_F(MatchServiceTest, ClaimedRatingsCountOnlyForPlayersNeverSeen) {
    {
        auto a = Join("carol", 250);
        auto b = Join("dave", 250);
        EXPECT_EQ(Stored("carol"), std::make_pair(1, 250));
        auto g = Game(*a);
        for (int i = 0; i < 5; ++i) {
            a->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("carol", *g.game_id, i, false));
            b->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("dave", *g.game_id, i, true));
        }
        End(*a);
    }
    auto after = Stored("carol");
    EXPECT_EQ(after, std::make_pair(3, 234));  // 250 - 32 x 0.5, level 1 + 234 / 100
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
    auto envelope = [&](int pid, const std::string& json) {
        return "{\"proto_id\":" + std::to_string(pid) + ",\"proto_json_str\":\"" + b64(json) + "\"}";
    };
    struct Case {
        const char* what;
        std::string bytes;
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
    size_t refused = Stats().refused;
    for (const auto& c : cases) {
        a->SendText(c.bytes, c.binary);
        EXPECT_TRUE(WaitFor([&] { return Stats().refused == refused + 1; })) << c.what << ": not refused";
        refused = Stats().refused;
    }
    EXPECT_TRUE(log.Contains("match server: connection"));
    // The game goes on as if nothing happened: the next message either peer gets is the update of the
    // next valid answer, so nothing was sent for any refused one.
    a->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("gina", id, 0, true));
    for (auto* peer : {a.get(), b.get()}) {
        auto next = peer->Next();
        ASSERT_TRUE(next);
        ASSERT_EQ(next->proto_id, ProtoId::PROTO_GCUPDATEGAME);
        EXPECT_EQ(next->DeserializeProto<GCUpdateGame>()->player1_next_opt_index, 1);
    }
    c->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("ivan", *other.game_id, 0, false));
    for (auto* peer : {c.get(), d.get()}) {
        auto next = peer->Next();
        ASSERT_TRUE(next);
        ASSERT_EQ(next->proto_id, ProtoId::PROTO_GCUPDATEGAME) << "another game heard of a refusal";
        EXPECT_EQ(next->DeserializeProto<GCUpdateGame>()->player1_opt_bitmap, 1);
    }
}

TEST_F(MatchServiceTest, BadStartRequestsAreRefusedWithoutMatching) {
    struct Case {
        const char* what;
        CGStartMatch msg;
    };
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
        MatchPeer peer(port);
        size_t refused = Stats().refused;
        peer.Send(ProtoId::PROTO_CGSTARTMATCH, c.msg);
        EXPECT_TRUE(WaitFor([&] { return Stats().refused > refused; })) << c.what;
        EXPECT_EQ(Stats().waiting, 0u) << c.what;
        EXPECT_TRUE(RepliesBeforeCut(peer).empty()) << c.what << ": the server answered";
    }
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

/// A player id belongs to its live connection: another peer that learned it (both ids go to both
/// players) can neither take the player's place in the queue nor play under it; once that connection
/// is gone the id is free again.
TEST_F(MatchServiceTest, AnotherConnectionCannotTakeAPlayersId) {
    auto victim = Join("xena", 300);
    MatchPeer intruder(port);
    auto tryTakeOver = [&] {
        intruder.Send(ProtoId::PROTO_CGSTARTMATCH, Start("xena", 0));
        auto reply = intruder.NextOf(ProtoId::PROTO_GCSTARTMATCH);
        return reply ? reply->DeserializeProto<GCStartMatch>()->code : -1;
    };
    EXPECT_EQ(tryTakeOver(), 2);  // while the victim waits
    EXPECT_EQ(Stats().waiting, 1u);
    auto rival = Join("yuri", 300);
    auto g = Game(*victim);  // the victim kept its place
    Game(*rival);
    EXPECT_EQ(g.player1_id, "xena");
    for (int i = 0; i < 5; ++i) {
        victim->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("xena", *g.game_id, i, true));
        Update(*victim);
    }
    EXPECT_EQ(tryTakeOver(), 2);  // the victim's seat is done, its game is not
    for (int i = 0; i < 5; ++i) rival->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("yuri", *g.game_id, i, false));
    auto end = End(*victim);
    EXPECT_EQ(end.player1_new_elo_score, 316);
    EXPECT_EQ(tryTakeOver(), 2);  // between games
    EXPECT_EQ(Stats().waiting, 0u);
    EXPECT_EQ(Stored("xena"), std::make_pair(4, 316));

    size_t open = Stats().connections;
    victim.reset();
    ASSERT_TRUE(WaitFor([&] { return Stats().connections == open - 1; }));
    auto back = Join("xena");  // the player's new connection after its old one ended
    EXPECT_EQ(Stats().waiting, 1u);
}

/// A refusal is logged with the message's size and a short prefix, and only the first few of each
/// connection: peers sending large refused messages cannot fill the log.
TEST_F(MatchServiceTest, RefusedMessagesCannotFillTheLog) {
    const size_t big = 15 * 1024;
    std::string list = "[";
    while (list.size() < big - 2) list += "1,";
    list += "1]";
    const std::pair<std::string, bool> payloads[] = {
        {std::string(big, 'x'), true},                // not JSON
        {"\"" + std::string(big, 'y'), true},         // an open string
        {"\"" + std::string(big, 'z') + "\"", true},  // JSON, no envelope
        {list, true},                                 // JSON, no envelope
        {R"({"proto_id":1002,"proto_json_str":")" + std::string(big, '*') + "\"}", true},
        {std::string(big, 't'), false},  // a text frame
    };
    eng::LogCapture log;
    const int peers = 3;
    for (int p = 0; p < peers; ++p) {
        MatchPeer peer(port);
        for (int i = 0; i <= poemserver::MatchSettings{}.maxBadMessages; ++i) {
            const auto& [bytes, binary] = payloads[(p + i) % std::size(payloads)];
            peer.SendText(bytes, binary);
        }
        EXPECT_TRUE(peer.Closed(10));
    }
    size_t total = 0, longest = 0, withSize = 0;
    for (const auto& r : log.Records()) {
        total += r.text.size();
        longest = std::max(longest, r.text.size());
        withSize += r.text.find(" bytes: ") != std::string::npos;
    }
    EXPECT_LE(longest, 400u);
    EXPECT_LE(total, peers * 8 * 400u);  // was 17 lines of over 15 KiB for each peer
    EXPECT_GE(withSize, 3u);
    EXPECT_TRUE(log.Contains("(" + std::to_string(big) + " bytes: "));
    EXPECT_TRUE(log.Contains("sent too many bad messages (17), closed"));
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
    Advance(0.3);
    auto g = Game(*a);
    EXPECT_EQ(g.player1_id, "pete");
    ASSERT_TRUE(g.player2_id && g.player2_name);
    EXPECT_FALSE(g.player2_name->empty());
    EXPECT_NE(*g.player2_id, "pete");
    for (int i = 0; i < 5; ++i) a->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("pete", *g.game_id, i, true));
    auto end = End(*a, 10);
    EXPECT_EQ(end.player1_opt_bitmap, 0);
    // Seed 7 draws a robot rated 452 that misses the third question: pete (480) wins 750 to 600.
    // E = 1 / (1 + 10^((452 - 480) / 400)) = 0.540: pete 480 + 32 x 0.460 = 494.7, robot 452 - 14.7 = 437.3
    EXPECT_EQ(end.player1_game_score, 750);
    EXPECT_EQ(end.player2_game_score, 600);
    EXPECT_EQ(end.player2_opt_bitmap, 4);
    EXPECT_EQ(end.player1_new_elo_score, 495);
    EXPECT_EQ(end.player1_new_level, 5);
    EXPECT_EQ(end.player2_new_elo_score, 437);
    EXPECT_EQ(end.player2_new_level, 5);
    EXPECT_EQ(Stored("pete"), std::make_pair(5, 495));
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

class MatchStoreTest : public MatchServiceTest {
protected:
    void Configure(poemserver::ServerOptions& options) override {
        options.dbPath = DbPath();
        options.match.robotAfterSeconds = 0.3;
        options.match.reloadSeconds = 0.1;
        options.match.storeRetrySeconds = 0.5;
    }
    std::string DbPath() const { return (dir.Path() / "stand-in.sqlite").string(); }
    TempDir dir{"match-store"};
};

/// A store that takes no writes (another writer holds it) ends no game early and no server: every
/// player gets the end of the game, and the ratings are written once the store takes writes again.
TEST_F(MatchStoreTest, ALockedStoreLosesNoEndAndNoRating) {
    auto a = Join("zoe", 300);
    auto b = Join("abe", 300);
    auto g = Game(*a);
    Game(*b);
    auto c = Join("cyd", 700);
    poemserver::Database locker(DbPath());
    locker.Exec("BEGIN IMMEDIATE");

    for (int i = 0; i < 5; ++i) {
        a->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("zoe", *g.game_id, i, true));
        b->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("abe", *g.game_id, i, false));
    }
    GCEndGame endA = End(*a, 30), endB = End(*b, 30);
    EXPECT_EQ(endA.game_id, g.game_id);
    EXPECT_EQ(endB.player1_new_elo_score, 316);
    EXPECT_EQ(endB.player2_new_elo_score, 284);

    Advance(0.3);  // cyd plays a robot: its end comes from a timer, not from a message
    auto robotGame = Game(*c);
    for (int i = 0; i < 5; ++i)
        c->Send(ProtoId::PROTO_CGMATCHGAMEOPT, Opt("cyd", *robotGame.game_id, i, true));
    GCEndGame endC = End(*c, 30);
    EXPECT_EQ(Stats().liveGames, 0u);
    EXPECT_EQ(Stats().unstoredRatings, 3u);
    EXPECT_EQ(Stored("zoe"), std::make_pair(1, 300));  // the claim, stored before the lock

    locker.Exec("ROLLBACK");
    ASSERT_TRUE(WaitFor([&] { return Stats().unstoredRatings == 0; }));
    EXPECT_EQ(Stored("zoe"), std::make_pair(4, 316));
    EXPECT_EQ(Stored("abe"), std::make_pair(3, 284));
    EXPECT_EQ(Stored("cyd"), std::make_pair(endC.player1_new_level, endC.player1_new_elo_score));
}

/// Pairing works on the ratings read when the players arrived: with the ratings table out of reach,
/// a queue of widely spread ratings is still paired, nearest first.
TEST_F(MatchStoreTest, PairingReadsNoRatingFromTheStore) {
    std::vector<std::unique_ptr<MatchPeer>> peers;
    for (int i = 0; i < 6; ++i) peers.push_back(Join("spread" + std::to_string(i), 200 * i));
    ASSERT_EQ(Stats().waiting, 6u);  // 200 apart: nobody pairs on arrival
    poemserver::Database other(DbPath());
    other.Exec("ALTER TABLE match_rating RENAME TO match_rating_away");
    Advance(0.5);  // every window now accepts 200
    for (int i = 0; i < 6; i += 2) {
        auto g = Game(*peers[i]);
        EXPECT_EQ(g.player1_id, "spread" + std::to_string(i));
        EXPECT_EQ(g.player2_id, "spread" + std::to_string(i + 1));
        EXPECT_EQ(Game(*peers[i + 1]).game_id, g.game_id);
    }
    EXPECT_EQ(Stats().waiting, 0u);
    other.Exec("ALTER TABLE match_rating_away RENAME TO match_rating");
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
