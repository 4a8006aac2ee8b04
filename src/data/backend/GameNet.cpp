/*
 * Builds the address of each back-end and rank request and hands it, with any record to send, to
 * the GET and PUT templates in the header, which do the exchange. The base address is settled
 * once, when the client is created, while the uid and the language are looked up again at each
 * call that needs them. An address override therefore has to be set before creation, but a new uid
 * or language source affects the very next request. These settings are shared by the whole
 * process.
 */
#include "data/backend/GameNet.h"

#include <cstdlib>
#include <mutex>

#include "data/backend/ServerUrls.h"
#include "engine/core/Resources.h"
#include "engine/platform/Device.h"
#include "framework/core/AppConfig.h"
#include "framework/core/BuildSettings.h"

namespace {

// Guards the address override and the two sources below; it is held just long enough to copy or
// replace them.
std::mutex gSourcesMutex;
std::optional<std::string> gAddressOverride;
std::function<std::string()> gUidSource;
std::function<std::string()> gLangSource;
std::function<void()> gAnsweredHook;

std::string TrimSlash(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

/// The local-play resource's address; nothing when it is absent or unusable (the latter logged).
std::optional<std::string> LocalAddress() {
    auto text = eng::Resources::LoadText(GameNet::kLocalResource);
    if (!text) return std::nullopt;
    try {
        auto json = netjson::Parse(*text);
        if (json.is_object()) {
            auto it = json.find("baseAwsGateway");
            if (it != json.end() && it->is_string() && !it->get<std::string>().empty())
                return TrimSlash(it->get<std::string>());
        }
        // Reached when the JSON is not an object, or when the key is missing, not text or empty;
        // the search then goes on to the build's setting.
        eng::Log::Error("Text resource \"{0}\" has no text \"baseAwsGateway\"", GameNet::kLocalResource);
    } catch (const std::exception& e) {
        eng::Log::Error("Text resource \"{0}\" is unreadable: {1}", GameNet::kLocalResource,
                        std::string(e.what()));
    }
    return std::nullopt;
}

/// Override, then the environment, then the local-play resource, then the build's own setting.
std::string ResolveBaseAddress() {
    {
        // The inner block releases the lock before the environment and the resource are read.
        std::lock_guard lock(gSourcesMutex);
        if (gAddressOverride) return TrimSlash(*gAddressOverride);
    }
    // A variable that is set but empty counts as absent.
    if (const char* env = std::getenv(GameNet::kAddressEnv); env && *env) return TrimSlash(env);
    if (auto local = LocalAddress()) return *local;
    std::string built = TrimSlash(BuildSettings::Inst().BackendBaseUrl);
    // Creation still succeeds with an empty base, which leaves bare routes such as "/user" as
    // addresses.
    if (built.empty()) eng::Log::Error("No back-end address: every back-end request will fail");
    return built;
}

}  // namespace

void GameNet::InitOnCreate() {
    eng::HttpClient::SetDefaultKeepAlive(false);
    baseAwsGateway_ = ResolveBaseAddress();
}

void GameNet::SetBaseAddressOverride(std::optional<std::string> address) {
    std::lock_guard lock(gSourcesMutex);
    gAddressOverride = std::move(address);
}

void GameNet::SetUidSource(std::function<std::string()> source) {
    std::lock_guard lock(gSourcesMutex);
    gUidSource = std::move(source);
}

void GameNet::SetLangSource(std::function<std::string()> source) {
    std::lock_guard lock(gSourcesMutex);
    gLangSource = std::move(source);
}

// The source is copied under the lock and called after its release, so a source that itself calls
// SetUidSource does not deadlock on the non-recursive mutex.
std::string GameNet::Uid() {
    std::function<std::string()> source;
    {
        std::lock_guard lock(gSourcesMutex);
        source = gUidSource;
    }
    return source ? source() : eng::Device::UniqueIdentifier();
}

std::string GameNet::Lang() {
    std::function<std::string()> source;
    {
        std::lock_guard lock(gSourcesMutex);
        source = gLangSource;
    }
    if (source) return source();
    const AppConfig* config = AppConfig::Inst();
    // Without a source or a configuration the code is empty, and the route simply ends in its
    // slash.
    return config ? config->Lang : std::string();
}

std::string GameNet::Address(const std::string& base, const char* route, const std::string& value) {
    std::string address = base + route;
    if (auto at = address.find("{0}"); at != std::string::npos) address.replace(at, 3, value);
    return address;
}

eng::Task<std::optional<NetServerInfo>> GameNet::GetServerInfo(std::optional<double> timeoutSeconds) {
    // The address is complete before the coroutine starts, and the static template takes it by
    // value, so the running task does not depend on this object.
    return InternalGetReq<NetServerInfo>(Address(baseAwsGateway_, routeServerInfo, Lang()), timeoutSeconds);
}

eng::Task<std::optional<NetUserInfo>> GameNet::GetUserInfo() {
    return InternalGetReq<NetUserInfo>(Address(baseAwsGateway_, routeGetUserInfo, Uid()));
}

eng::Task<std::optional<NetPutUserResult>> GameNet::PutUserInfo(NetUserInfo userInfo) {
    // No uid goes into a PUT route; the player is identified by what the caller put in the record.
    return InternalPutUserReq(baseAwsGateway_ + routePutUserInfo, std::move(userInfo));
}

eng::Task<std::optional<NetPutResult>> GameNet::PutLevelInfo(NetLevelInfo levelInfo) {
    return InternalPutReq(baseAwsGateway_ + routePutLevelInfo, std::move(levelInfo));
}

eng::Task<std::optional<NetMatchPlayInfo>> GameNet::GetMatchPlayInfo() {
    return InternalGetReq<NetMatchPlayInfo>(Address(baseAwsGateway_, routeGetMatchPlayInfo, Uid()));
}

eng::Task<std::optional<NetPutResult>> GameNet::PutMatchPlayInfo(NetMatchPlayInfo matchPlayInfo) {
    return InternalPutReq(baseAwsGateway_ + routePutMatchPlayInfo, std::move(matchPlayInfo));
}

eng::Task<std::optional<NetRankPlayInfo>> GameNet::GetRankPlayInfo() {
    return InternalGetReq<NetRankPlayInfo>(Address(baseAwsGateway_, routeGetRankPlayInfo, Uid()));
}

eng::Task<std::optional<NetPutResult>> GameNet::PutRankPlayInfo(NetRankPlayInfo rankPlayInfo) {
    return InternalPutReq(baseAwsGateway_ + routePutRankPlayInfo, std::move(rankPlayInfo));
}

eng::Task<std::optional<NetRestoreInfo>> GameNet::GetRestoreInfo() {
    return InternalGetReq<NetRestoreInfo>(Address(baseAwsGateway_, routeRestoreData, Uid()));
}

eng::Task<std::optional<NetItemsInfo>> GameNet::GetItemsInfo() {
    return InternalGetReq<NetItemsInfo>(Address(baseAwsGateway_, routeGetItemsInfo, Uid()));
}

eng::Task<std::optional<NetPutResult>> GameNet::PutItemsInfo(NetItemsInfo itemsInfo) {
    return InternalPutReq(baseAwsGateway_ + routePUtItemsInfo, std::move(itemsInfo));
}

eng::Task<std::optional<NetRankPlayEndResInfo>> GameNet::PostRankPlayEndInfo(NetRankPlayEndReqInfo reqInfo) {
    // The rank service has its own base, so the address resolved at creation plays no part here.
    return InternalPostReq<NetRankPlayEndResInfo>(Address(ServerUrls::Rank, routePostReqRankPlayEnd, Lang()),
                                                  std::move(reqInfo));
}

eng::Task<std::optional<NetRankListResInfo>> GameNet::PostReqRankList(NetRankListReqInfo reqInfo) {
    return InternalPostReq<NetRankListResInfo>(Address(ServerUrls::Rank, routePostReqRankList, Lang()),
                                               std::move(reqInfo));
}

void GameNet::SetAnsweredHook(std::function<void()> hook) {
    gAnsweredHook = std::move(hook);
}

// Called by both request templates once the reply has parsed and before they return it, so the
// hook runs before the awaiting caller sees the record.
void GameNet::Answered() {
    if (gAnsweredHook) gAnsweredHook();
}
