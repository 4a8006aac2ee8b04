/*
 * Wires three buttons to a single WebSocket and reports its events in a label. Connect builds a
 * new socket through InitWebSocket, which first runs Close, so at most one connection is held. The
 * disconnect button and the component's destruction go through the same Close.
 */
#include "devtools/scenes/WebsocketTest.h"

#include "devtools/DevToolSettings.h"
#include "engine/core/Log.h"

void WebsocketTest::Start() {
    if (auto* b = btnConnect.Get())
        b->onClick.AddListener([this] {
            // The handlers are in place before Connect, so an early event is not missed.
            InitWebSocket();
            webSocket->Connect();
        });
    if (auto* b = btnDisconnect.Get()) b->onClick.AddListener([this] { Close(); });
    if (auto* b = btnSend.Get())
        b->onClick.AddListener([this] {
            std::string text = mInput.Get() ? mInput.Get()->GetText() : std::string();
            // Nothing is sent for empty text or before the first connect.
            if (text.empty() || !webSocket) return;
            webSocket->Send(std::vector<uint8_t>(text.begin(), text.end()));
        });
}

void WebsocketTest::InitWebSocket() {
    Close();
    std::string url = address.empty() ? DevToolSettings::Load().webSocketAddress : address;
    webSocket = std::make_unique<eng::WebSocket>(url);
    // The socket's handlers capture a Ref instead of `this`, so an event that arrives after the
    // component is gone changes nothing.
    eng::Ref<WebsocketTest> self(this);
    auto status = [self](std::string text) {
        if (self && self->mStatusText.Get()) self->mStatusText.Get()->text = std::move(text);
    };
    webSocket->onOpen = [status] { status("OnOpen"); };
    webSocket->onBinary = [status](const std::vector<uint8_t>& bytes) {
        status("OnMsg: " + std::string(bytes.begin(), bytes.end()));
    };
    webSocket->onClose = [status](int code, const std::string& reason) {
        status(eng::Log::Format("On Closed: {0} - {1}", code, reason));
    };
    webSocket->onError = [status](const std::string& error) { status("OnError: " + error); };
}

void WebsocketTest::Close() {
    // Calling this without a connection is normal: InitWebSocket does so on the first connect.
    if (!webSocket) return;
    // Detached before closing, so the close itself does not overwrite the last event on the label.
    webSocket->onOpen = nullptr;
    webSocket->onBinary = nullptr;
    webSocket->onClose = nullptr;
    webSocket->onError = nullptr;
    webSocket->Close();
    webSocket.reset();
}
