/*
 * Sends a running PoemServer out-of-range, malformed and oversized input over HTTP, match messages
 * and a bare TCP socket, and checks that it refuses the input and goes on serving. The fixture
 * starts a server for each test, points GameNet at it and stores valid records for dev-1. Raw then
 * sends bodies that the typed GameNet calls could not produce, while Snapshot reads the records
 * back through GameNet. Comparing snapshots from before and after shows whether refused requests
 * changed them.
 */
#include <gtest/gtest.h>

#include <utility>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <nlohmann/json.hpp>

#include "data/backend/CGStartMatch.h"
#include "data/backend/GCStartMatch.h"
#include "data/backend/GameNet.h"
#include "data/backend/ProtoId.h"
#include "data/backend/ServerUrls.h"
#include "engine/core/Log.h"
#include "server/PoemServer.h"
#include "support/AwaitTask.h"
#include "support/EngineFixture.h"
#include "support/MatchPeer.h"
#include "support/StandIn.h"

namespace {

/// Requests the stand-in must refuse with a 4xx, leaving every stored record as it was.
class ServerValidationTest : public EngineFixture {
protected:
    // The engine comes up first because Await steps it, and the address is set before the first
    // GameNet call so the requests reach this server. The fixed sources make calls without an id
    // argument, such as GetUserInfo, act for dev-1. A failed ASSERT here makes GoogleTest skip the
    // test body.
    void SetUp() override {
        EngineFixture::SetUp();
        standIn_.emplace();
        server_ = standIn_->server.get();
        GameNet::SetUidSource([] { return std::string("dev-1"); });
        GameNet::SetLangSource([] { return std::string("zh"); });
        ServerUrls::Rank = server_->BaseUrl();
        auto* net = GameNet::Inst();
        ASSERT_TRUE(Await(net->PutUserInfo(NetUserInfo("dev-1", "李白", "zh"))));
        ASSERT_TRUE(Await(net->PutItemsInfo(NetItemsInfo("dev-1", 7, 2, 1))));
        ASSERT_TRUE(Await(net->PutRankPlayInfo(NetRankPlayInfo("dev-1", 300))));
        ASSERT_TRUE(Await(net->PutMatchPlayInfo(NetMatchPlayInfo("dev-1", 2, 1000, 5, 3))));
        ASSERT_TRUE(Await(net->PostRankPlayEndInfo(NetRankPlayEndReqInfo{{}, "dev-1_李白", 300})));
    }
    void TearDown() override {
        standIn_.reset();
        EngineFixture::TearDown();
    }
    template <class T>
    T Await(const eng::Task<T>& task) {
        // Uses the helper's default limit of 10 seconds; a time-out throws, which fails the test
        // instead of hanging it.
        return AwaitResult(engine(), task);
    }
    // Sends the body byte for byte with a JSON content type, whatever it holds. A refusal comes
    // back as an ordinary response with ok false, so callers can check its status and text.
    eng::HttpResponse Raw(eng::HttpMethod method, const std::string& path, const std::string& body) {
        eng::HttpRequest request;
        request.method = method;
        request.url = server_->BaseUrl() + path;
        request.body = body;
        request.headerName = "Content-Type";
        request.headerValue = "application/json";
        return Await(eng::HttpClient::Shared().Send(request));
    }
    /// Everything the player has on the server, as text.
    std::string Snapshot() {
        // Joins the user, the restore data and rank lists 1 and 2 into one string, so a single
        // comparison covers them all. It builds on the records that SetUp stored.
        auto* net = GameNet::Inst();
        std::string s = netjson::ToText(*Await(net->GetUserInfo()));
        s += netjson::ToText(*Await(net->GetRestoreInfo()));
        s += netjson::ToText(*Await(net->PostReqRankList(NetRankListReqInfo{{}, "dev-1_李白", 1})));
        s += netjson::ToText(*Await(net->PostReqRankList(NetRankListReqInfo{{}, "dev-1_李白", 2})));
        return s;
    }

    // Optional so that SetUp can build it after the engine and TearDown can destroy it before the
    // engine.
    std::optional<StandIn> standIn_;
    poemserver::PoemServer* server_ = nullptr;
};

TEST_F(ServerValidationTest, BadRequestsAreRefusedAndChangeNothing) {
    using M = eng::HttpMethod;
    struct Case {
        M method;
        std::string path;
        std::string body;
        // The table expects 404 for a path the server does not know and 405 for a known path with
        // the wrong method, as with a GET on /user.
        long status;
        std::string why;  // what the error names: the one rule the case breaks
    };
    // Each bad value comes in a record whose other fields are all valid, so the rule it names is the one
    // that refuses it.
    const auto items = [](const std::string& power) {
        // The argument is pasted in as JSON source, not as a string value: "-1" becomes the number
        // -1, while "\"5\"" keeps its quotes and arrives as text.
        return R"({"id":"dev-1","item_power":)" + power + R"(,"item_refresh":2,"item_life":1})";
    };
    // Starts from a valid record and replaces one field with parsed JSON, so "{}" becomes an
    // object. With correct_poem_play at 6 the record claims 6 right out of 5. Setting
    // total_poem_play to -1 also leaves 3 correct above the total, so that case needs the reply to
    // name the negative value.
    const auto match = [](const std::string& field, const std::string& value) {
        nlohmann::json record = {{"id", "dev-1"},
                                 {"level", 2},
                                 {"eloscore", 900},
                                 {"total_poem_play", 5},
                                 {"correct_poem_play", 3}};
        record[field] = nlohmann::json::parse(value);
        return record.dump();
    };
    const std::string longId(200, 'x');
    const std::vector<Case> cases = {
        {M::Put, "/items", R"({"id":"dev-1","item_power":5)", 400, ""},
        {M::Put, "/items", "not json at all", 400, ""},
        {M::Put, "/items", "", 400, ""},
        {M::Put, "/items", "null", 400, "not null"},
        {M::Put, "/items", "[]", 400, ""},
        {M::Put, "/items", items(R"("5")"), 400, "item_power"},
        {M::Put, "/items", items("1.5"), 400, "item_power"},
        {M::Put, "/items", items("-1"), 400, "item_power must not be negative"},
        {M::Put, "/items", R"({"id":"dev-1","item_power":5,"item_refresh":-2,"item_life":1})", 400,
         "item_refresh must not be negative"},
        {M::Put, "/items", R"({"id":"dev-1","item_power":5,"item_refresh":2,"item_life":-1})", 400,
         "item_life must not be negative"},
        {M::Put, "/items", R"({"item_power":5,"item_refresh":2,"item_life":1})", 400, "id is missing"},
        {M::Put, "/items", R"({"id":")" + longId + R"(","item_power":5,"item_refresh":2,"item_life":1})", 400,
         "id is too long"},
        {M::Put, "/items",
         "{\"id\":\"dev-1\",\"item_power\":1,\"item_refresh\":2,\"item_life\":1,\"x\":\"\xff\"}", 400, ""},
        {M::Put, "/items",
         R"({"id":"dev-1","item_power":0,"item_refresh":2,"item_life":1,"pad":")" +
             std::string(100 * 1024, 'p') + R"("})",
         413, ""},
        {M::Put, "/user", R"({"id":"dev-1","name":"","lang":"zh"})", 400, "name is missing"},
        {M::Put, "/user", R"({"id":"dev-1","name":"x","lang":"z h"})", 400, "language code holds ' '"},
        {M::Put, "/user", R"({"id":"dev-1","name":"a\u0001b","lang":"zh"})", 400,
         "name holds a control character"},
        {M::Put, "/user", R"({"id":"dev-1","name":5,"lang":"zh"})", 400, "name"},
        {M::Put, "/rankplayinfo", R"({"id":"dev-1","maxscore":2147483648})", 400, "maxscore"},
        {M::Put, "/rankplayinfo", R"({"id":"dev-1","maxscore":-5})", 400, "maxscore must not be negative"},
        {M::Put, "/matchplayinfo", match("level", "-1"), 400, "level must not be negative"},
        {M::Put, "/matchplayinfo", match("total_poem_play", "-1"), 400,
         "total_poem_play must not be negative"},
        {M::Put, "/matchplayinfo", match("correct_poem_play", "-1"), 400,
         "correct_poem_play must not be negative"},
        {M::Put, "/matchplayinfo", match("eloscore", "-1"), 400, "eloscore must not be negative"},
        {M::Put, "/matchplayinfo", match("eloscore", "{}"), 400, "eloscore"},
        {M::Put, "/matchplayinfo", match("correct_poem_play", "6"), 400,
         "correct_poem_play must not exceed total_poem_play"},
        {M::Put, "/levelinfo", R"({"id":"dev-1_1","userid":"","level":1,"useseconds":9})", 400,
         "userid is missing"},
        {M::Put, "/levelinfo", R"({"id":"dev-1_1","userid":"dev-1","level":-1,"useseconds":9})", 400,
         "level must not be negative"},
        {M::Put, "/levelinfo", R"({"id":"dev-1_1","userid":"dev-1","level":1,"useseconds":-9})", 400,
         "useseconds must not be negative"},
        // A record that lacks a field it must have.
        {M::Put, "/items", R"({"id":"dev-1"})", 400, "is missing"},
        {M::Put, "/items", R"({"id":"dev-1","item_power":5,"item_refresh":2})", 400, "item_life is missing"},
        {M::Put, "/items", R"({"id":"dev-1","item_power":5,"item_refresh":2,"item_life":null})", 400,
         "item_life is missing"},
        {M::Put, "/user", R"({"id":"dev-1","name":"李白"})", 400, "lang is missing"},
        {M::Put, "/rankplayinfo", R"({"id":"dev-1"})", 400, "maxscore is missing"},
        {M::Put, "/matchplayinfo", R"({"id":"dev-1","level":2,"eloscore":900})", 400, "is missing"},
        {M::Put, "/levelinfo", R"({"id":"dev-1_1","userid":"dev-1","level":1})", 400,
         "useseconds is missing"},
        {M::Put, "/rankplayend/zh", R"({"id":"dev-1_李白"})", 400, "max_score is missing"},
        {M::Put, "/ranklist/zh", R"({"id":"dev-1_李白"})", 400, "list_type is missing"},
        {M::Put, "/rankplayend/zh", R"({"id":"dev-1_李白","max_score":"9"})", 400, "max_score"},
        {M::Put, "/rankplayend/zh", R"({"id":"dev-1_李白","max_score":-9})", 400,
         "max_score must not be negative"},
        {M::Put, "/rankplayend/zh", R"({"max_score":9})", 400, "id is missing"},
        {M::Put, "/rankplayend/z%20h", R"({"id":"dev-1_李白","max_score":9})", 400,
         "language code holds ' '"},
        {M::Put, "/ranklist/zh", R"({"id":"dev-1_李白","list_type":3})", 400, "list_type"},
        {M::Put, "/ranklist/zh", R"({"id":"dev-1_李白","list_type":"1"})", 400, "list_type"},
        {M::Get, "/nothing/here", "", 404, ""},
        {M::Get, "/user/dev-1/extra", "", 404, ""},
        {M::Get, "/", "", 404, ""},
        {M::Get, "/user", "", 405, ""},
        {M::Put, "/items/dev-1", R"({"id":"dev-1","item_power":0})", 405, ""},
        {M::Get, "/ranklist/zh", "", 405, ""},
    };
    // Taken once for the whole table. Many bad records also differ from the stored ones in their
    // valid fields, such as item_power 5 against 7 or eloscore 900 against 1000, so a wrongly
    // accepted one would show up.
    const std::string before = Snapshot();
    for (const auto& c : cases) {
        auto reply = Raw(c.method, c.path, c.body);
        // EXPECT lets the remaining cases run after a failure. The body is cut to 80 characters
        // because one case carries 100 KiB.
        EXPECT_EQ(reply.status, c.status) << c.path << " " << c.body.substr(0, 80) << " -> " << reply.body;
        EXPECT_FALSE(reply.ok);
        // The 413 reply is held to its status only; the other refusals must carry an error field.
        if (c.status != 413) {
            EXPECT_NE(reply.body.find("\"error\""), std::string::npos) << reply.body;
        }
        if (!c.why.empty()) {
            // A substring match, so a case may give just part of the message. The record holding
            // only an id lacks three fields, and "is missing" accepts whichever one the server
            // names.
            EXPECT_NE(reply.body.find(c.why), std::string::npos)
                << c.path << " " << c.body.substr(0, 80) << " -> " << reply.body;
        }
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ServerValidationTest, TheSmallestAmountsAreTakenAndRoundTrip) {
    auto* net = GameNet::Inst();
    // Zero is the lowest amount allowed, as -1 is refused in the table above. SetUp stored other
    // values, so reading zeros back proves that they were written and not taken for missing
    // fields.
    ASSERT_TRUE(Await(net->PutItemsInfo(NetItemsInfo("dev-1", 0, 0, 0))));
    ASSERT_TRUE(Await(net->PutMatchPlayInfo(NetMatchPlayInfo("dev-1", 0, 0, 0, 0))));
    ASSERT_TRUE(Await(net->PutRankPlayInfo(NetRankPlayInfo("dev-1", 0))));
    auto restore = Await(net->GetRestoreInfo());
    ASSERT_TRUE(restore && restore->items_info && restore->match_play_info && restore->rank_play_info);
    EXPECT_EQ(netjson::ToText(*restore->items_info), netjson::ToText(NetItemsInfo("dev-1", 0, 0, 0)));
    EXPECT_EQ(netjson::ToText(*restore->match_play_info),
              netjson::ToText(NetMatchPlayInfo("dev-1", 0, 0, 0, 0)));
    // SetUp stored 300, so this also shows that PutRankPlayInfo replaces the score even with a
    // lower one.
    EXPECT_EQ(restore->rank_play_info->maxscore, 0);
}

TEST_F(ServerValidationTest, AStartMatchWithALevelOrRatingAboveTheMaximumIsRefused) {
    struct Case {
        int32_t level, rating;
        bool refused;
    };
    // The other fields are the same in each message, so only level or rating can decide whether it
    // is refused.
    const auto start = [](const std::string& uid, int32_t level, int32_t rating) {
        CGStartMatch m;
        m.id = uid;
        m.name = "玩家";
        m.level = level;
        m.elo_score = rating;
        m.correct_rate = 50;
        return m;
    };
    int n = 0;
    // The first case sits exactly on both maximums, level 10000 and rating 100000, and must pass.
    // The next two exceed one of them by 1, and the last uses the largest int32_t.
    for (const Case& c : {Case{10000, 100000, false}, Case{10001, 1000, true}, Case{2, 100001, true},
                          Case{2, 2147483647, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", rating " << c.rating);
        // Created before the message is sent and anew for each case, so it catches this refusal
        // and nothing from the case before.
        eng::LogCapture log;
        // A new id for each case keeps a player left waiting by an earlier one from affecting this
        // one.
        const std::string uid = "peer-" + std::to_string(++n);
        MatchPeer peer(server_->Port());
        peer.Send(ProtoId::PROTO_CGSTARTMATCH, start(uid, c.level, c.rating));
        // A refused request gets no reply; the valid one after it on the same connection does, and the
        // server handles a connection's messages in order.
        if (c.refused) peer.Send(ProtoId::PROTO_CGSTARTMATCH, start(uid, 1, 0));
        auto reply = peer.NextOf(ProtoId::PROTO_GCSTARTMATCH);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->DeserializeProto<GCStartMatch>()->code, 0);
        EXPECT_EQ(log.Contains("start-match with values out of range"), c.refused);
        EXPECT_FALSE(log.Contains("start-match while already waiting"));
    }
}

TEST_F(ServerValidationTest, HugeBodyDropsTheConnectionAndTheServerGoesOn) {
    const std::string before = Snapshot();
    // 3 << 20 is 3145728 bytes, or 3 MiB. No status is checked, since the connection may drop
    // before a reply arrives; the Snapshot after it needs a server that still answers.
    auto reply = Raw(eng::HttpMethod::Put, "/items", std::string(3 << 20, ' '));
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ServerValidationTest, GarbageOnTheSocketGetsA400AndTheServerGoesOn) {
    namespace asio = boost::asio;
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), server_->Port()});
    // The blank line ends the header block, so the server has a complete header to judge and need
    // not wait for more bytes.
    std::string garbage = "\x01\x02 NOT HTTP \r\n\r\n";
    asio::write(socket, asio::buffer(garbage));
    std::string reply;
    boost::system::error_code ec;
    char chunk[512];
    // Reads until an error, normally end of file. The reads block, so the loop relies on the
    // server closing the connection after its reply.
    for (;;) {
        size_t n = socket.read_some(asio::buffer(chunk), ec);
        reply.append(chunk, n);
        if (ec) break;
    }
    // rfind with position 0 can only match at the start, so this tests that the reply begins with
    // the status line.
    EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << reply;
    EXPECT_TRUE(Await(GameNet::Inst()->GetUserInfo())->IsOk());
}

}  // namespace
