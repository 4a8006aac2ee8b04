#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace eng {

/// Thrown into a clip load (or reported by the immediate load) when a clip is missing or cannot be decoded.
class AudioClipError : public std::runtime_error {
public:
    AudioClipError(const std::string& address, const std::string& what)
        : std::runtime_error(what), address_(address) {}
    /// The address of the clip that failed.
    const std::string& Address() const { return address_; }

private:
    std::string address_;
};

/// Container formats the engine recognises.
enum class AudioFormat { Wav, Ogg };

/// What the header of a clip file says about it.
struct AudioClipInfo {
    AudioFormat format = AudioFormat::Wav;
    int sampleRate = 0;   ///< 0 when the header does not tell (OGG)
    int channels = 0;     ///< 0 when the header does not tell (OGG)
    double duration = 0;  ///< seconds; 0 when the header does not tell (OGG)
};

/// A decoded sound clip, shared between the clip cache and whoever plays it. The backend keeps its own
/// decoded form behind `BackendData`; a clip is only valid with the backend that decoded it.
class AudioClip {
public:
    AudioClip(std::string address, AudioClipInfo info, std::shared_ptr<void> backendData)
        : address_(std::move(address)), info_(info), backendData_(std::move(backendData)) {}

    /// The address the clip was loaded from ("Audio/Click").
    const std::string& Address() const { return address_; }
    /// Format, rate, channels and length as read from the file's header.
    const AudioClipInfo& Info() const { return info_; }
    /// Length in seconds (0 when unknown).
    double Duration() const { return info_.duration; }
    /// The backend's decoded form (a Mix_Chunk for the SDL backend, nothing for the null backend).
    void* BackendData() const { return backendData_.get(); }
    /// Which opening of the sound backend decoded it (eng::Audio refuses clips of an earlier one).
    int BackendSerial() const { return backendSerial_; }

    /// Checks that bytes look like a WAV (PCM 8/16 bit or float) or OGG file; on failure sets error.
    static std::optional<AudioClipInfo> Probe(std::span<const uint8_t> bytes, std::string& error);

private:
    friend class Audio;

    std::string address_;
    AudioClipInfo info_;
    std::shared_ptr<void> backendData_;
    int backendSerial_ = 0;
};

}  // namespace eng
