/*
 * Runs one online match: it takes the energy, creates a controller, has the net client ask for an
 * opponent and then keeps both players' answers until the result screen. The live controller in
 * _inst is the shared state, and the static handlers do nothing to a match when it is gone. Local
 * answers are stored first and then sent, while server updates fill in the rest, so a slot is
 * written once by whichever comes first. Server messages count only when their game id equals the
 * one dealt at the start.
 */
#include "game/MatchGame.h"

#include <algorithm>

#include "data/backend/GCEndGame.h"
#include "data/backend/GCUpdateGame.h"
#include "data/config/GameModeConfigTable.h"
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
#include "framework/core/EventID.h"
#include "framework/core/VeyEventManager.h"
#include "framework/services/AudioController.h"
#include "framework/services/VeyAD.h"
#include "framework/services/VeyAnalyst.h"
#include "framework/ui/UIEnums.h"
#include "framework/ui/UILowPropertyMsgPanelData.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIReadyPanelData.h"
#include "game/ItemLackingDialog.h"
#include "game/MatchGameNetClient.h"

namespace {

constexpr int kMatchModeId = 1002;

std::string OwnUid() {
    return GameModels::Inst()->playerData->uid();
}

void Track(const std::string& prefix) {
    // AppConfig may not exist, in which case the event name ends at the underscore of the prefix.
    const AppConfig* config = AppConfig::Inst();
    VeyAnalyst::Inst()->TrackEvent(prefix + (config ? config->Lang : std::string()));
}

void SetMusic(EnBGAudioVolumnType type) {
    if (auto* audio = AudioController::GetInstance()) audio->SetBGAudioVolumn(type);
}

/// The results over every question of the game from a wrong-answer bitmap.
std::vector<int32_t> ResultsOf(int32_t bitmap, size_t count) {
    std::vector<int32_t> out(count);
    // This reads a verdict for each of the count questions, so it suits the final bitmap; during
    // the game OnServerUpdateGame stops at each player's next index instead.
    for (size_t i = 0; i < count; ++i) out[i] = MatchGame::ResultOf(bitmap, i);
    return out;
}

/// A question count or index from a message, bounded to 0..count (count: past the last question).
int Bounded(int32_t received, size_t count) {
    // With 5 questions a received 7 becomes 5 and a -1 becomes 0. The clamp is done in 64 bits so
    // that the size_t count can be compared with a signed value.
    return static_cast<int>(std::clamp<int64_t>(received, 0, static_cast<int64_t>(count)));
}

std::string Verdicts(const std::vector<int32_t>& results) {
    std::string s;
    for (int32_t r : results) s += r == 2 ? " 错" : " 对";
    return s;
}

}  // namespace

int MatchGamePlayerScore::GetCorrectCount() const {
    return static_cast<int>(std::count(result.begin(), result.end(), 1));
}

int32_t MatchGame::ResultOf(int32_t bitmap, size_t index) {
    // The cast to unsigned makes the shift well defined for a bitmap whose top bit is set. Bitmap
    // 5 (binary 101) gives question 0 wrong, 1 right and 2 wrong, that is 2, 1, 2.
    return (static_cast<uint32_t>(bitmap) >> (index % 32)) & 1u ? 2 : 1;
}

int MatchGame::MatchCost() {
    auto row = GameModeConfigTable::Inst()->Get(kMatchModeId);
    return row ? row->consumeItemAmount : 0;
}

void MatchGame::BeginGame() {
    if (auto* live = Inst()) eng::GameObject::Destroy(&live->GetGameObject());
    int cost = MatchCost();
    // The cost is handed on so that the controller remembers what was really taken; the
    // lacking-item path below enters with 0 and so has nothing to refund later.
    if (GameModels::Inst()->itemsData->UseItem(ItemId::POWER, cost))
        _ToMatching(cost);
    else
        OnItemLacking(ItemId::POWER, 10023);
}

void MatchGame::OnItemLacking(int itemId, int msgLanId) {
    ItemLackingDialog::Open(itemId, msgLanId, [] { _ToMatching(); });
}

void MatchGame::_ToMatching(int paid) {
    UIManager::ClosePanel(UIEnums::UIMatchPlayPanel, 1);
    UIManager::ClosePanel(UIEnums::UIMatchPlayEndPanel, 1);
    // The controller must exist before SendMatchGame: on an already open connection the
    // start-match message goes out at once, and the net client sends it only when a live
    // controller with an empty gameId is there.
    _inst = CreateGame<MatchGame>();
    _inst->paidCost = paid;
    auto ready = std::make_shared<UIReadyPanelData>();
    ready->lanId = 10024;
    ready->time = 8;
    UIManager::OpenPanel(UIEnums::UIReadyPanel, 1, ready);
    SendMatchGame();
    Track("MatchingStart_");
}

void MatchGame::SendMatchGame() {
    MatchGameNetClient::Inst()->StartMatch();
}

// Takes over the dealt game. The id, players and questions are stored before StartGame because the
// result table is sized from them; a game dealt after the player left finds no controller and is
// dropped.
void MatchGame::ServerGameStart(const std::string& gameId, const std::array<MatchGamePlayer, 2>& players,
                                const std::vector<PoemLineRecord>& poem_data) {
    MatchGame* game = Inst();
    if (!game) return;
    game->gameId = gameId;
    game->playersData = players;
    game->poem_data = poem_data;
    game->StartGame();
}

void MatchGame::StartGame() {
    Track("MatchGameStart_");
    // The setup runs once per controller; running it again would wipe the answers already
    // recorded.
    if (isGameBegin) return;
    isGameBegin = true;
    // The table is filled before the play panel opens, so both players already have a row of
    // unanswered slots when the screen appears.
    InitPoemResultDict();
    UIManager::OpenPanel(UIEnums::UIMatchPlayPanel, 1);
    eng::Engine::Get().StartRoutine(this, DelayCloseReady()).Release();
    UIManager::ClosePanel(UIEnums::UIMatchPlayEndPanel, 1);
    SetMusic(EnBGAudioVolumnType::Play);
}

void MatchGame::InitPoemResultDict() {
    poemResultDict.clear();
    // Each player gets one slot per question with result 0. UpdatePoemResult relies on this size
    // for its range check and never adds slots itself.
    for (const auto& player : playersData)
        poemResultDict[player.uid] = std::vector<PoemResult>(poem_data.size());
}

// Keeps the countdown panel up for one more second while the play panel is already open beneath
// the start of the game.
eng::Routine MatchGame::DelayCloseReady() {
    co_await eng::WaitSeconds{1};
    UIManager::ClosePanel(UIEnums::UIReadyPanel, 1);
}

void MatchGame::OnLocalPoemResult(bool isRight, float useSeconds) {
    // The index is copied first because levelIndex moves on before the answer is sent, and the
    // server must hear the question that was answered.
    int index = levelIndex;
    UpdatePoemResult(gameId, OwnUid(), index, isRight ? 1 : 2, useSeconds);
    int last = std::max(0, static_cast<int>(poem_data.size()) - 1);
    // The index stays on the last question instead of running past it: with 5 questions, answering
    // index 4 leaves it at 4. Only a server update can move it to 5.
    levelIndex = std::clamp(index + 1, 0, last);
    SendGameResult(index, isRight, useSeconds);
    VeyEventManager::Inst()->SendEvent(EventID::OnPoemResultDataChanged);
}

// The single place where answers enter the table, for the local player and for server updates
// alike. Answers before the start, from another game, for an unknown uid or for an index outside
// the table are dropped.
void MatchGame::UpdatePoemResult(const std::string& gameId, const std::string& uid, int poemIndex, int result,
                                 float useSeconds) {
    MatchGame* game = Inst();
    if (!game) return;
    if (!game->isGameBegin) {
        eng::Log::Error("游戏未开始!");
        return;
    }
    if (gameId != game->gameId) {
        eng::Log::Error("收到非本次游戏数据，忽略, currGameId: {0}, receivedGameId: {1}", game->gameId,
                        gameId);
        return;
    }
    auto it = game->poemResultDict.find(uid);
    if (it == game->poemResultDict.end() || poemIndex < 0 || poemIndex >= static_cast<int>(it->second.size()))
        return;
    PoemResult& slot = it->second[poemIndex];
    // The first answer wins. A server update repeats earlier questions with 0 seconds, so without
    // this check it would erase the time measured for the local player.
    if (slot.result != 0) return;
    slot.result = result;
    slot.useSeconds = useSeconds;
}

void MatchGame::SendGameResult(int poemIndex, bool isRight, float) {
    MatchGameNetClient::Inst()->DoOpt(poemIndex, isRight);
}

void MatchGame::OnServerUpdateGame(const GCUpdateGame& msg) {
    eng::Log::Info("Player1 Opt Bitmap: {0}, Player2 OptBitMap: {1}", msg.player1_opt_bitmap,
                   msg.player2_opt_bitmap);
    MatchGame* game = Inst();
    if (!game || msg.game_id.value_or("") != game->gameId) return;
    const std::string id = msg.game_id.value_or("");
    const std::string p1 = msg.player1_id.value_or(""), p2 = msg.player2_id.value_or("");
    // The server's counts are bounded by the questions dealt: a larger one cannot stall the frame.
    const size_t count = game->poem_data.size();
    const int next1 = Bounded(msg.player1_next_opt_index, count);
    const int next2 = Bounded(msg.player2_next_opt_index, count);
    // A clear bit can mean right or not answered yet, so only questions below the player's next
    // index are read. With next index 2 and bitmap 2, question 0 is stored as right, 1 as wrong,
    // and the later ones stay open.
    for (int i = 0; i < next1; ++i) UpdatePoemResult(id, p1, i, ResultOf(msg.player1_opt_bitmap, i), 0);
    for (int i = 0; i < next2; ++i) UpdatePoemResult(id, p2, i, ResultOf(msg.player2_opt_bitmap, i), 0);
    // When player 1 is not the local uid, player 2 is taken to be the local one.
    int serverIndex = p1 == OwnUid() ? next1 : next2;
    eng::Log::Error("Inst levelIndex: {0}, serverIndex: {1}", game->levelIndex, serverIndex);
    // The server can only push the local player forward. At local index 2 and server index 4 the
    // screen is told to jump to 4; an update that lags behind a fresh local answer changes
    // nothing.
    if (game->levelIndex < serverIndex) {
        game->levelIndex = serverIndex;
        VeyEventManager::Inst()->SendEvent(EventID::OnMatchPlayForceSync);
    }
    VeyEventManager::Inst()->SendEvent(EventID::OnPoemResultDataChanged);
}

// Turns the server's final message into two score records, updates the player's match statistics
// and passes the scores to OnGameEnd.
void MatchGame::OnServerGameEnd(const GCEndGame& msg) {
    eng::Log::Info("Game End, Player1 Opt Bitmap: {0}, Player2 OptBitMap: {1}", msg.player1_opt_bitmap,
                   msg.player2_opt_bitmap);
    MatchGame* game = Inst();
    if (!game || msg.game_id.value_or("") != game->gameId) return;
    size_t count = game->poem_data.size();
    auto r1 = ResultsOf(msg.player1_opt_bitmap, count);
    auto r2 = ResultsOf(msg.player2_opt_bitmap, count);
    eng::Log::Info("Player1结果： {0}", Verdicts(r1));
    eng::Log::Info("Player2结果： {0}", Verdicts(r2));
    MatchGamePlayerScore s1{msg.player1_id.value_or(""), msg.player1_name.value_or(""),
                            msg.player1_game_score,      msg.player1_new_elo_score,
                            msg.player1_new_level,       r1};
    MatchGamePlayerScore s2{msg.player2_id.value_or(""), msg.player2_name.value_or(""),
                            msg.player2_game_score,      msg.player2_new_elo_score,
                            msg.player2_new_level,       r2};
    bool firstIsOwn = s1.uid == OwnUid();
    // The local player is put first, since the statistics below and the readers of scoresData rely
    // on that order.
    std::array<MatchGamePlayerScore, 2> scores = firstIsOwn ? std::array{s1, s2} : std::array{s2, s1};
    MatchGameData& data = *GameModels::Inst()->gamesData->matchGameData;
    // The old level is kept before the statistics receive the new one, so that both are at hand
    // afterwards.
    game->beforeGameLevel = data.level;
    data.OnReceiveGameEnd(scores[0].level, scores[0].eloScore, static_cast<int>(count),
                          scores[0].GetCorrectCount());
    OnGameEnd(scores);
}

void MatchGame::OnGameEnd(const std::array<MatchGamePlayerScore, 2>& scores) {
    MatchGame* game = Inst();
    if (!game) return;
    eng::Log::Info("游戏结束");
    // The scores are stored before the end panel opens, so it can read them right away.
    game->scoresData = scores;
    UIManager::OpenPanel(UIEnums::UIMatchPlayEndPanel, 1);
    // From here on the net client ignores a closed or failed socket, so the server hanging up
    // after the game brings no refund dialog.
    game->IsGameEnd = true;
}

void MatchGame::ExitGame() {
    // The connection goes first, so no further server message reaches a controller that is being
    // taken down.
    MatchGameNetClient::Inst()->ExitMatchGame();
    UIManager::ClosePanel(UIEnums::UIReadyPanel, 1);
    UIManager::ClosePanel(UIEnums::UIMatchPlayPanel, 1);
    UIManager::ClosePanel(UIEnums::UIMatchPlayEndPanel, 1);
    if (MatchGame* live = Inst()) eng::GameObject::Destroy(&live->GetGameObject());
    SetMusic(EnBGAudioVolumnType::Normal);
}

const PoemLineRecord* MatchGame::GetCurrentLevelId() const {
    if (levelIndex < 0 || levelIndex >= static_cast<int>(poem_data.size())) return nullptr;
    // The pointer leads into poem_data and is valid only until that list is replaced or the
    // controller is destroyed.
    return &poem_data[levelIndex];
}

std::vector<int> MatchGame::GetResultArray(const std::string& uid) const {
    std::vector<int> out;
    auto it = poemResultDict.find(uid);
    // An unknown uid gives an empty list, which differs from a known player without answers, whose
    // list is all zeros.
    if (it == poemResultDict.end()) return out;
    for (const auto& r : it->second) out.push_back(r.result);
    return out;
}

bool MatchGame::IsWaitingOtherPlayer() const {
    std::string own = OwnUid();
    for (const auto& [uid, results] : poemResultDict) {
        if (uid == own) continue;
        // One open slot of the other player is enough. Before the table is filled there is nobody
        // to wait for and the answer is false.
        for (const auto& r : results)
            if (r.result == 0) return true;
    }
    return false;
}

void MatchGame::CancelMatch() {
    UIManager::ClosePanel(UIEnums::UIReadyPanel, 1);
    if (auto* live = Inst()) eng::GameObject::Destroy(&live->GetGameObject());
}
