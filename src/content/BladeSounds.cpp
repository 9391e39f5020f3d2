#include "content/BladeSounds.h"

#include <cmath>
#include <iterator>
#include <numbers>
#include <string>

#include "platform/audio/Synth.h"

namespace hm {

namespace {

struct Whoosh {
  float seconds;
  float fromHz;  ///< band centre at the start of the swing
  float toHz;    ///< band centre at its end
  float q;       ///< higher is a thinner, more whistling swing
  float attack;  ///< a late peak sounds like a blade coming closer
  unsigned seed;
};

// Rising sweeps read as a cut going past the ear, falling ones as a heavy swing;
// mixing both keeps a fast series of swipes from sounding like one loop.
constexpr Whoosh kWhooshes[] = {
    {0.16f, 700.0f, 2600.0f, 1.6f, 0.05f, 11u},
    {0.22f, 2400.0f, 600.0f, 1.2f, 0.07f, 23u},
    {0.28f, 500.0f, 1800.0f, 2.0f, 0.11f, 37u},
    {0.34f, 1600.0f, 450.0f, 1.4f, 0.14f, 53u},
};

std::shared_ptr<const AudioClip> MakeWhoosh(const Whoosh& w, int index) {
  Synth::Buffer b = Synth::Noise(w.seconds, w.seed, 1.0f);
  b = Synth::BandPass(std::move(b), w.fromHz, w.toHz, w.q, Synth::Sweep::Exponential);
  Synth::Adsr env;
  env.attack = w.attack;
  env.decay = 0.02f;
  env.sustain = 0.8f;
  env.release = w.seconds - w.attack - env.decay;
  b = Synth::ApplyAdsr(std::move(b), env);
  b = Synth::Normalise(std::move(b), 0.7f);
  b = Synth::Fade(std::move(b));
  return Synth::ToClip("swing_" + std::to_string(index), std::move(b));
}

struct Fart {
  float seconds;
  float fromHz, toHz;  ///< the buzz's pitch falls as the air runs out
  float flutterHz;     ///< how fast the sound flaps; 15 to 30 reads as a fart, not a motor
  float flutterDepth;  ///< 0..1: how far the level drops between flaps
  float airGain;       ///< breathy noise over the buzz
  float cutoffHz;      ///< everything above is rolled off: the soft, round part
  float secondPuff;    ///< seconds to a smaller second puff; 0 for none
  unsigned seed;
};

// From a short squeak to a long low rumble, so that a burst of swings never repeats itself.
constexpr Fart kFartShapes[] = {
    {0.20f, 150.0f, 115.0f, 26.0f, 0.55f, 0.45f, 900.0f, 0.0f, 71u},
    {0.34f, 95.0f, 70.0f, 19.0f, 0.65f, 0.30f, 650.0f, 0.0f, 83u},
    {0.55f, 180.0f, 105.0f, 23.0f, 0.50f, 0.25f, 800.0f, 0.0f, 97u},
    {0.46f, 62.0f, 48.0f, 15.0f, 0.70f, 0.35f, 500.0f, 0.0f, 101u},
    {0.30f, 120.0f, 90.0f, 21.0f, 0.60f, 0.40f, 700.0f, 0.16f, 113u},
};

Synth::Buffer Puff(const Fart& f, float seconds, float pitch) {
  Synth::ToneShape buzz;
  buzz.wave = Synth::Wave::Saw;
  buzz.startHz = f.fromHz * pitch;
  buzz.endHz = f.toHz * pitch;
  buzz.sweep = Synth::Sweep::Exponential;
  buzz.vibratoHz = f.flutterHz * 0.5f;
  buzz.vibratoDepth = 0.08f;
  Synth::Buffer tone = Synth::Tone(buzz, seconds);
  Synth::Buffer air = Synth::BandPass(Synth::Noise(seconds, f.seed, 1.0f), 160.0f, 320.0f, 0.8f);
  Synth::Buffer b = Synth::Mix({{std::move(tone), 1.0f, 0.0f}, {std::move(air), f.airGain, 0.0f}});
  // The flapping: the level swells and drops at the flutter rate, its phase drifting a little.
  const float rate = static_cast<float>(AudioClip::kSampleRate);
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float flap = 0.5f + 0.5f * std::sin(2 * std::numbers::pi_v<float> * f.flutterHz * t * (1 + 0.3f * t));
    b[i] *= 1.0f - f.flutterDepth * flap;
  }
  b = Synth::LowPass(Synth::LowPass(std::move(b), f.cutoffHz), f.cutoffHz);
  Synth::Adsr env;
  env.attack = 0.012f;
  env.decay = seconds * 0.15f;
  env.sustain = 0.75f;
  env.release = seconds * 0.45f;
  return Synth::ApplyAdsr(std::move(b), env);
}

std::shared_ptr<const AudioClip> MakeFart(const Fart& f, int index) {
  Synth::Buffer b = Puff(f, f.seconds, 1.0f);
  if (f.secondPuff > 0)
    b = Synth::Mix({{std::move(b), 1.0f, 0.0f}, {Puff(f, f.seconds * 0.6f, 0.85f), 0.6f, f.secondPuff}});
  b = Synth::Normalise(std::move(b), BladeSounds::kFartPeak);
  b = Synth::Fade(std::move(b), 0.01f);
  return Synth::ToClip("fart_" + std::to_string(index), std::move(b));
}

}  // namespace

static_assert(std::size(kWhooshes) == BladeSounds::kSwings);
static_assert(std::size(kFartShapes) == BladeSounds::kFarts);

std::vector<std::shared_ptr<const AudioClip>> BladeSounds::Farts() {
  std::vector<std::shared_ptr<const AudioClip>> clips;
  for (int i = 0; i < kFarts; ++i) clips.push_back(Fart(i));
  return clips;
}

std::shared_ptr<const AudioClip> BladeSounds::Fart(int index) {
  return index >= 0 && index < kFarts ? MakeFart(kFartShapes[index], index) : nullptr;
}

std::vector<std::shared_ptr<const AudioClip>> BladeSounds::Swings() {
  std::vector<std::shared_ptr<const AudioClip>> clips;
  for (int i = 0; i < kSwings; ++i) clips.push_back(Swing(i));
  return clips;
}

std::shared_ptr<const AudioClip> BladeSounds::Swing(int index) {
  return index >= 0 && index < kSwings ? MakeWhoosh(kWhooshes[index], index) : nullptr;
}

}  // namespace hm
