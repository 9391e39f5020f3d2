#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"

#include <SDL.h>

#include <cstdio>

namespace hm {

namespace {

constexpr int kDeviceChannels = 2;
// About 12 ms at 44.1 kHz: short enough that a slice sounds with the hit.
constexpr Uint16 kDeviceFrames = 512;

void SDLCALL PullFromMixer(void* userdata, Uint8* stream, int len) {
    auto* mixer = static_cast<Mixer*>(userdata);
    const int frames = len / static_cast<int>(sizeof(float) * kDeviceChannels);
    mixer->Mix(reinterpret_cast<float*>(stream), frames, kDeviceChannels);
}

} // namespace

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(Mixer& mixer) {
    if (IsOpen()) {
        std::fprintf(stderr, "audio: Open: device already open\n");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "audio: SDL_InitSubSystem failed, running silent: %s\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = AudioClip::kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kDeviceChannels;
    wanted.samples = kDeviceFrames;
    wanted.callback = PullFromMixer;
    wanted.userdata = &mixer;
    // No allowed changes: SDL converts to whatever the hardware wants, so the mixer always
    // sees float stereo at the clip rate.
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id == 0) {
        std::fprintf(stderr, "audio: SDL_OpenAudioDevice failed, running silent: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device = id;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void AudioDevice::Close() {
    if (!IsOpen()) return;
    // Returns only once the callback has finished, so the mixer is free after this.
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = 0;
}

} // namespace hm
