/*
 * Keeps one socket connection and turns its byte stream into messages for PackageHandleMap.
 * Connect builds the client for the chosen type and Subscribe wires its events; a lost connection
 * only raises a flag in the shared Flags, which Update turns into a timed attempt. Update then
 * collects received bytes in bufferList and cuts complete frames from them. Both directions share
 * one layout: symbol, protoId, body length, the symbol again, then the body.
 */
#include "framework/services/VeyNetClient.h"

#include <cstring>
#include <stdexcept>
#include <thread>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/services/PackageHandleMap.h"

namespace {

// Writes the lowest byte first whatever the host's byte order: 300 becomes 44, 1, 0, 0.
void AppendInt(std::vector<uint8_t>& out, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// The inverse of AppendInt, put together unsigned so that shifting a high byte such as 0xFF into
// the sign position stays well defined.
int32_t ReadInt(const uint8_t* p) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

}  // namespace

VeyNetClient::VeyNetClient() {
    bufferList.reserve(MAX_PACKAGE_SIZE);
    packBuffer.reserve(8192);
}

void VeyNetClient::ApplyInputAndConnect(std::string serverIpInput, int serverPortInput, Type typeInput) {
    serverIp = std::move(serverIpInput);
    serverPort = serverPortInput;
    type = typeInput;
    ValidateSettings();
    Connect();
}

void VeyNetClient::SetAsync(bool value) {
    async = value;
    ValidateSettings();
}

void VeyNetClient::ValidateSettings() {
    if (async && type == Type::Udp)
        eng::Log::Warning("Using UDP with async is not recommended and might lead to unwanted behavior.");
}

void VeyNetClient::Connect() {
    // A live client is closed and dropped before the new settings are checked, so a throw below
    // leaves none in place.
    if (socketClient && (socketClient->IsConnected() || socketClient->IsConnecting())) {
        Disconnect();
        socketClient.reset();
    }
    if (serverPort < 0 || serverPort > 65535) throw std::out_of_range("port out of range");
    auto port = static_cast<uint16_t>(serverPort);
    switch (type) {
        case Type::Udp:
            socketClient = eng::SocketClient::Udp(serverIp, port);
            break;
        case Type::Tcp:
            socketClient = eng::SocketClient::Tcp(serverIp, port);
            break;
        case Type::Ssl: {
            std::string pem;
            if (!sslCertificateAsset.empty()) {
                auto text = eng::Assets::LoadTextNow(sslCertificateAsset);
                if (!text)
                    throw std::invalid_argument("TLS certificate asset not found: " + sslCertificateAsset);
                pem = std::move(*text);
            }
            socketClient = eng::SocketClient::Ssl(serverIp, port, std::move(pem));
            break;
        }
        default:
            throw std::out_of_range("unknown socket type");
    }
    buffer.assign(MAX_PACKAGE_SIZE, 0);
    // Forgets an attempt still due for the previous connection, which would otherwise fire against
    // the new client.
    flags_->reconnectDue = false;
    reconnectAt_ = -1;
    Subscribe();
    socketClient->ConnectAsync();
}

void VeyNetClient::Subscribe() {
    // The disconnect handler and ReconnectStep read these copies, so changing the members alone
    // has no effect until Subscribe runs again. A delay of 1.5 is stored as 1500 ms.
    flags_->reconnect = reconnect;
    flags_->reconnectDelayMs = static_cast<int>(reconnectionDelay * 1000.0f);  // truncated
    eng::SocketClient* client = socketClient.get();  // outlives its own events and timers
    std::shared_ptr<Flags> flags = flags_;
    eng::SocketClient::Handlers h;
    h.onConnected = [client] {
        eng::Log::Info("{0} connected a new session with Id {1}", client->TypeName(), client->SessionId());
    };
    h.onDisconnected = [client, flags] {
        eng::Log::Info("{0} disconnected a session with Id {1}", client->TypeName(), client->SessionId());
        // The attempt is timed on the engine's clock by the main thread (ReconnectStep).
        if (!flags->applicationQuitting && flags->reconnect && !flags->disconnecting)
            flags->reconnectDue = true;
    };
    h.onError = [client](const std::string& error) {
        eng::Log::Error("{0} caught an error with code {1}", client->TypeName(), error);
    };
    socketClient->SetHandlers(std::move(h));
}

void VeyNetClient::Disconnect() {
    if (!socketClient) return;
    // Raised before the close so that onDisconnected does not take it for a lost connection and
    // ask for a reconnect; the wait below blocks the caller until the client no longer reports
    // itself connected.
    flags_->disconnecting = true;
    socketClient->Disconnect();
    while (socketClient->IsConnected()) std::this_thread::yield();
    socketClient->SetHandlers({});
    flags_->disconnecting = false;
}

void VeyNetClient::SendPackage(int32_t protoId, const std::vector<uint8_t>& data) {
    packBuffer.clear();
    packBuffer.push_back(PACKAGE_SYMBOL);
    AppendInt(packBuffer, protoId);
    AppendInt(packBuffer, static_cast<int32_t>(data.size()));
    packBuffer.push_back(PACKAGE_SYMBOL);
    packBuffer.insert(packBuffer.end(), data.begin(), data.end());
    // A copy is sent, so SendAsync can take it over while packBuffer keeps its storage for the
    // next call.
    std::vector<uint8_t> frame(packBuffer);
    eng::Log::Info("Send Package, protoId: {0}, packageLength: {1}", protoId, frame.size());
    if (!socketClient) throw std::logic_error("SendPackage without a socket client");
    if (async)
        socketClient->SendAsync(std::move(frame));
    else
        socketClient->Send(frame);
}

void VeyNetClient::Start() {
    flags_->disconnecting = false;
}

void VeyNetClient::Update() {
    ReconnectStep();
    ReceiveStep();
}

void VeyNetClient::ReconnectStep() {
    double now = eng::Engine::Get().GetTime().realtimeSinceStartup;
    // The exchange takes each request once, and the delay counts from this step, not from the
    // disconnect itself: seen at 20.0 s with 1500 ms, the attempt falls due at 21.5 s.
    if (flags_->reconnectDue.exchange(false)) reconnectAt_ = now + flags_->reconnectDelayMs / 1000.0;
    if (reconnectAt_ < 0 || now < reconnectAt_) return;
    reconnectAt_ = -1;
    if (!socketClient || socketClient->IsConnected() || socketClient->IsConnecting()) return;
    eng::Log::Info("Trying to reconnect");
    socketClient->ConnectAsync();
}

void VeyNetClient::OnApplicationQuit() {
    // From here on onDisconnected asks for no reconnect.
    flags_->applicationQuitting = true;
}

void VeyNetClient::OnDestroy() {
    Disconnect();
}

void VeyNetClient::ReceiveStep() {
    if (!socketClient || !socketClient->IsConnected()) return;
    // Whole frames left behind by a handler that failed are handed over without waiting for more bytes.
    if (!socketClient->HasQueuedPackages() && bufferList.size() <= static_cast<size_t>(PACKAGE_LENGTH))
        return;
    if (!CutFrames()) return;
    // Bytes are cut into frames as they are fetched, so the buffer holds at most a frame and a fetch; a
    // step takes a bounded share and leaves the rest queued for the next frame.
    size_t fetched = 0;
    // The total is checked before a fetch, so a step can pass the limit by part of one fetch.
    while (fetched < kReceiveBytesPerStep && socketClient->HasQueuedPackages()) {
        size_t n = socketClient->FetchNextPackage(buffer);
        fetched += n;
        bufferList.insert(bufferList.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
        if (!CutFrames()) return;
    }
}

bool VeyNetClient::CutFrames() {
    // Each frame leaves the buffer before its handler runs: a handler that throws neither gets it again
    // nor holds up the frames behind it.
    struct Consumed {
        std::vector<uint8_t>& list;
        size_t at = 0;
        // Runs on each way out, a throwing handler included, and removes the consumed frames with
        // one erase instead of shifting the buffer per frame.
        ~Consumed() { list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(at)); }
    } consumed{bufferList};
    while (bufferList.size() - consumed.at > static_cast<size_t>(PACKAGE_LENGTH)) {
        const uint8_t* head = bufferList.data() + consumed.at;
        uint8_t first = head[0], last = head[9];
        int32_t protoId = ReadInt(head + 1);
        int32_t length = ReadInt(head + 5);
        if (first != last) {
            eng::Log::Error("数据包包头错误，Symbol不相同: {0} {1}", first, last);
            // Frame boundaries are lost after a bad header, so everything buffered is dropped and
            // ReceiveStep stops fetching until the next Update.
            consumed.at = bufferList.size();
            return false;
        }
        // A length no frame can have would wait for bytes that never come: drop the buffer as for a bad
        // header.
        if (length < 0 || length > MAX_PACKAGE_SIZE - PACKAGE_LENGTH) {
            eng::Log::Error("数据包长度错误: {0}", length);
            consumed.at = bufferList.size();
            return false;
        }
        size_t available = bufferList.size() - consumed.at - PACKAGE_LENGTH;
        // The body is still incomplete: with length 20 and 12 bytes behind the header, the frame
        // stays buffered, header included, and is parsed again after the next fetch.
        if (available < static_cast<size_t>(length)) break;
        std::vector<uint8_t> body(head + PACKAGE_LENGTH, head + PACKAGE_LENGTH + length);
        consumed.at += PACKAGE_LENGTH + static_cast<size_t>(length);
        PackageHandleMap::Inst()->HandlePackage(protoId, body);
    }
    return true;
}
