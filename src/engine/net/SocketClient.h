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

    /// Sends and waits until the bytes are written; false when not connected or the write failed.
    bool Send(std::span<const uint8_t> data);
    /// Queues the bytes for sending; false when not connected.
    bool SendAsync(std::vector<uint8_t> data);

    /// Whether received bytes wait in the queue.
    bool HasQueuedPackages() const;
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
