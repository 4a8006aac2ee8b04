#pragma once
#include <string>

namespace eng {

/// The outcome of one HTTP exchange. `ok` only for a completed exchange with a 2xx status.
struct HttpResponse {
    bool ok = false;
    long status = 0;    ///< HTTP status, 0 when no reply came
    std::string body;   ///< the reply body (also kept for a failure status)
    std::string error;  ///< what went wrong, empty on success
};

}  // namespace eng
