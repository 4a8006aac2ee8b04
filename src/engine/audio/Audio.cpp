/*
 * Keeps one process-wide backend, a clip cache and a serial that Install raises whenever it swaps
 * the backend. DecodeClip stamps the serial on a clip and IsUsable compares that stamp before
 * playback, so a clip held across a swap is ignored instead of reaching a backend that did not
 * decode it. Loading tries the cache, then reads through Assets, then decodes.
 */
#include "engine/audio/Audio.h"

#include <cmath>
#include <map>

#include "engine/assets/Assets.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Members are destroyed in reverse order, so the cache releases its clips before the backend goes,
// the same order Install keeps.
struct State {
    std::unique_ptr<AudioBackend> backend;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    int serial = 0;
};

State& S() {
    static State state;
    return state;
}

void Install(std::unique_ptr<AudioBackend> backend) {
    auto& s = S();
    s.cache.clear();
    s.backend.reset();  // the old device closes before a new one opens
    s.backend = std::move(backend);
    ++s.serial;
}

std::string NotFoundText(std::string_view address) {
    return "sound clip not found: " + std::string(address);
}

}  // namespace

std::string_view Audio::Init(std::string_view backendName) {
    if (backendName == "sdl") {
        // Closes the old device before Open tries for a new one; leaving that to the later Install
        // would have both open at once. The serial therefore rises by 2 on this path.
        Install(nullptr);
        std::string error;
        if (auto sdl = SdlAudioBackend::Open(error)) {
            Log::Info("Sound: SDL mixer on the \"{0}\" driver", sdl->DriverName());
            Install(std::move(sdl));
        } else {
            Log::Warning("Sound is off: {0}", error);
            Install(std::make_unique<NullAudioBackend>());
        }
    } else {
        if (backendName != "null") Log::Warning("Unknown sound backend \"{0}\"; sound is off", backendName);
        Install(std::make_unique<NullAudioBackend>());
    }
    return S().backend->Name();
}

void Audio::Shutdown() {
    Install(std::make_unique<NullAudioBackend>());
}

AudioBackend& Audio::Backend() {
    if (!S().backend) Install(std::make_unique<NullAudioBackend>());
    return *S().backend;
}

NullAudioBackend* Audio::Null() {
    return dynamic_cast<NullAudioBackend*>(&Backend());
}

int Audio::Serial() {
    // Puts the default null backend in place first; otherwise a first call would return 0 and the
    // next use of Backend would make it 1.
    Backend();
    return S().serial;
}

std::shared_ptr<AudioClip> Audio::DecodeClip(const std::string& address, std::span<const uint8_t> bytes) {
    std::string error;
    auto info = AudioClip::Probe(bytes, error);
    std::shared_ptr<AudioClip> clip;
    // The error text is Probe's when info is empty, else the backend's. Decode also has to come
    // before the serial is read below, since Backend may install a backend and raise it.
    if (info) clip = Backend().Decode(address, *info, bytes, error);
    if (!clip) throw AudioClipError(address, "sound clip " + address + " cannot be decoded: " + error);
    clip->backendSerial_ = S().serial;
    return clip;
}

std::shared_ptr<AudioClip> Audio::CachedClip(std::string_view address) {
    auto& cache = S().cache;
    auto it = cache.find(address);
    return it == cache.end() ? nullptr : it->second;
}

std::shared_ptr<AudioClip> Audio::LoadClipNow(std::string_view address, std::string* error) {
    if (auto clip = CachedClip(address)) return clip;
    std::string message;
    if (auto bytes = Assets::LoadBytesNow(address)) {
        try {
            auto clip = DecodeClip(std::string(address), *bytes);
            S().cache.emplace(std::string(address), clip);
            return clip;
        } catch (const AudioClipError& e) {
            message = e.what();
        }
    } else {
        message = NotFoundText(address);
    }
    Log::Error("{0}", message);
    if (error) *error = message;
    return nullptr;
}

Task<std::shared_ptr<AudioClip>> Audio::LoadClip(std::string address) {
    if (auto clip = CachedClip(address)) co_return clip;
    std::vector<uint8_t> bytes;
    try {
        bytes = co_await Assets::LoadBytes(address);
    } catch (const AssetNotFound&) {
        throw AudioClipError(address, NotFoundText(address));
    }
    // Another load of the same address may have finished while this one read the file.
    if (auto clip = CachedClip(address)) co_return clip;
    // Decoded after the read, so the clip belongs to the backend in use now, even if Init ran
    // meanwhile. No await separates this from the emplace, so Install cannot come between them.
    auto clip = DecodeClip(address, bytes);
    S().cache.emplace(address, clip);
    co_return clip;
}

void Audio::ClearCache() {
    S().cache.clear();
}

bool Audio::IsUsable(const std::shared_ptr<AudioClip>& clip) {
    return clip && clip->BackendSerial() == Serial();
}

void Audio::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) {
    if (!IsUsable(clip)) return;
    Backend().PlayOneShot(clip, ClampVolume(volume));
}

float Audio::ClampVolume(float volume) {
    // Tested first because NaN fails both comparisons below and would come out unchanged.
    if (std::isnan(volume)) return 0.0f;
    return volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

}  // namespace eng
