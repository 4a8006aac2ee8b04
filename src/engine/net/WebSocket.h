#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class MainThreadQueue;

/// A WebSocket client connection (ws:// and wss://) on Boost.Beast, run on a worker thread of its own.
/// Its events arrive on the main thread through the engine's queue. wss:// always verifies the server's
/// certificate and host name. A connection that cannot be made is an error event, never an exception.
class WebSocket {
public:
    /// Limits of one connection.
    struct Options {
        double connectTimeoutSeconds = 10;  ///< resolve, connect and both handshakes together
        double idleTimeoutSeconds =
            20;  ///< a ping goes out after half of it; silence for all of it is an error
        size_t maxMessageBytes = 1u << 20;  ///< a larger incoming message is an error
        double closeTimeoutSeconds = 1;     ///< our closing handshake; a peer that never answers loses it
        std::string caFile;                 ///< extra trusted certificates (PEM) besides the system's
    };
    /// Where the connection stands, as the main thread has been told.
    enum class State { None, Connecting, Open, Closing, Closed };

    using OpenHandler = std::function<void()>;
    using BinaryHandler = std::function<void(const std::vector<uint8_t>& bytes)>;
    using TextHandler = std::function<void(const std::string& text)>;
    using CloseHandler = std::function<void(int code, const std::string& reason)>;
    using ErrorHandler = std::function<void(const std::string& error)>;

    explicit WebSocket(std::string url);
    WebSocket(std::string url, Options options);
    /// Starts closing (as Close) and returns at once: the worker finishes the closing handshake, within
    /// closeTimeoutSeconds, on its own thread, and nothing of this connection is delivered afterwards.
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    /// Event handlers, read on the main thread when each event is delivered (clear one to detach it).
    OpenHandler onOpen;
    BinaryHandler onBinary;
    TextHandler onText;
    CloseHandler onClose;
    ErrorHandler onError;

    /// Starts opening on the worker (main thread of a running engine); a second call does nothing.
    void Connect();
    /// Queues one binary message; nothing is sent unless the connection is open.
    void Send(std::vector<uint8_t> bytes);
    /// Starts the closing handshake; no event of this connection follows once its handlers are cleared.
    void Close();

    State GetState() const { return state_; }
    bool IsOpen() const { return state_ == State::Open; }
    const std::string& Url() const { return url_; }

    /// Connections let go whose workers have not finished closing yet (the process waits for them at exit).
    static int ClosingCount();

private:
    struct Session;

    std::string url_;
    Options options_;
    State state_ = State::None;
    std::shared_ptr<bool> alive_;
    std::shared_ptr<Session> session_;
};

}  // namespace eng
