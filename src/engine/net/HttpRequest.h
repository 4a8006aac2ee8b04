#pragma once
#include <optional>
#include <string>

namespace eng {

/// The methods the game's HTTP exchanges use.
enum class HttpMethod { Get, Put };

/// One HTTP request: method, address, optional body and one optional added header.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::string body;        ///< sent as it stands (PUT only)
    std::string headerName;  ///< empty: no added header
    std::string headerValue;
    /// Per-request time-outs in seconds; unset takes the client's defaults.
    std::optional<double> connectTimeoutSeconds;
    std::optional<double> timeoutSeconds;
};

}  // namespace eng
