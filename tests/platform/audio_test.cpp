/*
 * Exercises clips, sound synthesis, the mixer and the SDL output device, mostly by making samples
 * in memory and measuring them. Synth functions build float buffers, which are wrapped as shared
 * clips, played as voices on a mixer and pulled out again by mixing a chosen number of frames.
 * Small helpers turn the output into numbers to compare: pitch from zero crossings, level from
 * RMS, and peak. A mixer's voices move forward as frames are mixed, so the order and size of the
 * mix calls decide what a voice check sees. The device tests share a fixture that picks SDL's
 * dummy audio driver, so they need no sound hardware.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace hm::test {
namespace {

using Buffer = Synth::Buffer;
constexpr int kRate = AudioClip::kSampleRate;

// Zero samples keep the last sign, so +, 0, - counts as one crossing and +, 0, + as none. A NaN
// fails both comparisons and is passed over like a zero.
int ZeroCrossings(const float* samples, std::size_t count) {
    int crossings = 0;
    int sign = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int s = samples[i] > 0.0f ? 1 : (samples[i] < 0.0f ? -1 : 0);
        if (s != 0 && sign != 0 && s != sign) ++crossings;
        if (s != 0) sign = s;
    }
    return crossings;
}

// A plain wave crosses zero twice a period, hence the half: 882 crossings in kRate samples read as
// 441 Hz. One crossing more or less shifts the result by kRate / (2 * count), which is 5 Hz for a
// tenth of a second, so the tolerances below grow as windows shrink. The count must be above zero.
float EstimateHz(const float* samples, std::size_t count) {
    return static_cast<float>(ZeroCrossings(samples, count)) * 0.5f * kRate / static_cast<float>(count);
}

float EstimateHz(const Buffer& samples) { return EstimateHz(samples.data(), samples.size()); }

// Sums in double so that long buffers don't lose small squares to rounding. No samples give 0
// instead of a division by zero.
float Rms(const float* samples, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return count > 0 ? static_cast<float>(std::sqrt(sum / static_cast<double>(count))) : 0.0f;
}

// std::max keeps the old peak when compared with a NaN, so a NaN doesn't show here; a test that
// cares must look for it separately.
float Peak(const Buffer& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

// With the start and end pitch equal, the sweep curve has nothing to do and the pitch stays put.
Buffer Sine(float hz, float seconds, float amplitude) {
    return Synth::Tone({.startHz = hz, .endHz = hz, .amplitude = amplitude}, seconds);
}

// Mixing moves every playing voice on, so several tests call this just to pass time and drop the
// result.
Buffer MixMono(Mixer& mixer, int frames) {
    Buffer out(static_cast<std::size_t>(frames));
    mixer.Mix(out.data(), frames, 1);
    return out;
}

std::shared_ptr<const AudioClip> MakeWhoosh() {
    Buffer noise = Synth::Noise(0.35f, 1234u);
    Buffer swept = Synth::BandPass(std::move(noise), 300.0f, 3000.0f, 2.0f);
    Buffer shaped = Synth::ApplyAdsr(std::move(swept), {.attack = 0.12f, .decay = 0.05f, .sustain = 0.6f, .release = 0.15f});
    return Synth::ToClip("whoosh", Synth::Fade(Synth::Normalise(std::move(shaped), 0.8f)));
}


// Values outside -1 to 1 go to the nearer limit, while a NaN, which has no nearer limit, becomes
// silence.
TEST(AudioClipTest, ClampsSamplesAndReportsLength) {
    const AudioClip clip("c", {2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f});
    EXPECT_EQ(clip.Name(), "c");
    EXPECT_EQ(clip.Samples(), (std::vector<float>{1.0f, -1.0f, 0.0f, 0.5f}));
    // Half of kRate samples is half a second, so the length counts one sample per frame.
    EXPECT_FLOAT_EQ(AudioClip("s", Buffer(kRate / 2)).LengthSeconds(), 0.5f);
}

TEST(AudioClipTest, ADeferredClipIsMadeOnceWhenFirstReadOrPlayed) {
    int made = 0;
    const auto clip = AudioClip::Deferred([&made] {
        ++made;
        return std::make_shared<const AudioClip>("late", Buffer{0.25f, 3.0f});
    });
    EXPECT_FALSE(clip->Made());
    EXPECT_EQ(made, 0);
    // The first read of the contents, and so the point where the maker runs. The checks before it
    // ask Made() and the counter, which must not set it off.
    EXPECT_EQ(clip->FrameCount(), 2);
    EXPECT_EQ(clip->Name(), "late");
    // 3.0 comes back as 1.0: the samples of a deferred clip are clamped like those of a clip made
    // directly.
    EXPECT_EQ(clip->Samples(), (Buffer{0.25f, 1.0f}));
    EXPECT_TRUE(clip->Made());
    EXPECT_EQ(made, 1);

    // The mixer reads a clip's length as it starts a voice: an unmade one is made there, on
    // the playing thread, and plays.
    int later = 0;
    const auto played = AudioClip::Deferred([&later] {
        ++later;
        return std::make_shared<const AudioClip>("played", Buffer(100, 0.5f));
    });
    Mixer mixer;
    EXPECT_GT(mixer.Play(played, 1.0f, 1.0f), 0);
    EXPECT_EQ(later, 1);

    // A maker that gives nothing leaves an empty clip, which the mixer refuses as it does any.
    const auto nothing = AudioClip::Deferred([] { return std::shared_ptr<const AudioClip>(); });
    EXPECT_EQ(nothing->FrameCount(), 0);
    EXPECT_TRUE(nothing->Made());
    EXPECT_EQ(mixer.Play(nothing, 1.0f, 1.0f), 0);
}


TEST(SynthTest, NoiseIsRepeatableForASeedAndWhite) {
    const Buffer a = Synth::Noise(0.5f, 7u);
    // The same seed must give equal samples bit for bit, so this compares exactly and not within a
    // tolerance.
    EXPECT_EQ(a, Synth::Noise(0.5f, 7u));
    EXPECT_NE(a, Synth::Noise(0.5f, 8u));
    ASSERT_EQ(a.size(), static_cast<std::size_t>(kRate / 2));
    double sum = 0.0;
    for (float s : a) {
        // ASSERT and not EXPECT, so that one bad generator stops the test instead of printing
        // thousands of failures.
        ASSERT_GE(s, -1.0f);
        ASSERT_LE(s, 1.0f);
        sum += s;
    }
    EXPECT_NEAR(sum / static_cast<double>(a.size()), 0.0, 0.02);
    // Values spread evenly over -1 to 1 have a mean of 0 and an RMS of 1 / sqrt(3), about 0.577.
    // Noise bunched around zero would pass the mean check and fail this one.
    EXPECT_NEAR(Rms(a.data(), a.size()), 1.0f / std::sqrt(3.0f), 0.02f);
    EXPECT_NEAR(Peak(Synth::Noise(0.5f, 7u, 0.25f)), 0.25f, 0.01f);
}

TEST(SynthTest, EveryWaveHasItsFrequencyAndAmplitude) {
    for (Synth::Wave wave : {Synth::Wave::Sine, Synth::Wave::Triangle, Synth::Wave::Square, Synth::Wave::Saw}) {
        SCOPED_TRACE(static_cast<int>(wave));
        const Buffer tone = Synth::Tone({.wave = wave, .startHz = 441.0f, .endHz = 441.0f, .amplitude = 0.8f}, 1.0f);
        ASSERT_EQ(tone.size(), static_cast<std::size_t>(kRate));
        // One second holds about 882 crossings, and 2 Hz allows four of them to be gained or lost.
        EXPECT_NEAR(EstimateHz(tone), 441.0f, 2.0f);
        EXPECT_LE(Peak(tone), 0.8f + 1e-5f);
        // The samples can fall beside a wave's crest, so the measured peak may sit a little under
        // the amplitude.
        EXPECT_GE(Peak(tone), 0.75f);
    }
}

TEST(SynthTest, SweepFollowsItsCurve) {
    struct Case {
        Synth::Sweep sweep;
        float middleHz;
    };
    // Halfway from 200 to 800 Hz, a linear sweep is at their mean, (200 + 800) / 2 = 500, and an
    // exponential one at their geometric mean, sqrt(200 * 800) = 400.
    for (const Case& c : {Case{Synth::Sweep::Linear, 500.0f}, Case{Synth::Sweep::Exponential, 400.0f}}) {
        SCOPED_TRACE(c.middleHz);
        const Buffer tone = Synth::Tone({.startHz = 200.0f, .endHz = 800.0f, .sweep = c.sweep}, 1.0f);
        const std::size_t window = kRate / 10;
        // The window is centred on the middle sample. The pitch moves within it, so the estimate
        // is an average and gets 5 percent of room.
        EXPECT_NEAR(EstimateHz(tone.data() + kRate / 2 - window / 2, window), c.middleHz, c.middleHz * 0.05f);
        EXPECT_LT(EstimateHz(tone.data(), window), 250.0f);
        EXPECT_GT(EstimateHz(tone.data() + tone.size() - window, window), 700.0f);
    }
}

TEST(SynthTest, VibratoWobblesThePitchAroundItsCentre) {
    const Buffer voice =
        Synth::Tone({.startHz = 500.0f, .endHz = 500.0f, .vibratoHz = 5.0f, .vibratoDepth = 0.2f}, 0.2f);
    // A 5 Hz wobble takes 0.2 seconds, the whole buffer, so a quarter of its period is kRate / 20
    // samples.
    const std::size_t quarterPeriod = kRate / 20;
    // This window runs from 1/8 to 3/8 of the wobble, around its crest at 1/4; the next runs from
    // 5/8 to 7/8, around its trough at 3/4. Averaged over such a window the pitch stays short of
    // the extremes, so the limits are 560 and 440 and not 600 and 400.
    const float high = EstimateHz(voice.data() + quarterPeriod / 2, quarterPeriod);
    const float low = EstimateHz(voice.data() + 5 * quarterPeriod / 2, quarterPeriod);
    EXPECT_GT(high, 560.0f);
    EXPECT_LT(low, 440.0f);
    // One full wobble spends as long above the centre as below it, so the overall estimate comes
    // back to 500 Hz.
    EXPECT_NEAR(EstimateHz(voice), 500.0f, 10.0f);
}

TEST(SynthTest, FiltersPassTheirBandAndCutTheRest) {
    using Filter = Buffer (*)(Buffer);
    struct Case {
        const char* name;
        Filter filter;
        float hz;
        float minGain;
        float maxGain;
    };
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // type of the table.
    const Filter low = [](Buffer b) { return Synth::LowPass(std::move(b), 1000.0f); };
    const Filter high = [](Buffer b) { return Synth::HighPass(std::move(b), 1000.0f); };
    const Filter band = [](Buffer b) { return Synth::BandPass(std::move(b), 1000.0f, 1000.0f, 2.0f); };
    const Case cases[] = {
        {"low-pass keeps low", low, 200.0f, 0.9f, 1.05f},   {"low-pass cuts high", low, 8000.0f, 0.0f, 0.2f},
        {"high-pass cuts low", high, 200.0f, 0.0f, 0.25f},  {"high-pass keeps high", high, 8000.0f, 0.9f, 1.05f},
        {"band-pass keeps centre", band, 1000.0f, 0.9f, 1.05f}, {"band-pass cuts below", band, 200.0f, 0.0f, 0.2f},
        {"band-pass cuts above", band, 8000.0f, 0.0f, 0.2f},
    };
    // The first twentieth of a second is left out of both levels, so a filter's start-up doesn't
    // count towards its gain.
    const std::size_t settle = kRate / 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Buffer in = Sine(c.hz, 0.5f, 0.5f);
        // The filter gets a copy, so the input is still there to measure the gain against.
        const Buffer out = c.filter(in);
        ASSERT_EQ(out.size(), in.size());
        const float gain = Rms(out.data() + settle, out.size() - settle) / Rms(in.data() + settle, in.size() - settle);
        EXPECT_GE(gain, c.minGain);
        EXPECT_LE(gain, c.maxGain);
    }
}

TEST(SynthTest, BandPassSweepMovesTheBand) {
    const std::size_t window = kRate / 25;
    // Measures a steady tone near the start and at the end of a band moving from 300 to 3000 Hz.
    // The 300 Hz tone must be let through early and cut late, and the 3000 Hz tone the other way
    // round.
    const auto gains = [window](float hz) {
        const Buffer in = Sine(hz, 1.0f, 0.5f);
        const Buffer out = Synth::BandPass(in, 300.0f, 3000.0f, 3.0f);
        const float inLevel = Rms(in.data(), in.size());
        // The early window of 40 ms starts 10 ms in, past the filter's first response but before
        // the band has moved far.
        return std::pair{Rms(out.data() + window / 4, window) / inLevel,
                         Rms(out.data() + out.size() - window, window) / inLevel};
    };
    const auto [lowAtStart, lowAtEnd] = gains(300.0f);
    const auto [highAtStart, highAtEnd] = gains(3000.0f);
    EXPECT_GT(lowAtStart, 0.5f);
    EXPECT_LT(lowAtEnd, 0.1f);
    EXPECT_LT(highAtStart, 0.1f);
    EXPECT_GT(highAtEnd, 0.5f);
}

// Two rules for bad input: functions that make sound return an empty buffer, and functions that
// change a buffer hand it back as it was.
TEST(SynthTest, BadArgumentsLogAndChangeNothing) {
    const Buffer input = Sine(440.0f, 0.01f, 0.5f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Synth::Tone({}, 0.0f).empty());
    EXPECT_TRUE(Synth::Tone({}, Synth::kMaxSeconds * 2.0f).empty());
    EXPECT_TRUE(Synth::Tone({.startHz = 440.0f, .endHz = 30000.0f}, 0.1f).empty());
    EXPECT_TRUE(Synth::Tone({.amplitude = 2.0f}, 0.1f).empty());
    EXPECT_TRUE(Synth::Noise(nan, 1u).empty());
    // The last number of a layer is its start in seconds, and a start before zero refuses the mix.
    EXPECT_TRUE(Synth::Mix({{input, 1.0f, -1.0f}}).empty());
    EXPECT_EQ(Synth::LowPass(input, 0.0f), input);
    EXPECT_EQ(Synth::HighPass(input, nan), input);
    EXPECT_EQ(Synth::BandPass(input, 500.0f, 900.0f, 0.0f), input);
    EXPECT_EQ(Synth::ApplyAdsr(input, {.sustain = 1.5f}), input);
    EXPECT_EQ(Synth::ExpDecay(input, 0.0f), input);
    EXPECT_EQ(Synth::Normalise(input, 2.0f), input);
    EXPECT_EQ(Synth::Fade(input, -1.0f), input);
}

// Made a stretch at a time, in stretches of any length, a tone and a filter give the very
// samples of the call; bad arguments give what the call gives.
TEST(SynthTest, StretchesGiveTheSamplesOfTheWholeCall) {
    const Synth::ToneShape shape{.wave = Synth::Wave::Saw, .startHz = 300.0f, .endHz = 900.0f,
                                 .sweep = Synth::Sweep::Exponential, .vibratoHz = 6.0f, .vibratoDepth = 0.05f};
    const Buffer noise = Synth::Noise(0.3f, 7u);
    for (const std::size_t stretch : {std::size_t{1}, std::size_t{997}, std::size_t{1} << 20}) {
        Synth::Stretches tone = Synth::Stretches::Tone(shape, 0.3f);
        Synth::Stretches filter = Synth::Stretches::BandPass(noise, 500.0f, 2500.0f, 2.0f);
        // Starts at one because the Step that returns true leaves the loop uncounted. Ten samples
        // in stretches of four would take (10 + 3) / 4 = 3 steps: two that return false and a last
        // one that returns true. The noise lasts 0.3 seconds like the tone, so its size serves for
        // the count.
        int steps = 1;
        while (!tone.Step(stretch)) ++steps;
        EXPECT_EQ(steps, static_cast<int>((noise.size() + stretch - 1) / stretch)) << stretch;
        // Three steps leave most of the filter undone for short stretches, so Take has to finish
        // it. With the longest stretch the first step does it all, and the other two must do no
        // harm.
        for (int i = 0; i < 3; ++i) filter.Step(stretch);
        EXPECT_EQ(tone.Take(), Synth::Tone(shape, 0.3f)) << stretch;
        EXPECT_EQ(filter.Take(), Synth::BandPass(noise, 500.0f, 2500.0f, 2.0f)) << "the rest done by Take, " << stretch;
    }
    EXPECT_TRUE(Synth::Stretches::Tone({}, 0.0f).Take().empty());
    Synth::Stretches refused = Synth::Stretches::BandPass(noise, 500.0f, 900.0f, 0.0f);
    EXPECT_TRUE(refused.Step(1)) << "nothing to do";
    EXPECT_EQ(refused.Take(), noise);
}

TEST(SynthTest, EnvelopesShapeTheLevelOverTime) {
    // A flat input of ones makes the output equal to the envelope itself, so levels can be read
    // straight off it.
    const Buffer flat(kRate, 1.0f);
    const Buffer adsr = Synth::ApplyAdsr(flat, {.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f});
    EXPECT_FLOAT_EQ(adsr.front(), 0.0f);
    // Halfway up the 0.1 second attack. The release takes the last 0.2 seconds, so 0.1 seconds
    // before the end the level is half of the 0.5 sustain, 0.25.
    EXPECT_NEAR(adsr[kRate / 20], 0.5f, 0.01f);
    EXPECT_NEAR(adsr[kRate / 10], 1.0f, 0.01f);
    EXPECT_NEAR(adsr[kRate / 2], 0.5f, 0.01f);
    EXPECT_NEAR(adsr[kRate - kRate / 10], 0.25f, 0.01f);
    EXPECT_NEAR(adsr.back(), 0.0f, 1e-6f);

    // The time given acts as a half-life: 0.5 after 0.1 seconds and 0.25 after 0.2.
    const Buffer decay = Synth::ExpDecay(flat, 0.1f);
    EXPECT_FLOAT_EQ(decay.front(), 1.0f);
    EXPECT_NEAR(decay[kRate / 10], 0.5f, 0.01f);
    EXPECT_NEAR(decay[kRate / 5], 0.25f, 0.01f);
}

TEST(SynthTest, FadeSilencesBothEndsEvenOnTinyBuffers) {
    const Buffer faded = Synth::Fade(Buffer(kRate / 10, 1.0f), 0.01f);
    EXPECT_FLOAT_EQ(faded.front(), 0.0f);
    EXPECT_FLOAT_EQ(faded.back(), 0.0f);
    EXPECT_FLOAT_EQ(faded[faded.size() / 2], 1.0f);
    // kRate / 200 is 5 ms, the middle of the 10 ms fade.
    EXPECT_NEAR(faded[kRate / 200], 0.5f, 0.01f);

    // A one-second fade on five samples is far longer than the buffer, yet the ends must still
    // reach zero.
    const Buffer tiny = Synth::Fade(Buffer(5, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(tiny.front(), 0.0f);
    EXPECT_FLOAT_EQ(tiny.back(), 0.0f);
}

TEST(SynthTest, MixAndNormaliseCombineLayers) {
    // The second layer starts 2 / kRate seconds in, at sample 2, with gain 2. Sample 2 is
    // therefore 0.5 + 2.0 = 2.5 and sample 3, past the end of the first layer, is 2.0. Nothing is
    // clamped at this stage.
    const Buffer mixed = Synth::Mix({{{1.0f, 1.0f, 1.0f}, 0.5f}, {{1.0f, 1.0f}, 2.0f, 2.0f / kRate}});
    EXPECT_EQ(mixed, (Buffer{0.5f, 0.5f, 2.5f, 2.0f}));
    EXPECT_TRUE(Synth::Mix({}).empty());

    const Buffer normalised = Synth::Normalise(mixed, 0.8f);
    EXPECT_FLOAT_EQ(Peak(normalised), 0.8f);
    // The scale is 0.8 / 2.5 = 0.32, and 0.5 * 0.32 = 0.16.
    EXPECT_FLOAT_EQ(normalised[0], 0.16f);
    // Silence has a peak of zero to divide by, so it must come back unchanged.
    EXPECT_EQ(Synth::Normalise(Buffer(8, 0.0f)), Buffer(8, 0.0f));
}

TEST(SynthTest, WhooshRisesAndPlaysToTheEnd) {
    const std::shared_ptr<const AudioClip> whoosh = MakeWhoosh();
    const Buffer& samples = whoosh->Samples();
    ASSERT_FALSE(samples.empty());
    EXPECT_NEAR(Peak(samples), 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(samples.front(), 0.0f);
    EXPECT_FLOAT_EQ(samples.back(), 0.0f);
    const std::size_t third = samples.size() / 3;
    // The crossing rate of filtered noise follows the band, so a rising sweep shows as a higher
    // estimate in the last third than in the first.
    EXPECT_GT(EstimateHz(samples.data() + 2 * third, third), 2.0f * EstimateHz(samples.data(), third));

    Mixer mixer;
    const int id = mixer.Play(whoosh, 1.0f, 1.0f);
    MixMono(mixer, whoosh->FrameCount());
    EXPECT_FALSE(mixer.IsPlaying(id));
}


TEST(MixerTest, PitchScalesFrequencyAndLength) {
    const auto clip = Synth::ToClip("sine", Sine(441.0f, 0.2f, 0.5f));
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(pitch);
        Mixer mixer;
        const int id = mixer.Play(clip, 1.0f, pitch);
        // Pitch 2 uses up two clip frames per output frame, so the voice lasts half as long. The
        // 1000 spare frames below make sure it ends within the one mix.
        const int expectedFrames = static_cast<int>(std::ceil(clip->FrameCount() / pitch));
        std::vector<float> stereo(static_cast<std::size_t>(expectedFrames + 1000) * 2);
        mixer.Mix(stereo.data(), expectedFrames + 1000, 2);
        EXPECT_FALSE(mixer.IsPlaying(id));

        Buffer left;
        for (std::size_t i = 0; i < stereo.size(); i += 2) {
            ASSERT_EQ(stereo[i], stereo[i + 1]);
            left.push_back(stereo[i]);
        }
        // Searches from the back for the last sample that isn't zero; its distance from rend() is
        // the number of frames up to and including it. The tolerance of 2 covers a sine that
        // happens to end near zero.
        const auto lastSound = std::find_if(left.rbegin(), left.rend(), [](float s) { return s != 0.0f; });
        const auto played = static_cast<int>(left.rend() - lastSound);
        EXPECT_NEAR(played, expectedFrames, 2);
        EXPECT_NEAR(EstimateHz(left.data(), static_cast<std::size_t>(played)), 441.0f * pitch, 441.0f * pitch * 0.02f);
    }
}

TEST(MixerTest, QuietVoicePassesUntouchedAndLoudMixStaysInRange) {
    const auto sine = Synth::ToClip("sine", Sine(300.0f, 0.1f, 0.5f));
    Mixer quiet;
    quiet.Play(sine, 1.0f, 1.0f);
    // Compared exactly: a mix well inside the range must not be coloured by whatever holds loud
    // mixes down.
    EXPECT_EQ(MixMono(quiet, sine->FrameCount()), sine->Samples());

    const auto square = Synth::ToClip("square", Synth::Tone({.wave = Synth::Wave::Square}, 0.1f));
    Mixer loud;
    // Half of the voices ask for ten times the greatest volume, and pitches from 1.00 to 1.99 make
    // them drift apart, so the sum is both far too loud and uneven.
    for (int i = 0; i < 100; ++i) loud.Play(square, i % 2 == 0 ? 1.0f : Mixer::kMaxVolume * 10.0f, 1.0f + 0.01f * i);
    const Buffer out = MixMono(loud, square->FrameCount());
    for (float s : out) {
        ASSERT_TRUE(std::isfinite(s));
        ASSERT_GE(s, -1.0f);
        ASSERT_LE(s, 1.0f);
    }
    // Loud input must still come out loud: a mix scaled down too far would pass the range checks
    // above.
    EXPECT_GT(Peak(out), 0.95f);
}

TEST(MixerTest, VoicesEndWhenStoppedOrPlayedOut) {
    const auto clip = Synth::ToClip("short", Buffer(100, 0.25f));
    Mixer mixer;
    const int once = mixer.Play(clip, 1.0f, 1.0f);
    const int looped = mixer.Play(clip, 1.0f, 1.0f, true);
    const int stopped = mixer.Play(clip, 1.0f, 1.0f);
    EXPECT_GT(once, 0);
    EXPECT_NE(once, looped);
    EXPECT_NE(looped, stopped);
    EXPECT_EQ(mixer.VoiceCount(), 3);

    mixer.Stop(stopped);
    // An id that belongs to no voice is ignored.
    mixer.Stop(9999);
    EXPECT_FALSE(mixer.IsPlaying(stopped));
    // 99 of the 100 frames, then the last one, pin the end of the voice to the exact frame.
    MixMono(mixer, 99);
    EXPECT_TRUE(mixer.IsPlaying(once));
    MixMono(mixer, 1);
    EXPECT_FALSE(mixer.IsPlaying(once));

    // Ten rounds of the 100-frame clip. The other voices are gone, so 0.25 in the middle comes
    // from the loop alone.
    const Buffer loopOut = MixMono(mixer, 1000);
    EXPECT_TRUE(mixer.IsPlaying(looped));
    EXPECT_NEAR(loopOut[500], 0.25f, 1e-6f);
    mixer.StopAll();
    EXPECT_FALSE(mixer.IsPlaying(looped));
    EXPECT_EQ(mixer.VoiceCount(), 0);
    EXPECT_EQ(MixMono(mixer, 16), Buffer(16, 0.0f));
}

TEST(MixerTest, SetPitchAndVolumeActOnThePlayingVoice) {
    const auto clip = Synth::ToClip("sine", Sine(441.0f, 1.0f, 0.5f));
    Mixer mixer;
    const int id = mixer.Play(clip, 1.0f, 1.0f, true);
    const int block = kRate / 10;
    EXPECT_NEAR(EstimateHz(MixMono(mixer, block)), 441.0f, 10.0f);
    mixer.SetPitch(id, 2.0f);
    EXPECT_NEAR(EstimateHz(MixMono(mixer, block)), 882.0f, 15.0f);
    mixer.SetVolume(id, 0.5f);
    // The clip's amplitude of 0.5 at volume 0.5 gives 0.25.
    EXPECT_NEAR(Peak(MixMono(mixer, block)), 0.25f, 0.01f);
    mixer.SetVolume(id, 0.0f);
    EXPECT_EQ(Peak(MixMono(mixer, block)), 0.0f);
    // Volume zero mutes a voice without ending it.
    EXPECT_TRUE(mixer.IsPlaying(id));
}

TEST(MixerTest, NonPositivePitchPausesSilently) {
    const auto clip = Synth::ToClip("short", Buffer(100, 0.5f));
    for (float pitch : {0.0f, -1.0f}) {
        SCOPED_TRACE(pitch);
        Mixer mixer;
        const int id = mixer.Play(clip, 1.0f, pitch);
        ASSERT_GT(id, 0);
        // A paused voice gives zeros and doesn't hold its current sample of 0.5. Its position
        // stays too: after 1000 paused frames, it still needs all 100 at pitch 1 to end.
        EXPECT_EQ(MixMono(mixer, 1000), Buffer(1000, 0.0f));
        EXPECT_TRUE(mixer.IsPlaying(id));
        mixer.SetPitch(id, 1.0f);
        MixMono(mixer, 99);
        EXPECT_TRUE(mixer.IsPlaying(id));
        MixMono(mixer, 1);
        EXPECT_FALSE(mixer.IsPlaying(id));
    }
}

TEST(MixerTest, MasterVolumeScalesEverything) {
    const auto clip = Synth::ToClip("flat", Buffer(64, 0.5f));
    Mixer mixer;
    mixer.masterVolume = 0.5f;
    mixer.Play(clip, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(MixMono(mixer, 8)[4], 0.25f);
    mixer.masterVolume = std::numeric_limits<float>::quiet_NaN();
    // Just 16 of the 64 frames have been mixed by now, so the silence comes from the NaN volume
    // and not from the end of the voice.
    EXPECT_EQ(MixMono(mixer, 8), Buffer(8, 0.0f));
}

TEST(MixerTest, BadArgumentsAreRejected) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto clip = Synth::ToClip("short", Buffer(100, 0.5f));
    Mixer mixer;
    // Zero is the id of a refused play, so ids of real voices are above it. An infinite pitch is
    // refused here, whereas zero and negative ones are accepted and pause the voice.
    EXPECT_EQ(mixer.Play(nullptr, 1.0f, 1.0f), 0);
    EXPECT_EQ(mixer.Play(std::make_shared<const AudioClip>(), 1.0f, 1.0f), 0);
    EXPECT_EQ(mixer.Play(clip, nan, 1.0f), 0);
    EXPECT_EQ(mixer.Play(clip, -1.0f, 1.0f), 0);
    EXPECT_EQ(mixer.Play(clip, 1.0f, std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(mixer.VoiceCount(), 0);

    const int id = mixer.Play(clip, 1.0f, 1.0f);
    // A NaN leaves the old pitch and volume in place, which the next checks show: the level is
    // still 0.5 and the voice still ends at frame 100.
    mixer.SetPitch(id, nan);
    mixer.SetVolume(id, nan);
    EXPECT_FLOAT_EQ(MixMono(mixer, 99)[50], 0.5f);
    EXPECT_TRUE(mixer.IsPlaying(id));
    MixMono(mixer, 1);
    EXPECT_FALSE(mixer.IsPlaying(id));

    Buffer untouched(4, 7.0f);
    // With no channels or no buffer there is nowhere to write, so the call must return without
    // touching memory.
    mixer.Mix(untouched.data(), 4, 0);
    mixer.Mix(nullptr, 4, 2);
    EXPECT_EQ(untouched, Buffer(4, 7.0f));
}

TEST(MixerTest, GameThreadCanPlayWhileAnotherThreadMixes) {
    const auto clip = Synth::ToClip("tick", Sine(600.0f, 0.01f, 0.5f));
    Mixer mixer;
    // Written by the audio thread alone and read here after join(), so it needs no lock.
    bool inRange = true;
    std::thread audio([&] {
        std::vector<float> block(512);
        for (int i = 0; i < 400; ++i) {
            mixer.Mix(block.data(), 256, 2);
            inRange = inRange && std::all_of(block.begin(), block.end(), [](float s) { return std::fabs(s) <= 1.0f; });
        }
    });
    for (int i = 0; i < 400; ++i) {
        // A short voice may have ended on the other thread before the next calls use its id, so
        // they have to cope with an id that has just gone.
        const int id = mixer.Play(clip, 1.0f, 1.0f + 0.001f * i, i % 3 == 0);
        mixer.SetPitch(id, 1.5f);
        mixer.IsPlaying(id);
        if (i % 2 == 0) mixer.Stop(id);
    }
    audio.join();
    EXPECT_TRUE(inRange);
    mixer.StopAll();
    EXPECT_EQ(mixer.VoiceCount(), 0);
}


class AudioDeviceTest : public ::testing::Test {
protected:
    // The override priority puts this choice above one made in the environment. Setting it again
    // in TearDown keeps a driver chosen inside one test from reaching the next.
    static void UseDriver(const char* name) { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name, SDL_HINT_OVERRIDE); }
    void SetUp() override { UseDriver("dummy"); }
    void TearDown() override { UseDriver("dummy"); }

    // The fixture owns the mixer and the tests hold their device as a local, so the device is gone
    // before the mixer it was opened on.
    Mixer mixer;
    std::shared_ptr<const AudioClip> clip = Synth::ToClip("short", Buffer(100, 0.5f));
};

TEST_F(AudioDeviceTest, OpensUnderTheDummyDriverAndClosesTwice) {
    AudioDevice device;
    ASSERT_TRUE(device.Open(mixer));
    EXPECT_TRUE(device.IsOpen());
    // A second Open is refused but leaves the open device as it was.
    EXPECT_FALSE(device.Open(mixer));
    EXPECT_TRUE(device.IsOpen());
    const int id = mixer.Play(clip, 1.0f, 1.0f, true);
    mixer.Stop(id);
    device.Close();
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    ASSERT_TRUE(device.Open(mixer));
    device.Close();
}

TEST_F(AudioDeviceTest, MissingDriverLeavesTheGameSilentButWorking) {
    UseDriver("no-such-driver");
    AudioDevice device;
    EXPECT_FALSE(device.Open(mixer));
    EXPECT_FALSE(device.IsOpen());
    // Closing a device that never opened must be harmless, and the mixer works on without any
    // device.
    device.Close();
    const int id = mixer.Play(clip, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(MixMono(mixer, 10)[5], 0.5f);
    EXPECT_TRUE(mixer.IsPlaying(id));
}

TEST_F(AudioDeviceTest, DestructorClosesAnOpenDevice) {
    {
        AudioDevice device;
        ASSERT_TRUE(device.Open(mixer));
        mixer.Play(clip, 1.0f, 1.0f, true);
    }
    // The scope above ended with a looping voice still playing; the destructor must shut down
    // SDL's audio part as well as the device.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

} // namespace
}  // namespace hm::test
