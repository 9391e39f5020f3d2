#pragma once

#include <string>
#include <vector>

namespace hm {

/// A named mono sound held in memory, made in code rather than loaded from a file.
class AudioClip {
public:
    /// Frames per second of every clip; the mixer and the device run at the same rate.
    static constexpr int kSampleRate = 44100;

    AudioClip() = default;
    /// Takes the samples; values outside -1..1 are clamped and NaN becomes 0, so mixing
    /// never has to check.
    AudioClip(std::string name, std::vector<float> samples);

    /// The name given at construction, for logs and look-ups.
    const std::string& Name() const { return name; }
    /// Samples in -1..1, one per frame.
    const std::vector<float>& Samples() const { return samples; }
    /// Number of frames (samples).
    int FrameCount() const { return static_cast<int>(samples.size()); }
    /// Length in seconds at kSampleRate.
    float LengthSeconds() const;

private:
    std::string name;
    std::vector<float> samples;
};

} // namespace hm
