#pragma once

#include "platform/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hm {

/// Building blocks for making sounds in code. Every operation works on mono buffers at
/// AudioClip::kSampleRate and takes and returns buffers by value, so steps chain:
/// Fade(Normalise(BandPass(Noise(...), ...))). Bad arguments log one line to stderr and
/// return an empty buffer (generators, Mix) or the input unchanged (transforms).
/// Meant for load time, not the audio thread: every call allocates.
class Synth {
public:
    using Buffer = std::vector<float>;

    enum class Wave { Sine, Triangle, Square, Saw };
    /// How a value moves from its start to its end over the buffer.
    enum class Sweep { Linear, Exponential };

    struct ToneShape {
        Wave wave = Wave::Sine;
        /// Frequency at the first sample, Hz; above 0 and below half the sample rate.
        float startHz = 440.0f;
        /// Frequency at the last sample, Hz; same range as startHz.
        float endHz = 440.0f;
        Sweep sweep = Sweep::Linear;
        /// Vibrato rate, Hz; 0 for none.
        float vibratoHz = 0.0f;
        /// Vibrato depth as a fraction of the frequency (0.05 = +-5 %); 0..0.5.
        float vibratoDepth = 0.0f;
        /// Peak level, 0..1.
        float amplitude = 1.0f;
    };

    struct Adsr {
        /// Seconds from silence to full level.
        float attack = 0.01f;
        /// Seconds from full level down to sustain.
        float decay = 0.05f;
        /// Level held after the decay, 0..1.
        float sustain = 0.7f;
        /// Seconds of fade to silence that end the buffer.
        float release = 0.1f;
    };

    struct Layer {
        Buffer samples;
        /// Linear gain applied to this layer; any finite value (negative inverts).
        float gain = 1.0f;
        /// Seconds of silence before this layer starts, >= 0.
        float delaySeconds = 0.0f;
    };

    /// Longest buffer a generator or Mix makes, seconds; guards against typos eating memory.
    static constexpr float kMaxSeconds = 30.0f;

    /// A tone of the given length in seconds (0 < seconds <= kMaxSeconds), phase starting at 0.
    static Buffer Tone(const ToneShape& shape, float seconds);
    /// White noise in -amplitude..amplitude; the same seed always gives the same samples,
    /// on every platform.
    static Buffer Noise(float seconds, std::uint32_t seed, float amplitude = 1.0f);

    /// One-pole low-pass (-6 dB/octave above cutoffHz). Cutoffs near or above half the
    /// sample rate are clamped just below it.
    static Buffer LowPass(Buffer samples, float cutoffHz);
    /// One-pole high-pass (-6 dB/octave below cutoffHz); same cutoff limits as LowPass.
    static Buffer HighPass(Buffer samples, float cutoffHz);
    /// State-variable band-pass whose centre moves from startHz to endHz over the buffer;
    /// q > 0 sets the width (higher is narrower). Pass the same Hz twice for a fixed band.
    static Buffer BandPass(Buffer samples, float startHz, float endHz, float q = 1.0f,
                           Sweep sweep = Sweep::Exponential);

    /// Shapes the buffer with attack, decay and sustain from its start and the release at
    /// its end; the last sample ends at 0 when release > 0.
    static Buffer ApplyAdsr(Buffer samples, const Adsr& adsr);
    /// Halves the level every halfLifeSeconds (> 0) from the first sample on.
    static Buffer ExpDecay(Buffer samples, float halfLifeSeconds);

    /// Sums the layers with their gains and delays; as long as the longest one. No limiting:
    /// follow with Normalise when layers may add up past 1.
    static Buffer Mix(const std::vector<Layer>& layers);
    /// Scales so the largest absolute sample equals peak (0 < peak <= 1); silence stays silent.
    static Buffer Normalise(Buffer samples, float peak = 0.9f);
    /// Linear fade-in and fade-out of `seconds` each (at most half the buffer), so the clip
    /// starts and ends at 0 and does not click.
    static Buffer Fade(Buffer samples, float seconds = 0.005f);

    /// Wraps a finished buffer as a shareable clip for Mixer::Play.
    static std::shared_ptr<const AudioClip> ToClip(std::string name, Buffer samples);

    /// Tone or BandPass a stretch of samples at a time, so that a long sound can be made
    /// across frames: Take gives the very samples the call of the same name returns.
    class Stretches {
    public:
        static Stretches Tone(const ToneShape& shape, float seconds);
        static Stretches BandPass(Buffer samples, float startHz, float endHz, float q = 1.0f,
                                  Sweep sweep = Sweep::Exponential);
        /// Works through up to `count` more samples; true once all are done.
        bool Step(std::size_t count);
        /// The samples, what is left done first.
        Buffer Take();

    private:
        enum class Kind { Done, Tone, BandPass };
        Kind kind = Kind::Done;
        Buffer samples;
        std::size_t at = 0;
        ToneShape shape;
        double phase = 0.0;
        float from = 0.0f, to = 0.0f, k = 0.0f;
        Sweep sweep = Sweep::Linear;
        float ic1 = 0.0f, ic2 = 0.0f;
    };
};

} // namespace hm
