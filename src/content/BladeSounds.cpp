#include "content/BladeSounds.h"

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

}  // namespace

std::vector<std::shared_ptr<const AudioClip>> BladeSounds::Swings() {
  std::vector<std::shared_ptr<const AudioClip>> clips;
  int index = 0;
  for (const Whoosh& w : kWhooshes) clips.push_back(MakeWhoosh(w, index++));
  return clips;
}

}  // namespace hm
