/*
 * Matches a request's method and path against the registered routes and turns the outcome into a
 * reply. Patterns and request paths go through the same Split, so they are compared segment by
 * segment, and what "{}" takes reaches the handler decoded and in path order. Exceptions derived
 * from std::exception that leave a handler become error replies here.
 */
#include "server/Router.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "server/RequestError.h"

namespace poemserver {

ServerReply ServerReply::Json(std::string body) {
    ServerReply reply;
    reply.body = std::move(body);
    return reply;
}

ServerReply ServerReply::Error(unsigned status, const std::string& message) {
    ServerReply reply;
    reply.status = status;
    // The message may hold bytes that are not valid UTF-8, on which dump would throw by default;
    // the replace handler substitutes them instead.
    reply.body =
        nlohmann::json{{"error", message}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return reply;
}

// "/user/7" gives "user" and "7", "/user/" gives "user" and an empty part, and a path without a
// leading slash gives no parts. The views point into the caller's text, so Add copies them into
// strings.
std::vector<std::string_view> Router::Split(std::string_view path) {
    std::vector<std::string_view> parts;
    if (path.empty() || path.front() != '/') return parts;
    path.remove_prefix(1);
    for (;;) {
        auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

void Router::Add(Method method, std::string_view pattern, Handler handler) {
    Route route{method, {}, std::move(handler)};
    for (auto part : Split(pattern)) route.segments.emplace_back(part);
    routes_.push_back(std::move(route));
}

bool Router::PercentDecode(std::string_view in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        // Both digits must be inside the text: for "%4", i is 0 and the size 2, so the escape is
        // refused. On failure out may hold a partly decoded text.
        if (i + 2 >= in.size()) return false;
        auto hex = [](char h) -> int {
            if (h >= '0' && h <= '9') return h - '0';
            if (h >= 'a' && h <= 'f') return h - 'a' + 10;
            if (h >= 'A' && h <= 'F') return h - 'A' + 10;
            return -1;
        };
        int hi = hex(in[i + 1]), lo = hex(in[i + 2]);
        if (hi < 0 || lo < 0) return false;
        // "%4A" gives 4 * 16 + 10 = 74, the letter J. A plus sign is kept as it is.
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return true;
}

ServerReply Router::Dispatch(Method method, std::string_view target, std::string body) const {
    auto query = target.find('?');
    std::string_view path = target.substr(0, query);
    auto parts = Split(path);
    bool pathKnown = false;
    // Routes are tried in the order they were added, and the first with a fitting path and method
    // answers.
    for (const auto& route : routes_) {
        if (route.segments.size() != parts.size()) continue;
        std::vector<std::string> params;
        bool match = true;
        for (size_t i = 0; i < parts.size() && match; ++i) {
            if (route.segments[i] == "{}") {
                std::string decoded;
                // Decoding after the split keeps an escaped slash inside its segment: "a%2Fb"
                // arrives as the one parameter "a/b". A broken escape counts as no match.
                if (parts[i].empty() || !PercentDecode(parts[i], decoded))
                    match = false;
                else
                    params.push_back(std::move(decoded));
            } else {
                match = route.segments[i] == parts[i];
            }
        }
        if (!match) continue;
        pathKnown = true;
        // The search goes on after a wrong method, as a later route may have the same path with
        // the right one; pathKnown then decides between 405 and 404.
        if (route.method != method) continue;
        // Moving the body inside the loop is fine because this pass leaves the function.
        ServerRequest request{method, std::string(path), std::move(params), std::move(body)};
        try {
            return route.handler(request);
        } catch (const RequestError& e) {
            // This catch has to stand before the general one, as RequestError is itself a
            // std::exception. Other failures are logged in detail while the client gets a fixed
            // text.
            return ServerReply::Error(e.Status(), e.what());
        } catch (const std::exception& e) {
            eng::Log::Error("poemserver: {0} failed: {1}", std::string(path), std::string(e.what()));
            return ServerReply::Error(500, "internal error");
        }
    }
    if (pathKnown) return ServerReply::Error(405, "method not allowed");
    return ServerReply::Error(404, "no such route");
}

}  // namespace poemserver
