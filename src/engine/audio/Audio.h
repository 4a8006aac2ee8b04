#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Task.h"

namespace eng {

class NullAudioBackend;

/// The engine's sound service: the backend chosen by name, clips loaded by address through eng::Assets and
/// cached by address, one-shot effects. Voices (the background music) are driven by eng::AudioSource.
/// Until Init is called the null backend is in use. Main thread only.
class Audio {
public:
    /// Opens the backend named "sdl" or "null" and returns the name in use. When the SDL device cannot be
    /// opened, or the name is unknown, one warning is logged and the null backend is used.
    static std::string_view Init(std::string_view backendName);
    /// Closes the backend (clips and voices of it stop) and goes back to the null backend.
    static void Shutdown();

    /// The backend in use.
    static AudioBackend& Backend();
    /// The null backend when it is the one in use (tests read what it recorded), else nothing.
    static NullAudioBackend* Null();
    /// Counts the openings of a backend; clips and voices of an earlier opening are not used any more.
    static int Serial();

    /// Loads a clip by address ("Audio/Click"), from the cache when it was loaded before. The task fails
    /// with AudioClipError when the clip is missing or cannot be decoded; failures are not cached.
    static Task<std::shared_ptr<AudioClip>> LoadClip(std::string address);
    /// The same at once; on failure logs the error, sets error when given and returns nothing.
    static std::shared_ptr<AudioClip> LoadClipNow(std::string_view address, std::string* error = nullptr);
    /// A clip already in the cache, or nothing.
    static std::shared_ptr<AudioClip> CachedClip(std::string_view address);
    /// Makes clips from file bytes without the asset search (tests and tools); throws AudioClipError.
    static std::shared_ptr<AudioClip> DecodeClip(const std::string& address, std::span<const uint8_t> bytes);
    /// Empties the clip cache (clips still held elsewhere stay usable).
    static void ClearCache();

    /// Plays a clip once at a volume (clamped to 0..1). A missing clip or one of an earlier backend plays
    /// nothing.
    static void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume = 1.0f);
    /// Whether a clip can be played on the backend in use.
    static bool IsUsable(const std::shared_ptr<AudioClip>& clip);

    /// A volume clamped to 0..1 (NaN counts as 0).
    static float ClampVolume(float volume);
};

}  // namespace eng
