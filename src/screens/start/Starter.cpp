/*
 * Brings the game up as a chain of steps, each starting the next: engine, tables, server
 * information, player data, consent gate, main screen. The network steps are coroutines that try
 * up to kTries times and then open a dialog whose button starts the same step again, so the chain
 * halts there instead of going on without an answer. Each coroutine holds a Ref to the Starter and
 * tests it after a wait, since the object can be gone by then. The update check is prepared early
 * in ActionForShowVersionUpdate and run only after the main screen has opened. A separate
 * developer tool at the end writes sample choice lists to a CSV file.
 */
#include "screens/start/Starter.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "data/backend/GameNet.h"
#include "data/config/GameConfigTables.h"
#include "data/config/PoemConfigTable.h"
#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "data/model/PoemWrapper.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/platform/ExternalApps.h"
#include "framework/core/EventID.h"
#include "framework/core/VeyEngineDriver.h"
#include "framework/core/VeyEventManager.h"
#include "framework/ui/UIEnums.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIMessagePanelData.h"
#include "game/BaseGame.h"
#include "game/HeadIconConfig.h"
#include "screens/start/UIPrivacyPanel.h"

void Starter::InitOnCreate() {
    if (!runOnCreate) return;
    eng::Ref<Starter> self(this);
    // The rest of the start hangs on this callback, so nothing below runs before the engine
    // reports that it is ready.
    VeyEngineDriver::Inst()->InitEngine([self] {
        if (!self) return;
        self->FPSSwitch();
        self->StartLogic();
    });
}

void Starter::FPSSwitch() {
    eng::GameObject* fps = fpsObj.Get();
    if (!fps) return;
    const AppConfig* config = AppConfig::Inst();
    // Without a configuration the overlay is hidden, as in a build outside the development
    // channel.
    fps->SetActive(config && config->IsDevelopmentChannel());
}

void Starter::StartLogic() {
    RunStart().Observe();
}

eng::Task<void> Starter::RunStart() {
    eng::Ref<Starter> self(this);
    UIManager::OpenPanel(UIEnums::UILoadingPanel, 1);
    bool loaded = true;
    try {
        co_await GameConfigTables::InitTables();
    } catch (const std::exception&) {
        loaded = false;  // the table's own failure line is in the log; the loading cover stays
    }
    // Covers two ways to stop: the tables failed to load, or the Starter went away during the
    // wait. Later steps read texts and configuration from those tables.
    if (!loaded || !self) co_return;
    eng::Log::Info("数据表加载完成");
    // The loading cover's static texts were set before the text table was there: show them now.
    VeyEventManager::Inst()->SendEvent(EventID::OnLanguageSettingChanged);
    // Neither task is awaited, so the head icons load alongside the server request and do not hold
    // up the start.
    self->Setp_VersionInfo().Observe();
    HeadIconConfig::LoadTextures().Observe();
}

eng::Task<void> Starter::Setp_VersionInfo() {
    eng::Ref<Starter> self(this);
    eng::Log::Info("进入服务器状态和版本检查流程");
    for (int tries = 0; tries < kTries;) {
        eng::Log::Info("拉取版本信息，尝试 {0}", tries);
        std::optional<NetServerInfo> reply =
            co_await GameNet::Inst()->GetServerInfo(self->serverInfoTimeoutSeconds);
        // Counted after the wait, so the log numbers the tries 0, 1 and 2. A missing reply leads
        // straight to the next try, with no pause between them.
        ++tries;
        if (!self) co_return;
        if (reply) {
            eng::Log::Info("版本信息拉取成功，处理版本信息");
            // Comes before the player data, because that step can run on to the main screen, where
            // the prepared update check is looked for.
            self->HandleServerStatus(*reply);
            self->Step_InitPlayerData();
            co_return;
        }
    }
    eng::Log::Info("版本信息3次拉取失败，弹出网络有问题的框");
    // Pressing the button starts a new run of this step with its own three tries.
    ShowNetworkFailure([self] {
        if (self) self->Setp_VersionInfo().Observe();
    });
}

bool Starter::HandleServerStatus(const NetServerInfo& serverInfo) {
    // The addresses are kept before the version is looked at, so a build number that cannot be
    // parsed does not cost the game its servers.
    BaseGame::RankServerUrl = serverInfo.rank_server;
    BaseGame::MatchServerUrl = serverInfo.match_server;
    const AppConfig* config = AppConfig::Inst();
    std::optional<AppVersion> build = config ? config->Version() : std::nullopt;
    if (!build) {
        // Without the build's own numbers there is nothing to compare: the game goes on without the offer.
        eng::Log::Warning("版本号无法解析，不检查更新: {0}", config ? config->VERSION : std::string());
        return true;
    }
    eng::Ref<Starter> self(this);
    // The server information and build numbers are captured by value: the reply belongs to the
    // coroutine that called this and is gone when the check runs.
    ActionForShowVersionUpdate = [self, serverInfo, build = *build] {
        if (self) self->CheckVersionUpdate(serverInfo, build);
    };
    return true;
}

bool Starter::NeedsUpdate(AppVersion build, AppVersion server) {
    return !(build.major >= server.major && build.minor >= server.minor);
}

void Starter::CheckVersionUpdate(const NetServerInfo& serverInfo, AppVersion build) {
    std::string version;
    // Each store has its own version number, so the one for the running platform is compared;
    // elsewhere no offer is made.
    switch (eng::Platform::Current()) {
        case eng::RuntimePlatform::Android:
            version = serverInfo.android_version;
            break;
        case eng::RuntimePlatform::IPhonePlayer:
            version = serverInfo.ios_version;
            break;
        default:
            return;
    }
    std::optional<AppVersion> server = AppConfig::ParseVersion(version);
    if (!server) {
        eng::Log::Warning("服务器版本号无法解析，不检查更新: {0}", version);
        return;
    }
    if (!NeedsUpdate(build, *server)) return;
    const AppConfig* config = AppConfig::Inst();
    // The offer's confirm button opens this address, so without one there is no dialog.
    if (!config || config->MarketUrl.empty()) return;
    ShowVersionUpdateMsg(version);
}

void Starter::ShowVersionUpdateMsg(const std::string& version) {
    auto data = std::make_shared<UIMessagePanelData>();
    data->msg = Utils::FormatLanguage(10041, version);
    data->confirmText = Utils::GetLanguage(10042);
    data->cancelText = Utils::GetLanguage(10043);
    // The configuration is fetched again at the press, so the callback holds no pointer to it
    // while the dialog is open.
    data->confirmCallback = [] {
        if (const AppConfig* config = AppConfig::Inst()) eng::ExternalApps::OpenUrl(config->MarketUrl);
    };
    UIManager::OpenPanel(UIEnums::UIMessagePanel, 1, data);
}

void Starter::ShowNetworkFailure(std::function<void()> retry) {
    auto data = std::make_shared<UIMessagePanelData>();
    data->msg = Utils::GetLanguage(10039);
    data->confirmText = Utils::GetLanguage(10040);
    data->confirmCallback = std::move(retry);
    UIManager::OpenPanel(UIEnums::UIMessagePanel, 1, data);
}

void Starter::Step_InitPlayerData() {
    eng::Log::Info("进入初始化用户数据流程");
    GameModels* models = GameModels::Inst();
    NetUserInfo userInfo;
    // The stored user decides the path: when it loads, all other records are read from the device
    // too and no request is made for them; when it does not, the back end is asked who this device
    // belongs to.
    if (!userInfo.LoadFromLocal()) {
        eng::Log::Info("用户数据从本地拉取失败，现在尝试从服务器获取");
        Step_InitDataFromServer().Observe();
        return;
    }
    eng::Log::Info("用户数据从本地读取成功，继续读取本地其他数据");
    models->playerData->UpdatePlayerData(userInfo.name);
    eng::Log::Info("从本地加载道具数据");
    models->itemsData->LoadFromLocal();
    eng::Log::Info("从本地加载福利商店数据");
    models->fortuneStoreData->LoadFromLocal();
    eng::Log::Info("从本地加载冲榜数据");
    models->gamesData->rankGameData->LoadFromLocal();
    eng::Log::Info("从本地加载匹配玩法数据");
    models->gamesData->matchGameData->LoadFromLocal();
    eng::Log::Info("从本地加载关卡数据");
    models->gamesData->soloGameData->LoadFromLocal();
    eng::Log::Info("加载上次游戏时间");
    models->powerRegainData->LoadFromLocal();
    // Needs the regain data loaded on the line above, and comes before EnterGame so that the main
    // screen opens with the result.
    models->powerRegainData->TryRegainPower();
    EnterGame();
}

eng::Task<void> Starter::Step_InitDataFromServer() {
    eng::Ref<Starter> self(this);
    eng::Log::Info("进入从服务器获取用户数据流程");
    for (int tries = 0; tries < kTries;) {
        eng::Log::Info("从服务器获取用户数据，第 {0} 次尝试", tries);
        std::optional<NetUserInfo> reply = co_await GameNet::Inst()->GetUserInfo();
        ++tries;
        if (!self) co_return;
        // No reply and a reply that is not OK are different things: the first is a failed request
        // and is tried again, the second is an answer and ends the loop.
        if (!reply) continue;
        eng::Log::Info("成功从服务器获取到用户数据");
        if (reply->IsOk()) {
            GameModels::Inst()->playerData->UpdatePlayerData(reply->name);
            reply->SaveToLocal();
            eng::Log::Info("从服务器获取到用户数据OK，需要进行数据恢复!");
            self->Step_RestoreDataFromServer().Observe();
        } else {
            eng::Log::Info("没有从服务器获取到当前设备的玩家数据，这是个新玩家");
            // The chain stops here for a new player: this step does not call EnterGame itself.
            UIManager::OpenPanel(UIEnums::UINewPlayerPanel, 1);
        }
        co_return;
    }
    eng::Log::Info("从服务器获取用户数据失败，可能是网络有问题，弹窗！");
    ShowNetworkFailure([self] {
        if (self) self->Step_InitDataFromServer().Observe();
    });
}

eng::Task<void> Starter::Step_RestoreDataFromServer() {
    eng::Ref<Starter> self(this);
    eng::Log::Info("进入从服务器回复数据流程");
    for (int tries = 0; tries < kTries;) {
        eng::Log::Info("从服务器恢复数据，第 {0} 次尝试", tries);
        std::optional<NetRestoreInfo> reply = co_await GameNet::Inst()->GetRestoreInfo();
        ++tries;
        if (!self) co_return;
        if (!reply) continue;
        eng::Log::Info("从服务器恢复数据成功，设置数据，存本地，进入游戏！");
        GameModels* models = GameModels::Inst();
        models->gamesData->matchGameData->RestoreFromServer(reply->match_play_info);
        models->gamesData->rankGameData->RestoreFromServer(reply->rank_play_info);
        models->itemsData->RestoreFromServer(reply->items_info);
        // Reached only after the match, rank and item records have been set, so the main screen
        // opens on the restored values.
        self->EnterGame();
        co_return;
    }
    eng::Log::Info("从服务器恢复数据网络请求失败，可能是网络问题，弹窗!");
    ShowNetworkFailure([self] {
        if (self) self->Step_RestoreDataFromServer().Observe();
    });
}

void Starter::EnterGame() {
    eng::Log::Info("正式进入游戏");
    const AppConfig* config = AppConfig::Inst();
    // Both must hold: the build asks for consent and the privacy panel still needs to show. The
    // main screen is then not opened from here.
    if (config && config->Privacy && UIPrivacyPanel::NeedShowPrivacy()) {
        UIManager::OpenPanel(UIEnums::UIPrivacyPanel, 0);
        return;
    }
    EnterGameAfterPrivacy(false);
}

void Starter::EnterGameAfterPrivacy(bool fromPrivacy) {
    UIManager::OpenPanel(UIEnums::UIMainPanel, 1);
    VeyEventManager::Inst()->SendEvent(EventID::OnSystemInited);
    // After the consent screen the check is skipped and stays stored. It is also empty when the
    // build's version could not be parsed.
    if (!fromPrivacy && ActionForShowVersionUpdate) {
        // Run at most once per start.
        auto check = std::move(ActionForShowVersionUpdate);
        // A moved-from std::function has no specified content, so it is emptied explicitly; doing
        // so before the call means the check can't be started a second time from within itself.
        ActionForShowVersionUpdate = nullptr;
        check();
    }
}

void Starter::DoTest() {
    eng::Engine::Get().StartRoutine(this, GeneratePoemSignCSV()).Release();
}

std::filesystem::path Starter::PoemSignCsvPath() {
    // A variable that is set but empty counts as not set.
    if (const char* path = std::getenv(kPoemSignFileEnv); path && *path) return path;
    return eng::DataDirectory::Get() / "PoemSign.csv";
}

eng::Routine Starter::GeneratePoemSignCSV() {
    std::vector<std::string> lines;
    PoemData* poemData = GameModels::Inst()->poemData.get();
    for (const auto& poem : PoemConfigTable::Inst()->GetAllPoem()) {
        PoemWrapper wrapper(poem);
        std::vector<int> lengths = wrapper.GetSingleLineLengthArray();
        for (size_t index = 0; index < lengths.size(); ++index) {
            // Lines shorter than two are left out, but index still counts them, so the other lines
            // keep the number of their place in the poem.
            if (lengths[index] < 2) continue;
            // Joins poem and line into one number: poem 12, line index 3 gives 12003. It stays
            // unique as long as a poem has fewer than 1000 lines.
            int sign = poem->id * 1000 + static_cast<int>(index);
            for (int round = 0; round < 10; ++round) {
                // Drawn anew in each round, so the ten rows of a line can differ.
                std::vector<int> signs =
                    poemData->GetRandomSelectionSignList(poem->id, static_cast<int>(index), lengths[index]);
                // A list shorter than four leaves its missing places empty.
                std::string line = eng::Log::Format("{0},{1},{2}", poem->id, poem->id, sign);
                // Each row has seven columns whatever the list holds: for sign 12003 and the
                // choices 5 and 9 it reads "12,12,12003,5,9,,".
                for (size_t i = 0; i < 4; ++i)
                    line += "," + (i < signs.size() ? std::to_string(signs[i]) : "");
                lines.push_back(std::move(line));
            }
        }
        eng::Log::Info("Poem: {0}", poem->id);
        // One poem per frame keeps the game responding while the whole table is worked through.
        co_await eng::WaitFrames{1};
    }
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    std::filesystem::path path = PoemSignCsvPath();
    std::string error;
    // The file is written once, after the last poem, so a run that is stopped early writes
    // nothing.
    if (!eng::AtomicFile::Write(path, text, error))
        eng::Log::Error("Poem sign file {0} cannot be written: {1}", path.string(), error);
}
