#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "data/backend/NetServerInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "framework/core/AppConfig.h"
#include "framework/core/VeySingleton.h"

/// Carries the game from its first frame to the main screen: framework, loading cover, tables, server
/// information, the player's data (from the device, or restored from the back end, or a new player),
/// the consent gate, the main screen, then the update offer. Placed in the first scene.
class Starter : public VeySingleton<Starter> {
public:
    /// Tries of each network step before the retry dialog.
    static constexpr int kTries = 3;
    /// Seconds one try of the server information may take, connection included: a back end that
    /// accepts and never answers gets the retry dialog after three short waits, not three of the HTTP
    /// client's whole-exchange limits.
    static constexpr double kServerInfoTimeoutSeconds = 4;
    /// Developer setting naming the file the poem-sign generator writes (else the data folder's).
    static constexpr const char* kPoemSignFileEnv = "POEM_SIGN_CSV";

    /// The frame-rate overlay, shown in development builds only (may be absent).
    eng::Ref<eng::GameObject> fpsObj;
    /// The update check, prepared when the server information arrives; run once the main screen is open.
    std::function<void()> ActionForShowVersionUpdate;
    /// The wait of one server-information try (seconds).
    double serverInfoTimeoutSeconds = kServerInfoTimeoutSeconds;

    /// Whether a scene's Starter brings the game up when it is created (tests that only want the scene
    /// switch it off).
    static inline bool runOnCreate = true;

    /// Shows the frame-rate overlay exactly in development builds.
    void FPSSwitch();
    /// Loading cover, tables, then the server information.
    void StartLogic();
    /// Fetches the server information: three tries, then the retry dialog.
    eng::Task<void> Setp_VersionInfo();
    /// Loads the player's data from the device, or asks the back end for the user.
    void Step_InitPlayerData();
    /// Fetches this device's user from the back end: three tries, then the retry dialog.
    eng::Task<void> Step_InitDataFromServer();
    /// Restores the player's records from the back end: three tries, then the retry dialog.
    eng::Task<void> Step_RestoreDataFromServer();
    /// Keeps the two server addresses and prepares the update check; always true.
    bool HandleServerStatus(const NetServerInfo& serverInfo);
    /// The consent gate before the main screen.
    void EnterGame();
    /// Opens the main screen and announces that the system is ready; the update check only when the
    /// consent screen was not just accepted.
    void EnterGameAfterPrivacy(bool fromPrivacy);
    /// The update offer for a version text.
    void ShowVersionUpdateMsg(const std::string& version);

    /// Whether a server version calls for an update of the build: major and minor compared on their own.
    static bool NeedsUpdate(AppVersion build, AppVersion server);

    /// Developer tool: starts the poem-sign generator.
    void DoTest();
    /// Developer tool: for every poem line, ten drawn choice lists, written as CSV lines to PoemSignCsvPath.
    eng::Routine GeneratePoemSignCSV();
    /// Where the generator writes: the developer setting POEM_SIGN_CSV, else PoemSign.csv in the data folder.
    static std::filesystem::path PoemSignCsvPath();

protected:
    void InitOnCreate() override;

private:
    eng::Task<void> RunStart();
    /// The retry dialog of a failed network step; its one button runs retry.
    void ShowNetworkFailure(std::function<void()> retry);
    /// The update check for the captured server information and build numbers.
    void CheckVersionUpdate(const NetServerInfo& serverInfo, AppVersion build);
};
