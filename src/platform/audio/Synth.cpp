/*
 * Builds and shapes mono sample buffers: oscillators, noise, filters, envelopes, mixing and level
 * scaling. Tone and BandPass run through Stretches, whose factory functions check the arguments
 * and whose Step keeps oscillator phase or filter memory between calls; the one-call versions
 * create such an object and Take its result at once. The other processing steps finish within the
 * call and hold their running state in locals. Transforms take the buffer by value, rewrite it in
 * place and return it.
 */
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

namespace hm {

namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kNyquist = kRate * 0.5f;
// The filters' tan() warping blows up at Nyquist itself.
constexpr float kMaxCutoffHz = kNyquist * 0.98f;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

void LogInvalid(const char* operation, const char* reason) {
    Warn("synth: %s: %s", operation, reason);
}

// Zero has to stay out because an exponential sweep divides by the start frequency. NaN and
// infinity fail the first test.
bool IsFrequency(float hz) { return std::isfinite(hz) && hz > 0.0f && hz < kNyquist; }

bool IsLength(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f && seconds <= Synth::kMaxSeconds;
}

bool IsUnit(float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; }

// Rounds to the nearest frame, so a positive length under half a frame gives 0. Callers check the
// range first, since a negative value would wrap to a huge size.
std::size_t FramesFor(float seconds) {
    return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * kRate));
}

// 0 at the first sample, 1 at the last.
float Progress(std::size_t i, std::size_t n) {
    // A buffer of one sample would divide by zero here; it gets 0 and so uses the sweep's start
    // value.
    return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
}

float SweepValue(float from, float to, float t, Synth::Sweep sweep) {
    // Equal times give equal ratios: from 100 to 400 at t = 0.5 this returns 100 * 4^0.5 = 200,
    // where the linear path gives 250. Both ends must be positive.
    if (sweep == Synth::Sweep::Exponential) return from * std::pow(to / from, t);
    return from + (to - from) * t;
}

// Phase counts cycles, not radians, and must lie in 0..1. Triangle peaks at 0.25 and bottoms at
// 0.75; saw climbs from 0, jumps from nearly 1 to -1 at 0.5 and climbs back to 0.
float WaveAt(Synth::Wave wave, double phase) {
    const float p = static_cast<float>(phase);
    switch (wave) {
    case Synth::Wave::Sine: return static_cast<float>(std::sin(kTwoPi * phase));
    case Synth::Wave::Triangle:
        if (p < 0.25f) return 4.0f * p;
        if (p < 0.75f) return 2.0f - 4.0f * p;
        return 4.0f * p - 4.0f;
    case Synth::Wave::Square: return p < 0.5f ? 1.0f : -1.0f;
    case Synth::Wave::Saw: return p < 0.5f ? 2.0f * p : 2.0f * p - 2.0f;
    }
    return 0.0f;
}

// PCG-RXS-M-XS 32: tiny, fast and, unlike std distributions, identical on every library.
class NoiseSource {
public:
    // Puts the seed through the same step Next uses, so seed 0 does not leave the state at zero.
    // The generator relies on unsigned wrap-around.
    explicit NoiseSource(std::uint32_t seed) : state(seed * 747796405u + 2891336453u) {}

    float Next() {
        state = state * 747796405u + 2891336453u;
        // The state's top four bits choose the first shift, 4 to 19 places.
        std::uint32_t word = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
        word = (word >> 22u) ^ word;
        // Keeps the top 24 bits, which a float holds exactly: 0 maps to -1, 8388608 to 0, and the
        // largest value to just under 1.
        return static_cast<float>(word >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t state;
};

// Has no upper limit on purpose of the check: callers clamp high cutoffs to kMaxCutoffHz
// themselves.
bool CheckCutoff(const char* operation, float hz) {
    if (std::isfinite(hz) && hz > 0.0f) return true;
    LogInvalid(operation, "cutoff must be a positive number of Hz");
    return false;
}

} // namespace

Synth::Buffer Synth::Tone(const ToneShape& shape, float seconds) { return Stretches::Tone(shape, seconds).Take(); }

Synth::Stretches Synth::Stretches::Tone(const ToneShape& shape, float seconds) {
    // Starts as Kind::Done with no samples, so after a failed check Step reports completion and
    // Take returns an empty buffer.
    Stretches tone;
    if (!IsLength(seconds)) {
        LogInvalid("Tone", "length must be in (0, maxSeconds] seconds");
        return tone;
    }
    if (!IsFrequency(shape.startHz) || !IsFrequency(shape.endHz)) {
        LogInvalid("Tone", "frequencies must be above 0 and below half the sample rate");
        return tone;
    }
    // A depth of at most 0.5 keeps the vibrato factor within 0.5..1.5, so the frequency cannot
    // reach zero or turn negative.
    const bool vibratoOk = std::isfinite(shape.vibratoHz) && shape.vibratoHz >= 0.0f &&
                           std::isfinite(shape.vibratoDepth) && shape.vibratoDepth >= 0.0f &&
                           shape.vibratoDepth <= 0.5f;
    if (!vibratoOk || !IsUnit(shape.amplitude)) {
        LogInvalid("Tone", "vibrato must be >= 0 Hz with depth 0..0.5, amplitude 0..1");
        return tone;
    }
    tone.kind = Kind::Tone;
    tone.samples.resize(FramesFor(seconds));
    tone.shape = shape;
    return tone;
}

Synth::Buffer Synth::Noise(float seconds, std::uint32_t seed, float amplitude) {
    if (!IsLength(seconds) || !IsUnit(amplitude)) {
        LogInvalid("Noise", "length must be in (0, maxSeconds] seconds and amplitude 0..1");
        return {};
    }
    Buffer out(FramesFor(seconds));
    NoiseSource source(seed);
    for (float& s : out) s = amplitude * source.Next();
    return out;
}

Synth::Buffer Synth::LowPass(Buffer samples, float cutoffHz) {
    if (!CheckCutoff("LowPass", cutoffHz)) return samples;
    const float hz = std::min(cutoffHz, kMaxCutoffHz);
    // The share of the gap to the input closed per sample, between 0 and 1, so y does not
    // overshoot. With a = 0.25 a constant input of 1 gives 0.25, then 0.4375.
    const float a = 1.0f - std::exp(-static_cast<float>(kTwoPi) * hz / kRate);
    float y = 0.0f;
    for (float& s : samples) {
        y += a * (s - y);
        s = y;
    }
    return samples;
}

Synth::Buffer Synth::HighPass(Buffer samples, float cutoffHz) {
    if (!CheckCutoff("HighPass", cutoffHz)) return samples;
    const float hz = std::min(cutoffHz, kMaxCutoffHz);
    const float rc = 1.0f / (static_cast<float>(kTwoPi) * hz);
    const float dt = 1.0f / kRate;
    const float a = rc / (rc + dt);
    float y = 0.0f;
    float previousIn = 0.0f;
    for (float& s : samples) {
        // Passes changes and lets a steady level leak away: with a = 0.9 a constant input of 1
        // gives 0.9, 0.81, 0.729.
        y = a * (y + s - previousIn);
        // The input has to be saved before the next line overwrites it with the output.
        previousIn = s;
        s = y;
    }
    return samples;
}

Synth::Buffer Synth::BandPass(Buffer samples, float startHz, float endHz, float q, Sweep sweep) {
    return Stretches::BandPass(std::move(samples), startHz, endHz, q, sweep).Take();
}

Synth::Stretches Synth::Stretches::BandPass(Buffer samples, float startHz, float endHz, float q, Sweep sweep) {
    Stretches filter;
    // Moved in before the checks, so a rejected call still hands the input back through Take, with
    // kind left at Done.
    filter.samples = std::move(samples);
    if (!CheckCutoff("BandPass", startHz) || !CheckCutoff("BandPass", endHz)) return filter;
    if (!std::isfinite(q) || q <= 0.0f) {
        LogInvalid("BandPass", "q must be a positive number");
        return filter;
    }
    filter.kind = Kind::BandPass;
    filter.from = std::min(startHz, kMaxCutoffHz);
    filter.to = std::min(endHz, kMaxCutoffHz);
    filter.k = 1.0f / q;
    filter.sweep = sweep;
    return filter;
}

bool Synth::Stretches::Step(std::size_t count) {
    const std::size_t n = samples.size();
    // Compares with what is left instead of adding first, so a huge count cannot overflow. With
    // 100 samples, at = 90 and count = 25, end is 100.
    const std::size_t end = n - at > count ? at + count : n;
    if (kind == Kind::Tone) {
        for (std::size_t i = at; i < end; ++i) {
            samples[i] = shape.amplitude * WaveAt(shape.wave, phase);
            // Time comes from the absolute index, not from the start of this stretch, so the split
            // into steps does not change the samples.
            const double t = static_cast<double>(i) / kRate;
            const double wobble = 1.0 + shape.vibratoDepth * std::sin(kTwoPi * shape.vibratoHz * t);
            const double hz = SweepValue(shape.startHz, shape.endHz, Progress(i, n), shape.sweep) * wobble;
            phase += hz / kRate;
            // Wraps the phase to the 0..1 range WaveAt expects and keeps it from losing precision
            // as it grows.
            phase -= std::floor(phase);
        }
    } else if (kind == Kind::BandPass) {
        // Trapezoidal (zero-delay) state-variable form: stays stable while the cutoff moves.
        for (std::size_t i = at; i < end; ++i) {
            const float hz = SweepValue(from, to, Progress(i, n), sweep);
            // The factory's clamp below Nyquist keeps this tangent finite and positive.
            const float g = std::tan(std::numbers::pi_v<float> * hz / kRate);
            const float a1 = 1.0f / (1.0f + g * (g + k));
            const float a2 = g * a1;
            const float a3 = g * a2;
            const float v3 = samples[i] - ic2;
            const float v1 = a1 * ic1 + a2 * v3;
            const float v2 = ic2 + a2 * ic1 + a3 * v3;
            // ic1 and ic2 are the filter's memory and live in the object, so the next Step
            // continues without a break.
            ic1 = 2.0f * v1 - ic1;
            ic2 = 2.0f * v2 - ic2;
            // Scaled by k so the centre passes at unity whatever the width.
            samples[i] = k * v1;
        }
    }
    // A Done object has no work left, so it counts as finished whatever the count.
    at = kind == Kind::Done ? n : end;
    return at == n;
}

Synth::Buffer Synth::Stretches::Take() {
    Step(samples.size());
    // Needed because at still holds the old position while the buffer is about to be emptied; a
    // later Step must not process samples from there.
    kind = Kind::Done;
    return std::move(samples);
}

Synth::Buffer Synth::ApplyAdsr(Buffer samples, const Adsr& adsr) {
    const auto isTime = [](float s) { return std::isfinite(s) && s >= 0.0f; };
    if (!isTime(adsr.attack) || !isTime(adsr.decay) || !isTime(adsr.release) ||
        !IsUnit(adsr.sustain)) {
        LogInvalid("ApplyAdsr", "times must be >= 0 seconds and sustain 0..1");
        return samples;
    }
    const std::size_t n = samples.size();
    // Time of the last sample rather than the buffer length, which is what brings the release to
    // exactly 0 there.
    const float end = n > 0 ? static_cast<float>(n - 1) / kRate : 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float level = adsr.sustain;
        // A zero attack or decay makes its branch unreachable, which also avoids dividing by zero.
        if (t < adsr.attack) {
            level = t / adsr.attack;
        } else if (t < adsr.attack + adsr.decay) {
            level = 1.0f - (1.0f - adsr.sustain) * (t - adsr.attack) / adsr.decay;
        }
        // Multiplies the level instead of replacing it, so a release longer than the sustain part
        // overlaps decay and attack. With release 0.2, a sample 0.05 s before the end is scaled by
        // 0.25.
        if (adsr.release > 0.0f) level *= std::clamp((end - t) / adsr.release, 0.0f, 1.0f);
        samples[i] *= level;
    }
    return samples;
}

Synth::Buffer Synth::ExpDecay(Buffer samples, float halfLifeSeconds) {
    if (!std::isfinite(halfLifeSeconds) || halfLifeSeconds <= 0.0f) {
        LogInvalid("ExpDecay", "half-life must be a positive number of seconds");
        return samples;
    }
    // The factor that, multiplied once per frame, reaches 0.5 after one half-life.
    const float perFrame = std::exp2(-1.0f / (halfLifeSeconds * kRate));
    float level = 1.0f;
    for (float& s : samples) {
        s *= level;
        level *= perFrame;
    }
    return samples;
}

Synth::Buffer Synth::Mix(const std::vector<Layer>& layers) {
    // The first pass checks every layer and finds the total length, so the second can write at
    // offset + i without bounds checks. No layers give an empty buffer.
    std::size_t length = 0;
    for (const Layer& layer : layers) {
        const bool delayOk = std::isfinite(layer.delaySeconds) && layer.delaySeconds >= 0.0f &&
                             layer.delaySeconds <= kMaxSeconds;
        if (!delayOk || !std::isfinite(layer.gain)) {
            LogInvalid("Mix", "layer delay must be 0..maxSeconds and gain finite");
            return {};
        }
        length = std::max(length, FramesFor(layer.delaySeconds) + layer.samples.size());
    }
    Buffer out(length, 0.0f);
    for (const Layer& layer : layers) {
        const std::size_t offset = FramesFor(layer.delaySeconds);
        for (std::size_t i = 0; i < layer.samples.size(); ++i) {
            out[offset + i] += layer.gain * layer.samples[i];
        }
    }
    return out;
}

Synth::Buffer Synth::Normalise(Buffer samples, float peak) {
    if (!std::isfinite(peak) || peak <= 0.0f || peak > 1.0f) {
        LogInvalid("Normalise", "peak must be in (0, 1]");
        return samples;
    }
    float largest = 0.0f;
    for (float s : samples) largest = std::max(largest, std::fabs(s));
    // Silence would divide by zero, and an infinite peak would scale the finite samples to 0.
    if (largest == 0.0f || !std::isfinite(largest)) return samples;
    const float scale = peak / largest;
    for (float& s : samples) s *= scale;
    return samples;
}

Synth::Buffer Synth::Fade(Buffer samples, float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        LogInvalid("Fade", "fade length must be >= 0 seconds");
        return samples;
    }
    const std::size_t n = samples.size();
    // The seconds are capped before conversion to frames, and half the buffer is the limit so the
    // two ramps do not overlap.
    const std::size_t frames = std::min(FramesFor(std::min(seconds, kMaxSeconds)), n / 2);
    for (std::size_t i = 0; i < frames; ++i) {
        // With 4 frames the gains are 0, 0.25, 0.5 and 0.75, mirrored at the end.
        const float gain = static_cast<float>(i) / static_cast<float>(frames);
        samples[i] *= gain;
        samples[n - 1 - i] *= gain;
    }
    return samples;
}

std::shared_ptr<const AudioClip> Synth::ToClip(std::string name, Buffer samples) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

} // namespace hm
