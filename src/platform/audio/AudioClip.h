#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hm {

/// A named mono sound held in memory, made in code rather than loaded from a file.
class AudioClip {
public:
    /// Frames per second of every clip; the mixer and the device run at the same rate.
    static constexpr int kSampleRate = 44100;
    /// Makes the clip a deferred one stands for.
    using Maker = std::function<std::shared_ptr<const AudioClip>()>;

    AudioClip() = default;
    /// Takes the samples; values outside -1..1 are clamped and NaN becomes 0, so mixing
    /// never has to check.
    AudioClip(std::string name, std::vector<float> samples);
    /// A clip whose name and samples `make` gives the first time anything reads them (or
    /// Make is called), so that a scene can be handed its sounds before they are synthesised.
    /// Read it first on the thread that plays it: the mixer's Play does, before the mixing
    /// thread sees the clip.
    static std::shared_ptr<const AudioClip> Deferred(Maker make);

    /// The name given at construction, for logs and look-ups.
    const std::string& Name() const { Make(); return name; }
    /// Samples in -1..1, one per frame.
    const std::vector<float>& Samples() const { Make(); return samples; }
    /// Number of frames (samples).
    int FrameCount() const { Make(); return static_cast<int>(samples.size()); }
    /// Length in seconds at kSampleRate.
    float LengthSeconds() const;
    /// False while a deferred clip's samples are still to be made.
    bool Made() const { return !maker; }
    /// Makes a deferred clip's samples now; nothing for one already made.
    void Make() const {
        if (maker) MakeNow();
    }

private:
    void MakeNow() const;

    mutable std::string name;
    mutable std::vector<float> samples;
    mutable Maker maker;
};

} // namespace hm
