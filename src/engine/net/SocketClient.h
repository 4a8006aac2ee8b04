#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

/// A client socket (TCP, TLS over TCP, or UDP) for one address and port. Connecting, reading and writing run
/// on a thread of the client's own; received data waits in a queue that the main thread drains with
/// FetchNextPackage. The connected, disconnected and error events are raised on the client's thread.
class SocketClient {
public:
    /// Transport of a client.
    enum class Kind { Tcp, Ssl, Udp };
    /// Event handlers; called on the client's thread.
    struct Handlers {
        std::function<void()> onConnected;
        std::function<void()> onDisconnected;
        std::function<void(const std::string& errorName)> onError;
    };
    /// Received bytes kept at most before the connection is dropped (a peer the game does not drain).
    static constexpr size_t kMaxQueuedBytes = 64u << 20;
    /// How long connecting and sending may take, and how much may wait to be sent.
    struct Limits {
        /// Connecting, the TLS handshake included; past it the attempt fails as "TimedOut".
        std::chrono::milliseconds connectTimeout{10000};
        /// A blocking Send; past it the connection is dropped as "TimedOut" (a part-written frame would
        /// leave the stream unreadable).
        std::chrono::milliseconds sendTimeout{5000};
        /// Bytes queued for sending and not yet written; an asynchronous send beyond it is refused.
        size_t maxQueuedSendBytes = 16u << 20;
    };

    /// A TCP client.
    static std::unique_ptr<SocketClient> Tcp(std::string address, uint16_t port);
    /// A UDP client (connect fixes the peer; every datagram is one package).
    static std::unique_ptr<SocketClient> Udp(std::string address, uint16_t port);
    /// A TLS client that trusts the PEM certificates given and always checks the server's certificate and
    /// host name.
    static std::unique_ptr<SocketClient> Ssl(std::string address, uint16_t port,
                                             std::string caCertificatesPem);

    /// Stops the client's thread; the connection is closed without events.
    ~SocketClient();
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    /// "TcpClient", "SslClient" or "UdpClient".
    const std::string& TypeName() const;
    Kind GetKind() const;

    /// Starts connecting; the outcome comes as the connected event, or an error and the disconnected event.
    void ConnectAsync();
    /// Starts closing the connection; the disconnected event follows.
    void Disconnect();
    bool IsConnected() const;
    bool IsConnecting() const;
    /// Id of the current (or last) connection: 32 hex digits, new for each connection.
    std::string SessionId() const;

    /// Replaces the limits (read when each connection, send or queueing starts).
    void SetLimits(const Limits& limits);
    Limits GetLimits() const;

    /// Sends and waits until the bytes are written, at most the send timeout; false when not connected,
    /// the write failed or the time ran out.
    bool Send(std::span<const uint8_t> data);
    /// Queues the bytes for sending; false when not connected, or when the send queue would pass its cap
    /// (then the error event "SendQueueFull (...)" follows and the connection stays as it was).
    bool SendAsync(std::vector<uint8_t> data);
    /// Bytes queued for sending and not yet written.
    size_t QueuedSendBytes() const;

    /// Whether received bytes wait in the queue.
    bool HasQueuedPackages() const;
    /// Received bytes waiting in the queue.
    size_t QueuedBytes() const;
    /// Moves the oldest received bytes (at most into.size()) into `into`; returns how many. A package larger
    /// than `into` is handed over in parts.
    size_t FetchNextPackage(std::span<uint8_t> into);

    /// Replaces the event handlers (empty handlers: none).
    void SetHandlers(Handlers handlers);
    /// Runs work on the client's thread after the delay (reconnect schedules).
    void RunAfter(std::chrono::milliseconds delay, std::function<void()> work);

    struct Impl;

private:
    explicit SocketClient(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
