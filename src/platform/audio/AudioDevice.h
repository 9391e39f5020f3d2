#pragma once

#include <cstdint>

namespace hm {

class Mixer;

/// The SDL audio output: float32 stereo at AudioClip::kSampleRate, fed by a Mixer from
/// SDL's audio thread. When no device can be opened the game simply runs silent: the
/// Mixer keeps working and can still be pulled by hand with Mixer::Mix.
/// Relies on Mixer's own locking; SDL_LockAudioDevice is not used.
class AudioDevice {
public:
    AudioDevice() = default;
    /// Closes the device if open.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Starts SDL audio and plays `mixer` until Close; the mixer must outlive the open
    /// device. Returns false after logging one line when SDL has no usable device or the
    /// device is already open (then nothing changes).
    bool Open(Mixer& mixer);
    /// Stops the callback, closes the device and releases SDL audio; safe to call when
    /// closed, any number of times.
    void Close();
    /// True between a successful Open and Close.
    bool IsOpen() const { return device != 0; }

private:
    std::uint32_t device = 0;
};

} // namespace hm
