#pragma once
#include <string>
#include <vector>

namespace poemserver {

/// HTTP methods the router tells apart.
enum class Method { Get, Put, Post, Delete, Other };

/// What a route handler sees of a request.
struct ServerRequest {
    Method method = Method::Get;
    std::string path;                 ///< the target without its query
    std::vector<std::string> params;  ///< the decoded segments matched by "{}" in the route, in order
    std::string body;
};

}  // namespace poemserver
