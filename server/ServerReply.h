#pragma once
#include <string>

namespace poemserver {

/// What a route handler answers.
struct ServerReply {
    unsigned status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";

    /// A 200 reply carrying a JSON body.
    static ServerReply Json(std::string body);
    /// A JSON error reply {"error": message}.
    static ServerReply Error(unsigned status, const std::string& message);
};

}  // namespace poemserver
