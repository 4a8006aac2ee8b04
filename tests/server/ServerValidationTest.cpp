/*
 * Sends the server malformed, contradictory, oversized and misdirected requests and checks that it
 * refuses them and keeps working. SetUp stores a full set of records for one player through
 * GameNet. The tests then send bad input past that client, by plain HTTP requests or a bare
 * socket. Snapshot reads the player's records back as text, and two tests compare it before and
 * after.
 */
#include <gtest/gtest.h>

#include <utility>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "data/backend/GameNet.h"
#include "data/backend/ServerUrls.h"
#include "server/PoemServer.h"
#include "support/AwaitTask.h"
#include "support/EngineFixture.h"
#include "support/StandIn.h"

namespace {

/// Requests the stand-in must refuse with a 4xx, leaving every stored record as it was.
class ServerValidationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        standIn_.emplace();
        server_ = standIn_->server.get();
        GameNet::SetUidSource([] { return std::string("dev-1"); });
        GameNet::SetLangSource([] { return std::string("zh"); });
        // Set directly from the server's address, so no server information request is needed
        // before the rank calls below.
        ServerUrls::Rank = server_->BaseUrl();
        auto* net = GameNet::Inst();
        ASSERT_TRUE(Await(net->PutUserInfo(NetUserInfo("dev-1", "李白", "zh"))));
        // The stored values are all non-zero, so a refused request that still wrote a 0 would show
        // in the snapshot.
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
        return AwaitResult(engine(), task);
    }
    // Sends the body exactly as given, which GameNet's typed records would not allow. The JSON
    // content type is set for broken bodies as well, so that a refusal is not due to the header.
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
        auto* net = GameNet::Inst();
        // The replies are dereferenced unchecked, so the player from SetUp must exist and the
        // server must answer. The last two requests read list 1, the rank totals, and list 2, the
        // match ratings.
        std::string s = netjson::ToText(*Await(net->GetUserInfo()));
        s += netjson::ToText(*Await(net->GetRestoreInfo()));
        s += netjson::ToText(*Await(net->PostReqRankList(NetRankListReqInfo{{}, "dev-1_李白", 1})));
        s += netjson::ToText(*Await(net->PostReqRankList(NetRankListReqInfo{{}, "dev-1_李白", 2})));
        return s;
    }

    std::optional<StandIn> standIn_;
    poemserver::PoemServer* server_ = nullptr;
};

TEST_F(ServerValidationTest, BadRequestsAreRefusedAndChangeNothing) {
    using M = eng::HttpMethod;
    struct Case {
        M method;
        std::string path;
        std::string body;
        long status;
    };
    const std::string longId(200, 'x');
    const std::vector<Case> cases = {
        {M::Put, "/items", R"({"id":"dev-1","item_power":5)", 400},
        {M::Put, "/items", "not json at all", 400},
        {M::Put, "/items", "", 400},
        {M::Put, "/items", "null", 400},
        {M::Put, "/items", "[]", 400},
        {M::Put, "/items", R"({"id":"dev-1","item_power":"5"})", 400},
        {M::Put, "/items", R"({"id":"dev-1","item_power":1.5})", 400},
        {M::Put, "/items", R"({"id":"dev-1","item_power":-1})", 400},
        {M::Put, "/items", R"({"item_power":5})", 400},
        {M::Put, "/items", R"({"id":")" + longId + R"(","item_power":5})", 400},
        {M::Put, "/items", "{\"id\":\"dev-1\",\"item_power\":1,\"x\":\"\xff\"}", 400},
        {M::Put, "/items", R"({"id":"dev-1","item_power":0,"pad":")" + std::string(100 * 1024, 'p') + R"("})",
         413},
        {M::Put, "/user", R"({"id":"dev-1","name":"","lang":"zh"})", 400},
        {M::Put, "/user", R"({"id":"dev-1","name":"x","lang":"z h"})", 400},
        {M::Put, "/user", R"({"id":"dev-1","name":"a\u0001b","lang":"zh"})", 400},
        {M::Put, "/user", R"({"id":"dev-1","name":5,"lang":"zh"})", 400},
        {M::Put, "/rankplayinfo", R"({"id":"dev-1","maxscore":2147483648})", 400},
        {M::Put, "/rankplayinfo", R"({"id":"dev-1","maxscore":-5})", 400},
        {M::Put, "/matchplayinfo", R"({"id":"dev-1","level":1,"total_poem_play":-1})", 400},
        {M::Put, "/matchplayinfo", R"({"id":"dev-1","eloscore":{}})", 400},
        {M::Put, "/levelinfo", R"({"id":"dev-1_1","userid":"","level":1})", 400},
        // A record that lacks a field it must have, or whose values contradict each other.
        {M::Put, "/items", R"({"id":"dev-1"})", 400},
        {M::Put, "/items", R"({"id":"dev-1","item_power":5,"item_refresh":2})", 400},
        {M::Put, "/items", R"({"id":"dev-1","item_power":5,"item_refresh":2,"item_life":null})", 400},
        {M::Put, "/user", R"({"id":"dev-1","name":"李白"})", 400},
        {M::Put, "/rankplayinfo", R"({"id":"dev-1"})", 400},
        {M::Put, "/matchplayinfo", R"({"id":"dev-1","level":2,"eloscore":900})", 400},
        {M::Put, "/matchplayinfo",
         R"({"id":"dev-1","level":2,"eloscore":-1,"total_poem_play":5,"correct_poem_play":3})", 400},
        {M::Put, "/matchplayinfo",
         R"({"id":"dev-1","level":2,"eloscore":900,"total_poem_play":5,"correct_poem_play":6})", 400},
        {M::Put, "/levelinfo", R"({"id":"dev-1_1","userid":"dev-1","level":1})", 400},
        {M::Put, "/rankplayend/zh", R"({"id":"dev-1_李白"})", 400},
        {M::Put, "/ranklist/zh", R"({"id":"dev-1_李白"})", 400},
        {M::Put, "/rankplayend/zh", R"({"id":"dev-1_李白","max_score":"9"})", 400},
        {M::Put, "/rankplayend/zh", R"({"max_score":9})", 400},
        {M::Put, "/rankplayend/z%20h", R"({"id":"dev-1_李白","max_score":9})", 400},
        {M::Put, "/ranklist/zh", R"({"id":"dev-1_李白","list_type":3})", 400},
        {M::Put, "/ranklist/zh", R"({"id":"dev-1_李白","list_type":"1"})", 400},
        {M::Get, "/nothing/here", "", 404},
        {M::Get, "/user/dev-1/extra", "", 404},
        {M::Get, "/", "", 404},
        {M::Get, "/user", "", 405},
        {M::Put, "/items/dev-1", R"({"id":"dev-1","item_power":0})", 405},
        {M::Get, "/ranklist/zh", "", 405},
    };
    const std::string before = Snapshot();
    for (const auto& c : cases) {
        auto reply = Raw(c.method, c.path, c.body);
        // The body is cut to 80 characters in the message, since one case is over 100 KiB long.
        EXPECT_EQ(reply.status, c.status) << c.path << " " << c.body.substr(0, 80) << " -> " << reply.body;
        EXPECT_FALSE(reply.ok);
        // The reply to an oversized body is held to its status alone.
        if (c.status != 413) {
            EXPECT_NE(reply.body.find("\"error\""), std::string::npos) << reply.body;
        }
    }
    // One comparison after the whole table is enough to show that a request changed something,
    // though not which one.
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ServerValidationTest, HugeBodyDropsTheConnectionAndTheServerGoesOn) {
    const std::string before = Snapshot();
    // 3 << 20 is 3,145,728 spaces, 3 MiB, far beyond the 100 KiB case that gets a 413. The client
    // may see a dropped connection instead of a reply, so only ok is checked and no status.
    auto reply = Raw(eng::HttpMethod::Put, "/items", std::string(3 << 20, ' '));
    EXPECT_FALSE(reply.ok);
    // Taking the snapshot needs several fresh answers, so it also proves that the server still
    // serves.
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ServerValidationTest, GarbageOnTheSocketGetsA400AndTheServerGoesOn) {
    namespace asio = boost::asio;
    // A bare socket is used because an HTTP client would only send well-formed requests.
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), server_->Port()});
    // The empty line at the end marks the end of an HTTP header, so the server has no reason to
    // wait for more input.
    std::string garbage = "\x01\x02 NOT HTTP \r\n\r\n";
    asio::write(socket, asio::buffer(garbage));
    std::string reply;
    boost::system::error_code ec;
    char chunk[512];
    // Reads until an error, normally the end of file when the server closes. The test therefore
    // also relies on the server closing the connection after its reply. Bytes are appended before
    // the error is looked at, so none are lost.
    for (;;) {
        size_t n = socket.read_some(asio::buffer(chunk), ec);
        reply.append(chunk, n);
        if (ec) break;
    }
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << reply;
    // An ordinary request on another connection must still succeed.
    EXPECT_TRUE(Await(GameNet::Inst()->GetUserInfo())->IsOk());
}

}  // namespace
