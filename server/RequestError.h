#pragma once
#include <stdexcept>
#include <string>

namespace poemserver {

/// A request the services refuse; the router answers it with its status (4xx) and message.
class RequestError : public std::runtime_error {
public:
    RequestError(unsigned status, const std::string& message)
        : std::runtime_error(message), status_(status) {}
    unsigned Status() const { return status_; }

private:
    unsigned status_;
};

}  // namespace poemserver
