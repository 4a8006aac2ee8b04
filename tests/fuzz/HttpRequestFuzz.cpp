// libFuzzer target: every input is the bytes a client sends on one connection, parsed as the stand-in's
// HTTP front parses them (its header and body limits) and answered by its router over an in-memory
// store. Every request must end in a reply; a refused one (4xx) must change nothing stored.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <boost/asio/buffer.hpp>
#include <boost/beast/http.hpp>

#include "engine/core/Log.h"
#include "server/Database.h"
#include "server/HttpServer.h"
#include "server/PoemServer.h"
#include "server/Statement.h"

namespace {

namespace http = boost::beast::http;

// Rows the store's connection has changed so far; a refused request must not add to it.
int64_t Changes(poemserver::Database& db) {
    auto q = db.Prepare("SELECT total_changes()");
    return q.Step() ? q.Int(0) : -1;
}

std::unique_ptr<poemserver::PoemServer> Fresh() {
    auto s = std::make_unique<poemserver::PoemServer>(poemserver::ServerOptions{});
    s->Bind();  // the in-memory store and the routes; nothing is served
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::Log::SetEnabled(false);
        return true;
    }();
    (void)quiet;
    static std::unique_ptr<poemserver::PoemServer> server = Fresh();
    static unsigned inputs = 0;
    if (++inputs % 20000 == 0) server = Fresh();  // keeps the in-memory store small over a long run

    const auto& limits = server->Http().GetLimits();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    // Requests one after another on a kept-alive connection, as the front reads them.
    for (int requests = 0; requests < 4 && !rest.empty(); ++requests) {
        http::request_parser<http::string_body> parser;
        parser.header_limit(static_cast<std::uint32_t>(limits.maxHeaderBytes));
        parser.body_limit(limits.discardBodyBytes);
        boost::beast::error_code ec;
        size_t used = parser.put(boost::asio::buffer(rest.data(), rest.size()), ec);
        while (!ec && !parser.is_done() && used < rest.size()) {
            rest.remove_prefix(used);
            used = parser.put(boost::asio::buffer(rest.data(), rest.size()), ec);
        }
        if (!ec && !parser.is_done()) parser.put_eof(ec);
        if (ec || !parser.is_done()) return 0;  // the front answers 400 or 413 and closes
        rest.remove_prefix(std::min(used, rest.size()));

        const int64_t before = Changes(server->Db());
        poemserver::ServerReply reply = server->Http().Respond(parser.release());
        if (reply.status < 100 || reply.status > 599) std::abort();
        if (reply.status >= 400 && reply.status < 500 && Changes(server->Db()) != before) {
            std::fprintf(stderr, "a refused request (%u) changed the store\n", reply.status);
            std::abort();
        }
    }
    return 0;
}
