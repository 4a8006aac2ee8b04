/*
 * Carries a match over one WebSocket: it asks for an opponent, sends local answers and turns
 * incoming envelopes into calls on MatchGame. A message is first decoded into a handler and only
 * then run, so reading errors and handling errors are logged apart. The flag _isMatching arms a
 * countdown that Update runs down; any sign of life from the socket disarms it. Socket errors,
 * closes and an expired countdown all meet in OnNetworkError, which drops the connection and
 * offers the way out with a refund.
 */
#include "game/MatchGameNetClient.h"

#include "data/backend/CGMatchGameOpt.h"
#include "data/backend/CGStartMatch.h"
#include "data/backend/GCEndGame.h"
#include "data/backend/GCStartGame.h"
#include "data/backend/GCStartMatch.h"
#include "data/backend/GCUpdateGame.h"
#include "data/backend/ProtoData.h"
#include "data/backend/ProtoId.h"
#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "data/model/GamesData.h"
#include "data/model/ItemId.h"
#include "data/model/ItemsData.h"
#include "data/model/MatchGameData.h"
#include "data/model/PlayerData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/core/AppConfig.h"
#include "framework/services/VeyAnalyst.h"
#include "framework/ui/UIEnums.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIMessagePanelData.h"
#include "game/BaseGame.h"
#include "game/MatchGame.h"

void MatchGameNetClient::SetInMatching(bool value) {
    _isMatching = value;
    // Each call refills the countdown, when arming and when disarming alike, so a new match starts
    // with the full time.
    ticker = kWatchdogSeconds;
}

void MatchGameNetClient::StartMatch() {
    // This arming lasts only on a reused open connection. ConnectToServer begins with Close, which
    // disarms it again, and a new connection reports its failure through onError or onClose.
    SetInMatching(true);
    if (IsConnected()) {
        OnConnected();
        return;
    }
    ConnectToServer();
}

bool MatchGameNetClient::IsConnected() const {
    return webSocket && webSocket->IsOpen();
}

void MatchGameNetClient::ConnectToServer() {
    eng::Log::Info("Server: {0}", BaseGame::MatchServerUrl);
    // Any earlier socket is dropped first, so one connection exists at a time and the old one's
    // handlers can no longer fire.
    Close();
    webSocket = std::make_unique<eng::WebSocket>(BaseGame::MatchServerUrl);
    webSocket->onOpen = [this] {
        SetInMatching(false);
        // The start-match message has to wait for this moment, as nothing can be sent before the
        // socket is open.
        OnConnected();
    };
    webSocket->onBinary = [this](const std::vector<uint8_t>& bytes) {
        // Any binary message disarms the countdown, even one that cannot be read afterwards,
        // because it shows that the server answers.
        SetInMatching(false);
        OnMessage(std::string(bytes.begin(), bytes.end()));
    };
    // Our own Close detaches the handlers first, so a close heard here is the server's: before the game's
    // end it leaves the player nowhere to go, like a cut connection.
    webSocket->onClose = [this](int code, const std::string& reason) {
        SetInMatching(false);
        eng::Log::Info("Websocket Closed: {0} {1}", code, reason);
        OnNetworkError();
    };
    webSocket->onError = [this](const std::string& error) {
        SetInMatching(false);
        eng::Log::Error("Websocket Error: {0}", error);
        OnNetworkError();
    };
    // Connecting comes last, once all four handlers are in place, so no early event is missed.
    webSocket->Connect();
}

void MatchGameNetClient::Send(int protoId, const ProtoBase64& message) {
    // Without a socket the message is dropped silently; nothing is queued for a later connection.
    if (!webSocket) return;
    webSocket->Send(ProtoData(protoId, message).to_json_bytes());
}

// Sends the start-match request with the player's level, rating and correct rate. A controller
// that already has a gameId is in a dealt game, so it does not ask for an opponent again.
void MatchGameNetClient::OnConnected() {
    MatchGame* game = MatchGame::Inst();
    if (!game || !game->gameId.empty()) return;
    eng::Log::Info("向服务器发送匹配消息!");
    auto* models = GameModels::Inst();
    const MatchGameData& data = *models->gamesData->matchGameData;
    CGStartMatch msg;
    msg.id = models->playerData->uid();
    msg.name = models->playerData->name;
    msg.level = data.level;
    msg.elo_score = data.eloScore;
    msg.correct_rate = data.GetCorrectRate();
    Send(ProtoId::PROTO_CGSTARTMATCH, msg);
}

void MatchGameNetClient::DoOpt(int index, bool isRight) {
    eng::Log::Info("向服务器发送 OPT 消息");
    CGMatchGameOpt msg;
    msg.id = GameModels::Inst()->playerData->uid();
    MatchGame* game = MatchGame::Inst();
    msg.game_id = game ? game->gameId : std::string();
    msg.opt_index = index;
    // The wire code is 0 for right and 1 for wrong, in line with the server bitmaps where a set
    // bit means wrong. It is not the 1 and 2 used in PoemResult.
    msg.opt_result = isRight ? 0 : 1;
    Send(ProtoId::PROTO_CGMATCHGAMEOPT, msg);
}

void MatchGameNetClient::ExitMatchGame() {
    Close();
}

void MatchGameNetClient::OnMessage(const std::string& msgJsonStr) {
    eng::Log::Info("收到服务器的消息: {0}", msgJsonStr);
    // Only reading the message is guarded as such; a fault of the controller's handling is its own.
    ProtoData envelope;
    // Stays empty for messages that need no action, which the check below the first try block
    // relies on.
    std::function<void()> handle;
    try {
        envelope = ProtoData::FromJsonBytes(std::string_view(msgJsonStr));
        handle = Decode(envelope);
    } catch (const std::exception&) {
        eng::Log::Error("收到服务器消息，反序列化失败!, {0}", msgJsonStr);
        return;
    }
    if (!handle) return;
    try {
        // A failure here is logged and ends with this message; the connection stays open and later
        // messages are still handled.
        handle();
    } catch (const std::exception& e) {
        eng::Log::Error("Handling server message {0} failed: {1}", envelope.proto_id, e.what());
    }
}

std::function<void()> MatchGameNetClient::Decode(const ProtoData& envelope) {
    switch (envelope.proto_id) {
        case ProtoId::PROTO_GCSTARTMATCH: {
            eng::Log::Info("收到服务器回复 GCStartMatch!");
            if (auto msg = envelope.DeserializeProto<GCStartMatch>()) eng::Log::Info("code: {0}", msg->code);
            // The reply to the match request is only logged; the game itself begins with the
            // separate start message.
            return nullptr;
        }
        case ProtoId::PROTO_GCSTARTGAME: {
            eng::Log::Info("收到服务器消息 GCStartGame 开始游戏");
            auto msg = envelope.DeserializeProto<GCStartGame>();
            if (!msg) return nullptr;
            // The handler owns the decoded message, so it can run after Decode has returned. The
            // same holds for the update and end cases.
            return [msg = std::move(msg)] {
                MatchGamePlayer p1{msg->player1_id.value_or(""), msg->player1_name.value_or("")};
                MatchGamePlayer p2{msg->player2_id.value_or(""), msg->player2_name.value_or("")};
                bool firstIsOwn = p1.uid == GameModels::Inst()->playerData->uid();
                // ServerGameStart expects the local player first. When player 1 has another uid,
                // player 2 is taken as the local one.
                std::array<MatchGamePlayer, 2> players = firstIsOwn ? std::array{p1, p2} : std::array{p2, p1};
                MatchGame::ServerGameStart(msg->game_id.value_or(""), players,
                                           msg->poem_data.value_or(std::vector<PoemLineRecord>{}));
            };
        }
        case ProtoId::PROTO_GCUPDATEGAME: {
            eng::Log::Info("收到服务器消息 GCUpdateGame 更新游戏");
            auto msg = envelope.DeserializeProto<GCUpdateGame>();
            if (!msg) return nullptr;
            return [msg = std::move(msg)] { MatchGame::OnServerUpdateGame(*msg); };
        }
        case ProtoId::PROTO_GCENDGAME: {
            eng::Log::Info("收到服务器消息 GCEndGame 游戏结束!");
            auto msg = envelope.DeserializeProto<GCEndGame>();
            if (!msg) return nullptr;
            return [msg = std::move(msg)] { MatchGame::OnServerGameEnd(*msg); };
        }
        default:
            return nullptr;
    }
}

void MatchGameNetClient::Update() {
    if (!_isMatching) return;
    // Counts down by frame time. With 10 seconds at the start and frames of 0.02 seconds it runs
    // out after about 500 updates without a message.
    ticker -= static_cast<float>(eng::Engine::Get().GetTime().deltaTime);
    if (ticker < 0) {
        // Disarming before the error is reported makes the expiry fire once and not again on the
        // next frame.
        SetInMatching(false);
        OnNetworkError();
    }
}

void MatchGameNetClient::OnNetworkError() {
    MatchGame* game = MatchGame::Inst();
    // Without a controller there is no match to refund, and after the game's end a lost connection
    // no longer matters.
    if (!game || game->IsGameEnd) return;
    Close();
    if (!networkErrorConfirm) {
        // The function is shared by all later dialogs, so the refund comes in as an argument; a
        // captured amount would stay that of the first failed match.
        networkErrorConfirm = std::make_shared<std::function<void(int)>>([](int refund) {
            if (refund > 0) GameModels::Inst()->itemsData->IncreaseItem(ItemId::POWER, refund);
            MatchGame::ExitGame();
        });
    }
    auto data = std::make_shared<UIMessagePanelData>();
    data->msg = Utils::GetLanguage(10049);
    data->confirmText = Utils::GetLanguage(10050);
    // The refund is what this match cost: nothing when a rewarded video paid for it.
    data->confirmCallback = [confirm = networkErrorConfirm, refund = game->paidCost] { (*confirm)(refund); };
    UIManager::OpenPanel(UIEnums::UIMessagePanel, 1, data);
    const AppConfig* config = AppConfig::Inst();
    VeyAnalyst::Inst()->TrackEvent("MatchGameNetworkError_" + (config ? config->Lang : std::string()));
}

void MatchGameNetClient::Close() {
    // The countdown is disarmed even when there is no socket, so calling Close twice does no more
    // than refill the ticker.
    SetInMatching(false);
    if (!webSocket) return;
    try {
        eng::Log::Info("关闭 WebSocket!");
        webSocket->onOpen = nullptr;
        webSocket->onBinary = nullptr;
        webSocket->onClose = nullptr;
        webSocket->onError = nullptr;
        webSocket->Close();
    } catch (const std::exception& e) {
        eng::Log::Error("{0}", e.what());
    }
    // Placed after the try block so that the socket is dropped even when closing it throws;
    // IsConnected then reports false and the next StartMatch connects anew.
    webSocket.reset();
}
