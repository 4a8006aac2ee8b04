#pragma once
#include <functional>
#include <optional>
#include <string>

#include "data/backend/NetItemsInfo.h"
#include "data/backend/NetJson.h"
#include "data/backend/NetLevelInfo.h"
#include "data/backend/NetMatchPlayInfo.h"
#include "data/backend/NetPutResult.h"
#include "data/backend/NetPutUserResult.h"
#include "data/backend/NetRankListReqInfo.h"
#include "data/backend/NetRankListResInfo.h"
#include "data/backend/NetRankPlayEndReqInfo.h"
#include "data/backend/NetRankPlayEndResInfo.h"
#include "data/backend/NetRankPlayInfo.h"
#include "data/backend/NetRestoreInfo.h"
#include "data/backend/NetServerInfo.h"
#include "data/backend/NetUserInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"
#include "framework/core/VeySingleton.h"

/// The game's client of the REST back end and the rank service. Every operation yields the reply
/// record, or nothing when the exchange failed in any way (logged, never thrown, never retried).
class GameNet : public VeySingleton<GameNet> {
public:
    // Routes; "{0}" takes the value as it stands (no escaping).
    static constexpr const char* routeServerInfo = "/serverinfo/lumaverse/{0}";
    static constexpr const char* routeGetUserInfo = "/user/{0}";
    static constexpr const char* routePutUserInfo = "/user";
    static constexpr const char* routePutLevelInfo = "/levelinfo";
    static constexpr const char* routeGetMatchPlayInfo = "/matchplayinfo/{0}";
    static constexpr const char* routePutMatchPlayInfo = "/matchplayinfo";
    static constexpr const char* routeGetRankPlayInfo = "/rankplayinfo/{0}";
    static constexpr const char* routePutRankPlayInfo = "/rankplayinfo";
    static constexpr const char* routeRestoreData = "/restoredata/{0}";
    static constexpr const char* routeGetItemsInfo = "/items/{0}";
    static constexpr const char* routePUtItemsInfo = "/items";
    static constexpr const char* routePostReqRankPlayEnd = "/rankplayend/{0}";
    static constexpr const char* routePostReqRankList = "/ranklist/{0}";

    /// Text resource of local play that points the game at the stand-in (key "baseAwsGateway"); without it
    /// the build's own back-end address (BuildSettings.BackendBaseUrl) is used.
    static constexpr const char* kLocalResource = "LocalBackend";
    /// Environment variable that overrides both (local runs).
    static constexpr const char* kAddressEnv = "POEM_BACKEND_URL";

    /// The back end's base address without a trailing slash, fixed when the client is created.
    const std::string& baseAwsGateway() const { return baseAwsGateway_; }

    /// GET the server information for the build's language; a time-out given (seconds) bounds the
    /// connection and the whole exchange instead of the client's own limits.
    eng::Task<std::optional<NetServerInfo>> GetServerInfo(
        std::optional<double> timeoutSeconds = std::nullopt);
    /// GET the player's account (a record without id or name for a device the back end does not know).
    eng::Task<std::optional<NetUserInfo>> GetUserInfo();
    /// PUT the account (registration); the reply carries the player's starting items.
    eng::Task<std::optional<NetPutUserResult>> PutUserInfo(NetUserInfo userInfo);
    /// PUT a solo level's time.
    eng::Task<std::optional<NetPutResult>> PutLevelInfo(NetLevelInfo levelInfo);
    /// GET the player's match statistics.
    eng::Task<std::optional<NetMatchPlayInfo>> GetMatchPlayInfo();
    /// PUT the player's match statistics.
    eng::Task<std::optional<NetPutResult>> PutMatchPlayInfo(NetMatchPlayInfo matchPlayInfo);
    /// GET the player's rank total.
    eng::Task<std::optional<NetRankPlayInfo>> GetRankPlayInfo();
    /// PUT the player's rank total.
    eng::Task<std::optional<NetPutResult>> PutRankPlayInfo(NetRankPlayInfo rankPlayInfo);
    /// GET everything the back end keeps of the player (match, rank and item records).
    eng::Task<std::optional<NetRestoreInfo>> GetRestoreInfo();
    /// GET the player's item amounts.
    eng::Task<std::optional<NetItemsInfo>> GetItemsInfo();
    /// PUT the player's item amounts.
    eng::Task<std::optional<NetPutResult>> PutItemsInfo(NetItemsInfo itemsInfo);
    /// Sends the rank result to the rank service (a PUT, like every request with a body).
    eng::Task<std::optional<NetRankPlayEndResInfo>> PostRankPlayEndInfo(NetRankPlayEndReqInfo reqInfo);
    /// Asks the rank service for a leaderboard (a PUT).
    eng::Task<std::optional<NetRankListResInfo>> PostReqRankList(NetRankListReqInfo reqInfo);

    /// GET the address and map the reply onto T (within the time-out when one is given).
    template <class T>
    static eng::Task<std::optional<T>> InternalGetReq(std::string url,
                                                      std::optional<double> timeoutSeconds = std::nullopt);
    /// PUT the record as JSON; the reply is a NetPutResult.
    template <class U>
    static eng::Task<std::optional<NetPutResult>> InternalPutReq(std::string url, U info) {
        return InternalPostReq<NetPutResult>(std::move(url), std::move(info));
    }
    /// PUT the record as JSON; the reply is a NetPutUserResult.
    template <class U>
    static eng::Task<std::optional<NetPutUserResult>> InternalPutUserReq(std::string url, U info) {
        return InternalPostReq<NetPutUserResult>(std::move(url), std::move(info));
    }
    /// PUT the record as JSON and map the reply onto R.
    template <class R, class U>
    static eng::Task<std::optional<R>> InternalPostReq(std::string url, U info);

    /// Base address used by clients created from now on instead of the resource and the environment
    /// (tests and tools); nothing clears it.
    static void SetBaseAddressOverride(std::optional<std::string> address);
    /// Replaces where the player's uid comes from (default: the device identifier); nullptr restores it.
    static void SetUidSource(std::function<std::string()> source);
    /// Replaces where the language code comes from (default: AppConfig.Lang); nullptr restores it.
    static void SetLangSource(std::function<std::string()> source);
    /// Runs after every exchange that yielded its reply record (the services answer again); one hook,
    /// nullptr removes it.
    static void SetAnsweredHook(std::function<void()> hook);
    /// The player's uid as the routes and records name it.
    static std::string Uid();
    /// The build's language code as the routes name it.
    static std::string Lang();

protected:
    /// Switches keep-alive off for the whole process and fixes the back end's address.
    void InitOnCreate() override;

private:
    template <class R>
    static std::optional<R> ReadReply(const eng::HttpResponse& response);
    /// Runs the answered hook.
    static void Answered();
    static std::string Address(const std::string& base, const char* route, const std::string& value);

    std::string baseAwsGateway_;
};

template <class R>
std::optional<R> GameNet::ReadReply(const eng::HttpResponse& response) {
    if (!response.ok) {
        eng::Log::Info("Internal PutRequest Failed!: {0}", response.error);
        return std::nullopt;
    }
    try {
        return netjson::FromText<R>(response.body);
    } catch (const std::exception& e) {
        eng::Log::Info("Internal PutRequest Failed!: {0}", std::string(e.what()));
        return std::nullopt;
    }
}

template <class T>
eng::Task<std::optional<T>> GameNet::InternalGetReq(std::string url, std::optional<double> timeoutSeconds) {
    eng::Log::Info("URL: {0}", url);
    eng::HttpRequest request;
    request.url = url;
    request.connectTimeoutSeconds = timeoutSeconds;
    request.timeoutSeconds = timeoutSeconds;
    eng::HttpResponse response = co_await eng::HttpClient::Shared().Send(std::move(request));
    std::optional<T> reply = ReadReply<T>(response);
    if (reply) Answered();
    co_return reply;
}

template <class R, class U>
eng::Task<std::optional<R>> GameNet::InternalPostReq(std::string url, U info) {
    eng::Log::Info("URL: {0}", url);
    std::string body;
    bool written = false;
    try {
        body = netjson::ToText(info);
        written = true;
    } catch (const std::exception& e) {
        eng::Log::Info("Internal PutRequest Failed!: {0}", std::string(e.what()));
    }
    if (!written) co_return std::nullopt;
    eng::HttpResponse response =
        co_await eng::HttpClient::Shared().Put(url, std::move(body), "Content-Type", "application/json");
    std::optional<R> reply = ReadReply<R>(response);
    if (reply) Answered();
    co_return reply;
}
