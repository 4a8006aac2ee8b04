#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/WebSocket.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

/// Test scene: a small WebSocket console (connect, disconnect, send the typed text) showing the last event.
class WebsocketTest : public eng::Component {
public:
    /// Where to connect (from the developer settings when empty).
    std::string address;
    eng::Ref<eng::Button> btnConnect;
    eng::Ref<eng::Button> btnDisconnect;
    eng::Ref<eng::Button> btnSend;
    eng::Ref<eng::InputField> mInput;
    eng::Ref<eng::Text> mStatusText;
    /// The current connection, or none.
    std::unique_ptr<eng::WebSocket> webSocket;

    /// Closes any connection and makes a new one (not yet opened) whose events set the status label.
    void InitWebSocket();
    /// Detaches the handlers, closes and drops the connection; the label stays.
    void Close();

protected:
    void Start() override;
    void OnDestroy() override { Close(); }
};
