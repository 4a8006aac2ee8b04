/*
 * Keeps notification channels and scheduled notifications in two maps and mirrors both to a JSON
 * store file. RegisterChannel(), SendNotification() and Clear() change the maps and then call
 * Save(), which rewrites the whole file. UseStoreFile() picks the file and loads it; with an empty
 * path everything stays in memory. The code here shows no notification itself: NextFireTime() only
 * computes when one is due. The maps have no lock, so calls from several threads need one outside.
 */
#include "engine/platform/LocalNotificationService.h"

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {
namespace {
using Json = nlohmann::json;

int64_t LocalSeconds(LocalDateTime t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}
}  // namespace

LocalNotificationService& LocalNotificationService::Get() {
    static LocalNotificationService service;
    return service;
}

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
    // A channel registered again under the same id replaces the earlier one.
    channels_[channel.id] = channel;
    Save();
}

std::optional<NotificationChannel> LocalNotificationService::GetChannel(std::string_view id) const {
    // The map's transparent comparison looks up the string_view without building a string.
    auto it = channels_.find(id);
    if (it == channels_.end()) return std::nullopt;
    return it->second;
}

std::vector<NotificationChannel> LocalNotificationService::Channels() const {
    std::vector<NotificationChannel> out;
    for (auto& [id, channel] : channels_) out.push_back(channel);
    return out;
}

bool LocalNotificationService::SendNotification(const LocalNotificationContent& content,
                                                std::string_view channelId, int id) {
    // The channel has to be registered first; on refusal neither the map nor the store changes.
    if (channels_.find(channelId) == channels_.end()) {
        Log::Error("Local notification {0} not scheduled: channel \"{1}\" is not registered", id, channelId);
        return false;
    }
    // NextFireTime() divides by the interval, so zero must not get in.
    if (content.repeatInterval && content.repeatInterval->count() <= 0) {
        Log::Error("Local notification {0} not scheduled: the repeat interval must be positive", id);
        return false;
    }
    // An id already in use is overwritten, which reschedules that notification. The result stays
    // true even if Save() fails, as that is only logged.
    scheduled_[id] = ScheduledNotification{id, std::string(channelId), content};
    Save();
    return true;
}

std::optional<ScheduledNotification> LocalNotificationService::Find(int id) const {
    auto it = scheduled_.find(id);
    if (it == scheduled_.end()) return std::nullopt;
    return it->second;
}

std::vector<ScheduledNotification> LocalNotificationService::Scheduled() const {
    std::vector<ScheduledNotification> out;
    for (auto& [id, n] : scheduled_) out.push_back(n);
    return out;
}

std::optional<LocalDateTime> LocalNotificationService::NextFireTime(const ScheduledNotification& notification,
                                                                    LocalDateTime notBefore) {
    const auto& c = notification.content;
    // A first time that is still ahead, or exactly notBefore, is the answer with or without a
    // repeat.
    if (c.fireTime >= notBefore) return c.fireTime;
    if (!c.repeatInterval) return std::nullopt;
    auto interval = std::chrono::duration_cast<LocalDateTime::duration>(*c.repeatInterval);
    // Division rounded up to whole intervals, counted in LocalDateTime's ticks. With a first time
    // of 100 and an interval of 60, notBefore 130 gives 89 / 60 = 1 step, so 160; notBefore 160
    // gives 119 / 60 = 1, again 160; notBefore 161 gives 120 / 60 = 2, so 220.
    auto steps = (notBefore - c.fireTime + interval - LocalDateTime::duration(1)) / interval;
    return c.fireTime + steps * interval;
}

void LocalNotificationService::UseStoreFile(std::filesystem::path file) {
    storeFile_ = std::move(file);
    // Forgets the previous store's entries in memory only; no Save() runs, so the old file keeps
    // them and the new one is not overwritten before it is read.
    channels_.clear();
    scheduled_.clear();
    if (!storeFile_.empty()) LoadStore();
}

void LocalNotificationService::Clear() {
    channels_.clear();
    scheduled_.clear();
    // Unlike UseStoreFile(), this empties the store file as well.
    Save();
}

void LocalNotificationService::LoadStore() {
    auto text = Resources::ReadFile(storeFile_);
    if (!text) return;  // nothing kept yet
    try {
        auto root = Json::parse(*text);
        // Filled apart from the members and moved in at the end, so an exception halfway leaves no
        // partly loaded state.
        std::map<std::string, NotificationChannel, std::less<>> channels;
        std::map<int, ScheduledNotification> scheduled;
        // at() throws on a missing key and get() on a wrong type, so a single bad entry rejects
        // the whole store. Of entries with the same id, the last one wins.
        for (auto& c : root.at("channels")) {
            NotificationChannel ch;
            ch.id = c.at("id").get<std::string>();
            ch.name = c.at("name").get<std::string>();
            ch.description = c.at("description").get<std::string>();
            ch.importance = static_cast<NotificationImportance>(c.at("importance").get<int>());
            ch.canBypassDnd = c.at("canBypassDnd").get<bool>();
            ch.canShowBadge = c.at("canShowBadge").get<bool>();
            ch.enableLights = c.at("enableLights").get<bool>();
            ch.enableVibration = c.at("enableVibration").get<bool>();
            channels[ch.id] = ch;
        }
        for (auto& n : root.at("notifications")) {
            ScheduledNotification s;
            s.id = n.at("id").get<int>();
            s.channelId = n.at("channel").get<std::string>();
            s.content.title = n.at("title").get<std::string>();
            s.content.text = n.at("text").get<std::string>();
            s.content.smallIcon = n.at("smallIcon").get<std::string>();
            s.content.largeIcon = n.at("largeIcon").get<std::string>();
            s.content.fireTime = LocalDateTime(std::chrono::seconds(n.at("fireTime").get<int64_t>()));
            // A missing or null value means the notification fires once.
            if (auto it = n.find("repeatSeconds"); it != n.end() && !it->is_null())
                s.content.repeatInterval = std::chrono::seconds(it->get<int64_t>());
            scheduled[s.id] = s;
        }
        channels_ = std::move(channels);
        scheduled_ = std::move(scheduled);
    } catch (const std::exception& e) {
        Log::Error("Local notification store {0} is damaged and was not read: {1}", storeFile_.string(),
                   e.what());
    }
}

void LocalNotificationService::Save() const {
    if (storeFile_.empty()) return;
    Json root{{"channels", Json::array()}, {"notifications", Json::array()}};
    // The keys written here must match the ones LoadStore() asks for, or the next load rejects the
    // file. A new field read with at() would likewise refuse stores written before it existed.
    for (auto& [id, c] : channels_)
        root["channels"].push_back({{"id", c.id},
                                    {"name", c.name},
                                    {"description", c.description},
                                    {"importance", static_cast<int>(c.importance)},
                                    {"canBypassDnd", c.canBypassDnd},
                                    {"canShowBadge", c.canShowBadge},
                                    {"enableLights", c.enableLights},
                                    {"enableVibration", c.enableVibration}});
    // The fire time is stored in whole seconds, so any finer part is lost on reload. A
    // notification without a repeat gets a null, which LoadStore() accepts.
    for (auto& [id, n] : scheduled_)
        root["notifications"].push_back(
            {{"id", n.id},
             {"channel", n.channelId},
             {"title", n.content.title},
             {"text", n.content.text},
             {"smallIcon", n.content.smallIcon},
             {"largeIcon", n.content.largeIcon},
             {"fireTime", LocalSeconds(n.content.fireTime)},
             {"repeatSeconds", n.content.repeatInterval ? Json(n.content.repeatInterval->count()) : Json()}});
    std::string body;
    try {
        // dump() throws on text that is not valid UTF-8, for example in a title; the file then
        // keeps its earlier content while the maps hold the new entry.
        body = root.dump(2);
    } catch (const std::exception& e) {
        Log::Error("Local notification store not written: {0}", e.what());
        return;
    }
    std::string error;
    // The write goes through a temp file and a rename, so a failure before the rename leaves the
    // previous store readable.
    if (!AtomicFile::Write(storeFile_, body, error))
        Log::Error("Local notification store {0} not written: {1}", storeFile_.string(), error);
}

}  // namespace eng
