#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server/ServerReply.h"
#include "server/ServerRequest.h"

namespace poemserver {

/// Maps method and path to the services' handlers. Routes are "/"-separated patterns where "{}" takes
/// one non-empty segment. Unknown paths answer 404, a known path with another method 405, a handler's
/// RequestError its own status, any other failure 500.
class Router {
public:
    using Handler = std::function<ServerReply(const ServerRequest&)>;

    /// Adds a route ("/user/{}").
    void Add(Method method, std::string_view pattern, Handler handler);
    /// Runs the handler of the route that matches.
    ServerReply Dispatch(Method method, std::string_view target, std::string body) const;

    /// Decodes %XX escapes; nothing when an escape is broken.
    static bool PercentDecode(std::string_view in, std::string& out);

private:
    struct Route {
        Method method;
        std::vector<std::string> segments;
        Handler handler;
    };
    static std::vector<std::string_view> Split(std::string_view path);
    std::vector<Route> routes_;
};

}  // namespace poemserver
