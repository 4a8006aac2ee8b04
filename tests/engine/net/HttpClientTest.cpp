/*
 * Runs HttpClient against small local servers and checks what its tasks deliver. A request returns
 * a Task at once, and Await steps the engine until the response is there, so the tests go through
 * the same frame loop as the game. Failures are expected as values: ok is false and error holds
 * text, with status 0 where no HTTP reply came. The last test has no engine and therefore no
 * fixture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>

#include "engine/net/HttpClient.h"
#include "support/AwaitTask.h"
#include "support/EngineFixture.h"
#include "support/ScriptedHttpServer.h"
#include "support/SelfSignedTlsServer.h"

namespace {

// The keep-alive default is static and outlives a client, so the fixture saves it before each test
// and puts it back afterwards. Without that, one test's choice would leak into the next.
class HttpClientTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        keepAliveBefore_ = eng::HttpClient::DefaultKeepAlive();
    }
    void TearDown() override {
        // Restored while the engine of the base fixture still exists, in the reverse order of
        // SetUp.
        eng::HttpClient::SetDefaultKeepAlive(keepAliveBefore_);
        EngineFixture::TearDown();
    }
    eng::HttpResponse Await(const eng::Task<eng::HttpResponse>& task) { return AwaitResult(engine(), task); }

    bool keepAliveBefore_ = true;
};

TEST_F(HttpClientTest, OnlyTwoHundredsAreSuccess) {
    struct Case {
        unsigned status;
        bool ok;
    };
    const Case cases[] = {{200, true},  {201, true},  {204, true},  {299, true}, {301, false},
                          {400, false}, {404, false}, {500, false}, {503, false}};
    ScriptedHttpServer server;
    eng::HttpClient client;
    for (const auto& c : cases) {
        // The handler refers to the loop variable c. That works because the reply is awaited
        // within the same pass and the next pass installs a new handler.
        server.SetHandler([&](const auto&) { return ScriptedHttpServer::Response{c.status, "reply body"}; });
        auto response = Await(client.Get(server.BaseUrl() + "/x"));
        EXPECT_EQ(response.ok, c.ok) << c.status;
        EXPECT_EQ(response.status, static_cast<long>(c.status));
        // The error text is empty exactly when ok is true, so callers can rely on either one.
        EXPECT_EQ(response.error.empty(), c.ok) << response.error;
        // HTTP allows no body with a 204, so the scripted text cannot arrive.
        if (c.status != 204) {
            EXPECT_EQ(response.body, "reply body") << c.status;
        }
    }
    server.SetHandler([](const auto&) { return ScriptedHttpServer::Response{404, ""}; });
    auto notFound = Await(client.Get(server.BaseUrl() + "/missing"));
    // The message must name both the status and the address, to be of use in a log.
    EXPECT_NE(notFound.error.find("404"), std::string::npos) << notFound.error;
    EXPECT_NE(notFound.error.find("/missing"), std::string::npos) << notFound.error;
}

TEST_F(HttpClientTest, GetSendsNoBodyAndPutSendsBodyAndOneHeader) {
    ScriptedHttpServer server([](const auto&) { return ScriptedHttpServer::Response{200, "{}"}; });
    eng::HttpClient client;
    Await(client.Get(server.BaseUrl() + "/a/b"));
    Await(client.Put(server.BaseUrl() + "/c", "{\"k\":\"诗\"}", "Content-Type", "application/json"));
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/a/b");
    EXPECT_TRUE(requests[0].body.empty());
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_EQ(requests[1].target, "/c");
    EXPECT_EQ(requests[1].body, "{\"k\":\"诗\"}");
    // The server's record is looked up by lower-case header names.
    EXPECT_EQ(requests[1].headers["content-type"], "application/json");
    // An Expect header would ask the server for a go-ahead before the body is sent, which costs an
    // extra round trip.
    EXPECT_EQ(requests[1].headers.count("expect"), 0u);
}

TEST_F(HttpClientTest, CompletesOnTheMainThreadInALaterFrame) {
    ScriptedHttpServer server([](const auto&) { return ScriptedHttpServer::Response{200, "hi"}; });
    eng::HttpClient client;
    auto task = client.Get(server.BaseUrl());
    // No frame has been stepped yet, so the task must still be open however fast the server
    // answers.
    EXPECT_FALSE(task.IsDone());
    std::thread::id resumedOn;
    // Records where the continuation runs; a default thread id equals no running thread, so a
    // callback that never ran fails the check below too.
    task.Then([&] { resumedOn = std::this_thread::get_id(); });
    ASSERT_TRUE(StepUntilDone(engine(), task));
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(HttpClientTest, TransportFailuresAreReportedNotThrown) {
    // The port is taken from a server that is gone at the end of the block, so a connection to it
    // should be refused.
    unsigned short closedPort;
    {
        ScriptedHttpServer gone;
        closedPort = gone.Port();
    }
    eng::HttpClient client;
    const std::string cases[] = {
        "http://127.0.0.1:" + std::to_string(closedPort) + "/x",  // refused
        "ftp://127.0.0.1/x",                                      // scheme not allowed
        "/serverinfo/lumaverse/zh",                               // no host at all
        "",
    };
    for (const auto& url : cases) {
        auto response = Await(client.Get(url));
        EXPECT_FALSE(response.ok) << url;
        // Zero tells a failure without any HTTP reply from a refusal by the server, such as a 404.
        EXPECT_EQ(response.status, 0) << url;
        EXPECT_FALSE(response.error.empty()) << url;
    }
}

TEST_F(HttpClientTest, TimeoutFailsTheExchange) {
    ScriptedHttpServer server([](const auto&) { return ScriptedHttpServer::Response{200, "late", 3000}; });
    // The reply is held back for 3000 ms and the limit is 0.2 s, so the limit runs out first.
    eng::HttpClient client(eng::HttpClient::Options{1, 0.2});
    auto response = Await(client.Get(server.BaseUrl()));
    EXPECT_FALSE(response.ok);
    // Leaving out the first letter accepts both "Timeout" and "timeout".
    EXPECT_NE(response.error.find("imeout"), std::string::npos) << response.error;
}

TEST_F(HttpClientTest, PerRequestTimeoutOverridesTheDefault) {
    ScriptedHttpServer server([](const auto&) { return ScriptedHttpServer::Response{200, "late", 3000}; });
    eng::HttpClient client;
    eng::HttpRequest request;
    request.url = server.BaseUrl();
    // The client keeps its default options here, so this limit must come from the request itself.
    request.timeoutSeconds = 0.2;
    EXPECT_FALSE(Await(client.Send(request)).ok);
}

TEST_F(HttpClientTest, KeepAliveSwitchDecidesConnectionReuse) {
    for (bool keepAlive : {true, false}) {
        eng::HttpClient::SetDefaultKeepAlive(keepAlive);
        ScriptedHttpServer server([](const auto&) { return ScriptedHttpServer::Response{200, "{}"}; });
        eng::HttpClient client;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(Await(client.Get(server.BaseUrl())).ok);
        // Three requests one after another share a single connection with keep-alive and open
        // three without it. Each pass builds a new server and client, so the counts start at zero.
        EXPECT_EQ(server.Connections(), keepAlive ? 1 : 3) << "keep-alive " << keepAlive;
    }
}

TEST_F(HttpClientTest, OversizedReplyFails) {
    ScriptedHttpServer server([](const auto&) {
        return ScriptedHttpServer::Response{200, std::string(5000, 'x')};
    });
    eng::HttpClient::Options options;
    // The 5000 byte body is well over this limit. The whole exchange fails, instead of handing
    // over a shortened body as a success.
    options.maxReplyBytes = 1000;
    eng::HttpClient client(options);
    auto response = Await(client.Get(server.BaseUrl()));
    EXPECT_FALSE(response.ok);
    EXPECT_NE(response.error.find("larger than"), std::string::npos) << response.error;
}

TEST_F(HttpClientTest, HeaderWithLineBreakIsRefusedUnsent) {
    ScriptedHttpServer server;
    eng::HttpClient client;
    // The line break would end this header and start a second one. The request is refused as a
    // whole, and the server must not have seen any part of it.
    auto response =
        Await(client.Put(server.BaseUrl(), "{}", "Content-Type", "application/json\r\nX-Evil: 1"));
    EXPECT_FALSE(response.ok);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpClientTest, ShutdownFailsPendingRequests) {
    ScriptedHttpServer server([](const auto&) { return ScriptedHttpServer::Response{200, "late", 2000}; });
    // Declared outside the block because the tasks have to outlive the client that started them.
    eng::Task<eng::HttpResponse> first, second;
    {
        eng::HttpClient client;
        first = client.Get(server.BaseUrl() + "/1");
        second = client.Get(server.BaseUrl() + "/2");
        // Let the worker pick both up before the client goes away.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Waits until both requests have reached the server, so that destroying the client
        // interrupts exchanges under way. The two second limit keeps a lost request from hanging
        // the test.
        while (server.Requests().size() < 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The client is gone by now, yet both tasks must still finish, with an error, or code waiting
    // on them would hang.
    for (auto* task : {&first, &second}) {
        auto response = Await(*task);
        EXPECT_FALSE(response.ok);
        EXPECT_NE(response.error.find("aborted"), std::string::npos) << response.error;
    }
}

TEST_F(HttpClientTest, OverlappingRequestsAllComplete) {
    ScriptedHttpServer server([](const ScriptedHttpServer::Request& r) {
        // Request /0 is held back for 300 ms while the others are answered at once. Replies can
        // thus come in another order than the requests, and each task must still get its own
        // target back as the body.
        return ScriptedHttpServer::Response{200, r.target, r.target == "/0" ? 300 : 0};
    });
    eng::HttpClient client;
    std::vector<eng::Task<eng::HttpResponse>> tasks;
    // All eight are started before the first one is awaited, so they really overlap.
    for (int i = 0; i < 8; ++i) tasks.push_back(client.Get(server.BaseUrl() + "/" + std::to_string(i)));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Await(tasks[i]).body, "/" + std::to_string(i));
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, HttpsRefusesACertificateNobodyVouchesFor) {
    eng::HttpClient client;
    eng::HttpResponse response;
    bool requestRead = false;
    {
        SelfSignedTlsServer server;
        response = Await(client.Get(server.Url("https", "/serverinfo/lumaverse/zh")));
        // Asked while the server still exists; the checks after the block use the copy.
        requestRead = server.RequestRead();
    }
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;
    EXPECT_FALSE(requestRead);  // nothing was sent over the unverified connection
}

}  // namespace

// A plain TEST without the fixture, so no engine is there to step frames. The task has to be
// finished when Get returns, since nothing could complete it later.
TEST(HttpClientWithoutEngine, FailsAtOnceInsteadOfThrowing) {
    eng::HttpClient client;
    auto task = client.Get("http://127.0.0.1:9/");
    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.Result().ok);
    EXPECT_NE(task.Result().error.find("no engine"), std::string::npos);
}
