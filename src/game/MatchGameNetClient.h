#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/net/WebSocket.h"
#include "framework/core/VeySingleton.h"

/// The game's one connection to the match server: starts matching, reports the local answers and
/// hands every server message to the match controller. Guards the start of matching on a reused
/// connection with a 10-second watchdog; a socket error opens the refund dialog.
class MatchGameNetClient : public VeySingleton<MatchGameNetClient> {
public:
    /// Seconds the watchdog allows for a reply after matching started on an open connection.
    static constexpr float kWatchdogSeconds = 10;

    /// Begins matching: on an open connection the start-match message goes out now, otherwise a new
    /// connection is opened and sends it once open.
    void StartMatch();
    /// Reports the local player's answer to question index.
    void DoOpt(int index, bool isRight);
    /// Ends the connection.
    void ExitMatchGame();

    /// The current connection (tests).
    eng::WebSocket* Socket() const { return webSocket.get(); }
    /// Seconds left on the watchdog (tests).
    float Ticker() const { return ticker; }
    bool InMatching() const { return _isMatching; }

protected:
    void Update() override;

private:
    void ConnectToServer();
    void Close();
    void OnConnected();
    void OnMessage(const std::string& msgJsonStr);
    /// Reads the message of an envelope (throws when it cannot be read) and returns how the controller
    /// handles it, or nothing when it needs no handling.
    static std::function<void()> Decode(const class ProtoData& envelope);
    void OnNetworkError();
    bool IsConnected() const;
    void SetInMatching(bool value);
    void Send(int protoId, const class ProtoBase64& message);

    std::unique_ptr<eng::WebSocket> webSocket;
    float ticker = 0;
    bool _isMatching = false;
    /// The network-error dialog's confirm action (given the refund), made once and reused.
    std::shared_ptr<std::function<void(int refund)>> networkErrorConfirm;
};
