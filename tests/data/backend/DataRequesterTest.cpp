/*
 * Runs DataRequester against a scripted loopback server and checks that a caller can tell a body,
 * an empty body and a failed request apart. The failed ones give an empty optional, the empty body
 * an empty string.
 */
#include <gtest/gtest.h>

#include "data/backend/DataRequester.h"
#include "data/backend/GameConnector.h"
#include "support/AwaitTask.h"
#include "support/EngineFixture.h"
#include "support/ScriptedHttpServer.h"

namespace {

class DataRequesterTest : public EngineFixture {
protected:
    ScriptedHttpServer server{[](const ScriptedHttpServer::Request& r) -> ScriptedHttpServer::Response {
        if (r.target == "/text") return {200, "诗词 text"};
        if (r.target == "/empty") return {200, ""};
        return {404, "<html>not found</html>"};
    }};
};

TEST_F(DataRequesterTest, YieldsTheBodyTheEmptyTextOrNothing) {
    struct Case {
        const char* path;
        std::optional<std::string> expected;
    };
    for (const Case& c : {Case{"/text", "诗词 text"}, Case{"/empty", ""}, Case{"/missing", std::nullopt}}) {
        auto got = AwaitResult(engine(), DataRequester::Inst()->RequestData(server.BaseUrl() + c.path));
        EXPECT_EQ(got, c.expected) << c.path;
    }
    // Nothing is expected to listen on port 1, so here the connection fails and not the status.
    auto refused = AwaitResult(engine(), DataRequester::Inst()->RequestData("http://127.0.0.1:1/x"));
    EXPECT_FALSE(refused);
    // Covers all four requests above, the failed ones included.
    EXPECT_TRUE(log.Records().empty()) << "nothing is logged";
}

TEST_F(DataRequesterTest, CallsSideBySideEachGetTheirOwnReply) {
    // Both requests start before either is awaited; a reply kept in shared state would reach the
    // wrong caller.
    auto a = DataRequester::Inst()->RequestData(server.BaseUrl() + "/text");
    auto b = DataRequester::Inst()->RequestData(server.BaseUrl() + "/missing");
    EXPECT_EQ(AwaitResult(engine(), a), std::optional<std::string>("诗词 text"));
    EXPECT_EQ(AwaitResult(engine(), b), std::nullopt);
    auto placeholder = GameConnector::Inst()->FetchServer();
    EXPECT_TRUE(placeholder.IsDone());
}

}  // namespace
