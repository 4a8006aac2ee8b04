/*
 * Plays decoded clips through SDL2_mixer on a fixed set of channels split in two: the low ones
 * belong to voices, the rest form a group for one-shot effects. Open starts the SDL audio
 * subsystem, then the device, then lays out the channels; the destructor undoes this in reverse.
 * Decode turns file bytes into a mixer chunk owned by the clip, and the play methods halt a
 * channel, set its volume, start the chunk and then store the clip so the chunk outlives its
 * playback. Voice calls go through Channel, which turns unknown or closed ids into -1, so they do
 * nothing.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace eng {
namespace {

constexpr int kEffectGroup = 1;
// The rate of the game's clips: decoding them needs no resampling (the device resamples as it streams).
constexpr int kDeviceRate = 22050;
constexpr int kTotalChannels = SdlAudioBackend::kVoiceCount + SdlAudioBackend::kEffectChannels;

// Scales 0..1 to the mixer's integer range, rounding to nearest: with a maximum of 128, 0.3 gives
// 38.4 and so 38.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

Mix_Chunk* ChunkOf(const std::shared_ptr<AudioClip>& clip) {
    return clip ? static_cast<Mix_Chunk*>(clip->BackendData()) : nullptr;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio could not start: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kDeviceRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs nothing; OGG decodes when the mixer was built with it
    // With 4 voices and 16 effects, channels 0 to 3 are voices and 4 to 19 effects. Allocation
    // comes first because only existing channels can be grouped; the group's end is inclusive,
    // hence the - 1.
    Mix_AllocateChannels(kTotalChannels);
    Mix_ReserveChannels(kVoiceCount);
    Mix_GroupChannels(kVoiceCount, kTotalChannels - 1, kEffectGroup);
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->driver_ = driver ? driver : "";
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    voiceClips_ = {};
    effectClips_ = {};
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> SdlAudioBackend::Decode(const std::string& address, const AudioClipInfo& info,
                                                   std::span<const uint8_t> bytes, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes the mixer close rw itself, on failure too.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        error = Mix_GetError();
        return nullptr;
    }
    // Freeing a chunk halts any channel still playing it, so a clip may be dropped at any time.
    std::shared_ptr<void> data(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    return std::make_shared<AudioClip>(address, info, std::move(data));
}

void SdlAudioBackend::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) {
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return;
    int channel = Mix_GroupAvailable(kEffectGroup);
    if (channel < 0) channel = Mix_GroupOldest(kEffectGroup);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixVolume(volume));  // set while the channel is silent, so no sample plays too loud
    if (Mix_PlayChannel(channel, chunk, 0) < 0) return;
    // Effect slots count from 0, so channel 4 uses slot 0. Overwriting the slot may free the
    // previous clip, which the channel no longer plays by now.
    effectClips_[channel - kVoiceCount] = clip;
}

AudioVoiceId SdlAudioBackend::OpenVoice() {
    for (int i = 0; i < kVoiceCount; ++i) {
        if (!voiceOpen_[i]) {
            voiceOpen_[i] = true;
            Mix_HaltChannel(i);
            Mix_Volume(i, MIX_MAX_VOLUME);
            // Ids start at 1 because 0 means no voice; a closed voice's id is handed out again.
            return i + 1;
        }
    }
    return 0;
}

int SdlAudioBackend::Channel(AudioVoiceId voice) const {
    int i = voice - 1;
    return (i >= 0 && i < kVoiceCount && voiceOpen_[i]) ? i : -1;
}

void SdlAudioBackend::CloseVoice(AudioVoiceId voice) {
    int ch = Channel(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    voiceClips_[ch].reset();
    voiceOpen_[ch] = false;
}

void SdlAudioBackend::PlayVoice(AudioVoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop,
                                float volume) {
    int ch = Channel(voice);
    Mix_Chunk* chunk = ChunkOf(clip);
    if (ch < 0 || !chunk) return;
    Mix_HaltChannel(ch);
    Mix_Volume(ch, MixVolume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return;
    voiceClips_[ch] = clip;
}

void SdlAudioBackend::StopVoice(AudioVoiceId voice) {
    // The stopped clip stays referenced until the voice plays another or is closed.
    if (int ch = Channel(voice); ch >= 0) Mix_HaltChannel(ch);
}

void SdlAudioBackend::SetVoiceVolume(AudioVoiceId voice, float volume) {
    if (int ch = Channel(voice); ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

bool SdlAudioBackend::IsVoicePlaying(AudioVoiceId voice) const {
    int ch = Channel(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

int SdlAudioBackend::EffectsPlaying() const {
    int playing = 0;
    for (int ch = kVoiceCount; ch < kVoiceCount + kEffectChannels; ++ch) playing += Mix_Playing(ch) != 0;
    return playing;
}

}  // namespace eng
