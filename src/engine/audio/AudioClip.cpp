/*
 * Recognises WAV and OGG bytes from their headers without decoding any samples. AudioClip::Probe
 * picks the path by the leading magic: RIFF leads to a walk over the WAVE chunks, which takes
 * channels and rate from the format chunk and turns the size of the data chunk into a length. OGG
 * is accepted on its magic and a minimum size, so its other fields stay 0. A refusal returns
 * nothing and leaves the reason in error.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>

namespace eng {
namespace {

uint32_t Le32(const uint8_t* p) {
    // The top byte is widened first, because a promoted int would shift a value of 0x80 or more
    // into its sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

std::optional<AudioClipInfo> ProbeWav(std::span<const uint8_t> b, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAVE file";
        return std::nullopt;
    }
    AudioClipInfo info{AudioFormat::Wav};
    bool haveFormat = false;
    int bytesPerFrame = 0;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        uint32_t size = Le32(chunk + 4);
        size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > b.size()) break;
            uint16_t tag = Le16(b.data() + body);
            info.channels = Le16(b.data() + body + 2);
            info.sampleRate = static_cast<int>(Le32(b.data() + body + 4));
            int bits = Le16(b.data() + body + 14);
            bool pcm = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            bool flt = tag == 3 && bits == 32;
            bool ext = tag == 0xFFFE;
            if (!(pcm || flt || ext) || info.channels < 1 || info.channels > 8 || info.sampleRate < 1000 ||
                info.sampleRate > 384000) {
                error = "unsupported WAVE format";
                return std::nullopt;
            }
            // 2 channels of 16 bits give 4 bytes. The 0xFFFE tag passes with any bit depth, so 1
            // channel of 4 bits gives 0, which the data branch refuses before dividing.
            bytesPerFrame = info.channels * bits / 8;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) break;
            size_t available = b.size() - body;
            if (size > available || bytesPerFrame == 0) {
                error = "WAVE data is truncated";
                return std::nullopt;
            }
            // The integer division drops a partial last frame: 88200 bytes at 4 per frame are
            // 22050 frames, 1 second at 22050 Hz.
            info.duration = double(size / bytesPerFrame) / info.sampleRate;
            return info;
        }
        // Chunks are padded to an even length, so a body of 5 bytes is stepped over as 6.
        pos = body + size + (size & 1);
    }
    error = haveFormat ? "WAVE file has no sample data" : "WAVE file has no format chunk";
    return std::nullopt;
}

}  // namespace

std::optional<AudioClipInfo> AudioClip::Probe(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return ProbeWav(bytes, error);
    if (bytes.size() >= 27 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        return AudioClipInfo{AudioFormat::Ogg};
    error = bytes.empty() ? "the file is empty" : "not a WAV or OGG file";
    return std::nullopt;
}

}  // namespace eng
