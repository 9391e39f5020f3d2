#pragma once

#include "platform/audio/AudioClip.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace hm {

/// Plays any number of clips at once into an interleaved float buffer.
/// Thread-safety: every member takes the mixer's own mutex, so Mix may run on SDL's audio
/// thread while the game thread calls Play/Stop; AudioDevice relies on this and does not
/// use SDL_LockAudioDevice. Headless runs can call Mix by hand instead of opening a device.
class Mixer {
public:
    /// Highest pitch a voice plays at; larger requests are clamped to it.
    static constexpr float kMaxPitch = 16.0f;
    /// Highest volume a voice takes; larger requests are clamped to it.
    static constexpr float kMaxVolume = 4.0f;

    /// Linear gain over the whole mix, read once per Mix call; negative or NaN mutes.
    std::atomic<float> masterVolume = 1.0f;

    /// Starts a voice and returns its id (> 0), or 0 after logging when the clip is null or
    /// empty, or volume or pitch is not finite or volume is negative. Pitch is a speed
    /// ratio (0.5 = an octave down and twice as long); pitch <= 0 holds the voice paused
    /// and silent until SetPitch gives it a positive pitch.
    int Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop = false);
    /// Ends the voice now; unknown or finished ids are ignored.
    void Stop(int id);
    /// True until the voice is stopped or a non-looping voice plays past its last frame.
    bool IsPlaying(int id) const;
    /// Changes the voice's linear volume from the next mixed frame; same limits as Play.
    void SetVolume(int id, float volume);
    /// Changes the voice's pitch from the next mixed frame; same limits as Play.
    void SetPitch(int id, float pitch);
    /// Ends every voice.
    void StopAll();
    /// Number of voices playing, paused ones included.
    int VoiceCount() const;

    /// Overwrites `frames` interleaved frames of `channels` samples at AudioClip::kSampleRate
    /// with the sum of all voices, the same signal on every channel, soft-limited to -1..1.
    /// Advances the voices and drops the ones that finished.
    void Mix(float* out, int frames, int channels);

private:
    struct Voice {
        int id = 0;
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };

    // Adds up to `frames` frames of the voice into mono; returns false once it has ended.
    static bool Render(Voice& voice, float* mono, int frames);
    Voice* Find(int id);
    const Voice* Find(int id) const;

    mutable std::mutex mutex;
    std::vector<Voice> voices;
    int nextId = 1;
};

} // namespace hm
