#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"

#include <SDL.h>

#include <cstdio>

#if defined(HACKMIRE_HAVE_ALSA)
#include <alsa/asoundlib.h>
#endif

namespace hm {

namespace {

#if defined(HACKMIRE_HAVE_ALSA)
// Without a sound card ALSA writes ten lines of its configuration's failures to stderr
// before SDL hears of it; the one line Open prints says all a player needs.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

/// Keeps ALSA quiet while SDL looks for a device, and lets it speak again afterwards.
class QuietAlsa {
public:
#if defined(HACKMIRE_HAVE_ALSA)
    QuietAlsa() { snd_lib_error_set_handler(IgnoreAlsaError); }
    ~QuietAlsa() { snd_lib_error_set_handler(nullptr); }
#else
    QuietAlsa() = default;
#endif
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;
};

constexpr const char* kSilentLine = "audio: no audio device; running silent";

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
        Warn("audio: Open: device already open");
        return false;
    }
    [[maybe_unused]] const QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Warn("%s", kSilentLine);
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
        Warn("%s", kSilentLine);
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
