/*
 * Checks how Router picks a handler from method and path and how it turns failures into replies. A
 * table of requests runs through Dispatch against four routes, two of which throw. A RequestError
 * keeps its own status, while other exceptions become a 500 and a log line.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "server/RequestError.h"
#include "server/Router.h"

namespace {

using poemserver::Method;
using poemserver::Router;
using poemserver::ServerReply;
using poemserver::ServerRequest;

TEST(Router, MatchesSegmentsDecodesParamsAndAnswersUnknownOnes) {
    Router router;
    // The braces stand for exactly one non-empty segment, which reaches the handler
    // percent-decoded.
    router.Add(Method::Get, "/user/{}", [](const ServerRequest& r) {
        return ServerReply{200, "user " + r.params[0]};
    });
    router.Add(Method::Put, "/user", [](const ServerRequest& r) {
        return ServerReply{200, "put " + r.body};
    });
    router.Add(Method::Put, "/bad",
               [](const ServerRequest&) -> ServerReply { throw poemserver::RequestError(422, "no"); });
    router.Add(Method::Put, "/broken",
               [](const ServerRequest&) -> ServerReply { throw std::runtime_error("db"); });

    struct Case {
        Method method;
        const char* target;
        unsigned status;
        // Null means the reply must carry an "error" entry instead of a fixed text.
        const char* body;
    };
    // A path that fits no route gives 404, as does a broken escape such as %zz or %4. A path that
    // fits a route under another method gives 405. The query is cut off before matching, so
    // abc?x=1 yields abc.
    const Case cases[] = {
        {Method::Get, "/user/abc", 200, "user abc"},
        {Method::Get, "/user/a%20b%E8%AF%97", 200, "user a b\xE8\xAF\x97"},
        {Method::Get, "/user/abc?x=1", 200, "user abc"},
        {Method::Put, "/user", 200, "put B"},
        {Method::Get, "/user/", 404, nullptr},
        {Method::Get, "/user/%zz", 404, nullptr},
        {Method::Get, "/user/%4", 404, nullptr},
        {Method::Get, "/user/a/b", 404, nullptr},
        {Method::Get, "/users/abc", 404, nullptr},
        {Method::Get, "user/abc", 404, nullptr},
        {Method::Delete, "/user/abc", 405, nullptr},
        {Method::Get, "/user", 405, nullptr},
        {Method::Put, "/bad", 422, nullptr},
        {Method::Put, "/broken", 500, nullptr},
    };
    eng::LogCapture log;
    // Keeps the expected error off the console; the capture still receives it.
    eng::Log::SetConsoleEnabled(false);
    for (const auto& c : cases) {
        auto reply = router.Dispatch(c.method, c.target, "B");
        EXPECT_EQ(reply.status, c.status) << c.target;
        if (c.body) {
            EXPECT_EQ(reply.body, c.body) << c.target;
        } else {
            EXPECT_NE(reply.body.find("\"error\""), std::string::npos) << c.target;
        }
    }
    // Only the unexpected failure is logged, and its detail stays out of the reply.
    EXPECT_EQ(log.Lines(eng::LogLevel::Error), std::vector<std::string>{"poemserver: /broken failed: db"});
    // Logs the failure a second time, so it has to come after the check for exactly one line.
    EXPECT_EQ(router.Dispatch(Method::Put, "/broken", "").body.find("db"), std::string::npos);
    // The switch is global, so it is put back for the tests that follow.
    eng::Log::SetConsoleEnabled(true);
}

}  // namespace
