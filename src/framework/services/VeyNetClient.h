#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/SocketClient.h"
#include "framework/core/VeySingleton.h"

/// A long-lived socket connection (TLS, TCP or UDP) carrying frames of a 10-byte header and a body: sends
/// frames, cuts received bytes into frames on the main thread for `PackageHandleMap`, and reconnects after a
/// delay when the connection drops.
class VeyNetClient : public VeySingleton<VeyNetClient> {
public:
    /// Transport of the connection.
    enum class Type { Ssl = 0, Tcp = 1, Udp = 2 };

    std::string serverIp = "127.0.0.1";
    int serverPort = 3333;
    /// Sends go through the socket's asynchronous send.
    bool async = true;
    Type type = Type::Tcp;
    /// Address of the PEM certificate asset that TLS connections trust.
    std::string sslCertificateAsset;
    bool reconnect = true;
    /// Seconds between a drop and the next attempt.
    float reconnectionDelay = 1.0f;

    static constexpr int MAX_PACKAGE_SIZE = 524288;
    static constexpr uint8_t PACKAGE_SYMBOL = 104;
    static constexpr int PACKAGE_LENGTH = 10;
    /// Received bytes one frame of the engine cuts into frames at most; the rest waits in the socket's
    /// queue (whose own cap drops a peer that sends faster than the game reads).
    static constexpr size_t kReceiveBytesPerStep = 8 * MAX_PACKAGE_SIZE;

    /// Received bytes not yet cut into frames.
    std::vector<uint8_t> bufferList;
    /// Scratch of one outgoing frame.
    std::vector<uint8_t> packBuffer;
    /// The current socket client, or none.
    std::unique_ptr<eng::SocketClient> socketClient;
    /// Scratch each queued package is fetched into (new at every connect).
    std::vector<uint8_t> buffer;

    VeyNetClient();

    /// Stores the address, port and transport, checks the settings and connects.
    void ApplyInputAndConnect(std::string serverIpInput, int serverPortInput, Type typeInput);
    /// Frames and sends one message.
    void SendPackage(int32_t protoId, const std::vector<uint8_t>& data);
    /// Ends the connection on request (no reconnect follows).
    void Disconnect();
    void SetAsync(bool value);
    bool Async() const { return async; }

    bool disconnecting() const { return flags_->disconnecting; }

protected:
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    /// What the socket's own threads read: kept apart so they never touch a destroyed client.
    struct Flags {
        std::atomic<bool> disconnecting{false};
        std::atomic<bool> applicationQuitting{false};
        std::atomic<bool> reconnect{true};
        std::atomic<int> reconnectDelayMs{1000};
        /// Set by a drop that calls for a reconnect; the main thread schedules the attempt.
        std::atomic<bool> reconnectDue{false};
    };

    void ValidateSettings();
    void Connect();
    void TriggerDisconnect() { Disconnect(); }
    void Subscribe();
    void ReceiveStep();
    /// Cuts the whole frames at the front of bufferList and hands each over; false after a bad header.
    bool CutFrames();
    /// Starts the attempt the last drop scheduled once its delay has passed on the engine's clock.
    void ReconnectStep();

    /// Engine seconds (unscaled) at which the scheduled reconnect is due; negative: none.
    double reconnectAt_ = -1;

    std::shared_ptr<Flags> flags_ = std::make_shared<Flags>();
};
