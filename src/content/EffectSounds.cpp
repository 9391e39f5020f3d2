#include "content/EffectSounds.h"

#include <iterator>
#include <string>

#include "platform/audio/Synth.h"

namespace hm {

namespace {

/// A cartoon voice: a buzzy tone for the throat, a moving band for the mouth shape,
/// and a little breath noise so it does not sound like a synthesiser.
struct Voice {
  float seconds;
  float fromHz;       ///< pitch at the start of the scream
  float toHz;         ///< pitch at its end: falling reads as terror, rising as surprise
  float vibratoHz;    ///< fast and deep is a wail, slow and shallow a yell
  float vibratoDepth;
  float mouthFromHz;  ///< band centre at the start: low is "o", high is "ee"
  float mouthToHz;
  unsigned seed;
};

// One per face, so the fright on the face and the voice match.
constexpr Voice kVoices[] = {
    {1.2f, 620.0f, 380.0f, 7.0f, 0.06f, 900.0f, 1400.0f, 101u},   // "aaah" falling
    {0.9f, 480.0f, 820.0f, 5.0f, 0.04f, 700.0f, 2200.0f, 211u},   // "whaa?" rising
    {1.4f, 900.0f, 560.0f, 11.0f, 0.1f, 2400.0f, 1600.0f, 307u},  // "eeee" shrill wail
    {1.0f, 300.0f, 210.0f, 6.0f, 0.05f, 650.0f, 500.0f, 409u},    // "oooh" deep groan
};

/// Samples worked through between pauses: a fraction of a millisecond of a filter's time.
constexpr std::size_t kSamplesPerStretch = 8192;

ClipMaking MakeScream(Voice v, int index) {
  Synth::ToneShape throat;
  throat.wave = Synth::Wave::Saw;
  throat.startHz = v.fromHz;
  throat.endHz = v.toHz;
  throat.sweep = Synth::Sweep::Exponential;
  throat.vibratoHz = v.vibratoHz;
  throat.vibratoDepth = v.vibratoDepth;
  Synth::Stretches tone = Synth::Stretches::Tone(throat, v.seconds);
  while (!tone.Step(kSamplesPerStretch)) co_await ClipMaking::Pause{};
  Synth::Stretches voice = Synth::Stretches::BandPass(tone.Take(), v.mouthFromHz, v.mouthToHz, 2.5f);
  while (!voice.Step(kSamplesPerStretch)) co_await ClipMaking::Pause{};
  Synth::Stretches breath = Synth::Stretches::BandPass(Synth::Noise(v.seconds, v.seed), 1800.0f, 1200.0f, 1.0f);
  while (!breath.Step(kSamplesPerStretch)) co_await ClipMaking::Pause{};
  Synth::Buffer b = Synth::Mix({{voice.Take(), 1.0f}, {breath.Take(), 0.25f}});
  co_await ClipMaking::Pause{};
  Synth::Adsr env;
  env.attack = 0.04f;
  env.decay = 0.15f;
  env.sustain = 0.75f;
  env.release = v.seconds * 0.4f;
  b = Synth::ApplyAdsr(std::move(b), env);
  b = Synth::Normalise(std::move(b), 0.8f);
  co_return Synth::ToClip("scream_" + std::to_string(index), Synth::Fade(std::move(b)));
}

/// A cut: a low thud of flesh under a short, wet squelch.
struct Cut {
  float seconds;
  float thudHz;       ///< lower is a heavier body
  float squelchFromHz;///< the wet band sweeps down as the blade leaves
  float squelchToHz;
  unsigned seed;
};

constexpr Cut kCuts[] = {
    {0.14f, 110.0f, 2600.0f, 700.0f, 503u},
    {0.12f, 140.0f, 3200.0f, 900.0f, 601u},
    {0.2f, 90.0f, 2000.0f, 500.0f, 709u},
};

std::shared_ptr<const AudioClip> MakeCut(const Cut& c, int index) {
  Synth::ToneShape body;
  body.startHz = c.thudHz * 1.6f;
  body.endHz = c.thudHz;
  body.sweep = Synth::Sweep::Exponential;
  Synth::Buffer thud = Synth::ExpDecay(Synth::Tone(body, c.seconds), 0.03f);
  Synth::Buffer wet = Synth::BandPass(Synth::Noise(c.seconds, c.seed), c.squelchFromHz, c.squelchToHz, 4.0f);
  // A second, later splash makes it sound like more than a click.
  Synth::Buffer splash = Synth::ExpDecay(Synth::LowPass(Synth::Noise(c.seconds * 0.6f, c.seed + 1), 1200.0f), 0.02f);
  Synth::Buffer b = Synth::Mix({{std::move(thud), 0.9f},
                                {Synth::ExpDecay(std::move(wet), 0.04f), 1.0f},
                                {std::move(splash), 0.6f, c.seconds * 0.25f}});
  b = Synth::Normalise(std::move(b), 0.75f);
  return Synth::ToClip("slice_" + std::to_string(index), Synth::Fade(std::move(b), 0.003f));
}

}  // namespace

static_assert(std::size(kVoices) == EffectSounds::kScreams);
static_assert(std::size(kCuts) == EffectSounds::kSlices);

std::shared_ptr<const AudioClip> EffectSounds::Scream(int face) { return ScreamMaking(face).Finish(); }

ClipMaking EffectSounds::ScreamMaking(int face) {
  if (face >= 0 && face < kScreams) return MakeScream(kVoices[face], face);
  return ClipMaking::Whole([] { return std::shared_ptr<const AudioClip>(); });
}

std::shared_ptr<const AudioClip> EffectSounds::Slice(int index) {
  return index >= 0 && index < kSlices ? MakeCut(kCuts[index], index) : nullptr;
}

std::shared_ptr<const AudioClip> EffectSounds::LostLife() {
  // A body hitting the floor far away: a deep falling tone under a dull knock of noise.
  constexpr float kSeconds = 0.4f;
  Synth::ToneShape body;
  body.startHz = 95.0f;
  body.endHz = 42.0f;
  body.sweep = Synth::Sweep::Exponential;
  Synth::Buffer thud = Synth::ExpDecay(Synth::Tone(body, kSeconds), 0.12f);
  Synth::Buffer knock = Synth::ExpDecay(Synth::LowPass(Synth::Noise(kSeconds * 0.5f, 811u), 400.0f), 0.03f);
  Synth::Buffer b = Synth::Mix({{std::move(thud), 1.0f}, {std::move(knock), 0.7f}});
  b = Synth::Normalise(std::move(b), 0.9f);
  return Synth::ToClip("lostLife", Synth::Fade(std::move(b), 0.004f));
}

std::shared_ptr<const AudioClip> EffectSounds::Saw() { return SawMaking().Finish(); }

ClipMaking EffectSounds::SawMaking() {
  // A buzzing tone that rises as it bites, over a hiss of grinding metal.
  Synth::ToneShape motor;
  motor.wave = Synth::Wave::Saw;
  motor.startHz = 420;
  motor.endHz = 620;
  motor.vibratoHz = 28;
  motor.vibratoDepth = 0.04f;
  motor.amplitude = 0.8f;
  constexpr float kSeconds = 2.0f;
  Synth::Stretches tone = Synth::Stretches::Tone(motor, kSeconds);
  while (!tone.Step(kSamplesPerStretch)) co_await ClipMaking::Pause{};
  Synth::Stretches whine = Synth::Stretches::BandPass(tone.Take(), 900, 1600, 1.5f);
  while (!whine.Step(kSamplesPerStretch)) co_await ClipMaking::Pause{};
  Synth::Stretches grind = Synth::Stretches::BandPass(Synth::Noise(kSeconds, 907u), 3200, 4200, 2.0f);
  while (!grind.Step(kSamplesPerStretch)) co_await ClipMaking::Pause{};
  Synth::Buffer b = Synth::Mix({{whine.Take(), 1.0f}, {grind.Take(), 0.45f}});
  co_await ClipMaking::Pause{};
  Synth::Adsr env;
  env.attack = 0.05f;
  env.decay = 0.2f;
  env.sustain = 0.85f;
  env.release = 0.05f;
  b = Synth::Normalise(Synth::ApplyAdsr(std::move(b), env), 0.7f);
  co_return Synth::ToClip("circularSaw", Synth::Fade(std::move(b), 0.01f));
}

}  // namespace hm
