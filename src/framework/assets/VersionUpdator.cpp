/*
 * Fetches release information in a coroutine that starts when the singleton is created. Checking
 * tries the mirrors in order through CheckVersion, and the first usable answer goes to
 * OnVersionInfoLoaded, which stores it, sends the event and, on iPhone, compares it with the
 * configured build. The object may be destroyed while a request is pending, so members may be
 * touched after an await only once the self reference has been tested.
 */
#include "framework/assets/VersionUpdator.h"

#include <exception>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Ref.h"
#include "engine/net/HttpClient.h"
#include "framework/core/AppConfig.h"
#include "framework/core/BuildSettings.h"
#include "framework/core/EventID.h"
#include "framework/core/VeyEventManager.h"

namespace {

/// The first three dot-separated parts; missing parts read as "0".
std::array<std::string, 3> FirstThreeParts(const std::string& version) {
    std::array<std::string, 3> parts{"0", "0", "0"};
    size_t start = 0;
    for (int i = 0; i < 3 && start <= version.size(); ++i) {
        // "1.2" gives "1" and "2" and then stops, leaving the third part "0"; "1..3" keeps "0" for
        // the empty middle part.
        size_t dot = version.find('.', start);
        std::string part = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!part.empty()) parts[i] = part;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

/// The version text without its dots as a decimal number; nothing when other characters remain.
std::optional<long long> DigitsOf(const std::string& version) {
    std::string digits;
    for (char c : version)
        if (c != '.') digits += c;
    // Eighteen digits always fit in a long long; a longer run could make stoll throw out of range.
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoll(digits);
}

}  // namespace

void VersionUpdator::InitOnCreate() {
    const auto& urls = BuildSettings::Inst().VersionInfoUrls;
    // Copies only as many addresses as both sides have; slots beyond the configured list keep
    // their value.
    for (size_t i = 0; i < VERSION_INFO_URL.size() && i < urls.size(); ++i) VERSION_INFO_URL[i] = urls[i];
    checking_ = Checking();
}

eng::Task<void> VersionUpdator::Checking() {
    eng::Ref<VersionUpdator> self(this);
    // The loop walks a local copy, so it does not depend on the member array while a request is
    // pending.
    auto urls = VERSION_INFO_URL;
    for (int pass = 1; pass <= kPasses; ++pass) {
        for (const auto& url : urls) {
            auto result = co_await CheckVersion(url);
            if (!self) co_return;  // the manager went away while the request ran
            if (result) {
                OnVersionInfoLoaded(std::move(*result));
                co_return;
            }
        }
    }
}

eng::Task<std::optional<VersionInfo>> VersionUpdator::CheckVersion(std::string url) {
    eng::Log::Info(">>>>>>>> RequestUrl: {0}", url);
    auto reply = co_await eng::HttpClient::Shared().Get(url);
    // A failed request and an unreadable body both end as nullopt, which sends the caller on to
    // the next mirror.
    if (!reply.ok) co_return std::nullopt;
    try {
        co_return VersionInfo::FromJson(reply.body);
    } catch (const std::exception& e) {
        eng::Log::Error("{0}", e.what());
        co_return std::nullopt;
    }
}

bool VersionUpdator::NeedsUpdate(const std::string& build, const VersionInfo& info, bool& forceUpdate) {
    forceUpdate = false;
    // A build version that is not digits and dots cannot be compared by number: the texts decide.
    if (auto number = DigitsOf(build); number && *number >= info.num_version) return false;
    auto mine = FirstThreeParts(build);
    auto theirs = FirstThreeParts(info.version);
    if (mine == theirs) return false;
    forceUpdate = mine[0] != theirs[0] || mine[1] != theirs[1];
    return true;
}

void VersionUpdator::OnVersionInfoLoaded(VersionInfo info) {
    info.DebugInfo();
    _versionInfo = std::move(info);
    // The information is stored before the event goes out, so a listener can already read it
    // through versionInfo().
    VeyEventManager::Inst()->SendEvent(EventID::OnVersioinInfoLoaded);
    if (eng::Platform::Current() != eng::RuntimePlatform::IPhonePlayer) return;
    AppConfig* config = AppConfig::Inst();
    std::string build = config ? config->VERSION : std::string();
    bool forceUpdate = false;
    if (NeedsUpdate(build, *_versionInfo, forceUpdate)) DialogUpdate(forceUpdate);
}
