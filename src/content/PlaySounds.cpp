#include "content/PlaySounds.h"

#include <string>

#include "content/SoundClips.h"
#include "effects/Scream.h"
#include "effects/SoundSlice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace hm::content {

namespace {

// Three screams are enough for the big heads of one busy moment; a fourth at once
// would be noise. Four cut sources cover a fast swipe through a crowd within 0.1 s.
constexpr int kScreamSources = 3;
constexpr int kSliceSources = 4;
constexpr float kScreamVolume = 0.8f;
constexpr float kSliceVolume = 0.6f;

}  // namespace

void BuildPlaySounds(World& world) {
  for (int i = 0; i < kScreamSources; ++i) {
    Object* o = world.CreateObject("Scream_" + std::to_string(i));
    o->SetPosition(Scream::kParkPosition);
    o->AddComponent<AudioSource>()->volume = kScreamVolume;
    o->AddComponent<Scream>()->screamClips = ScreamClips();
  }
  for (int i = 0; i < kSliceSources; ++i) {
    Object* o = world.CreateObject("SoundSlice_" + std::to_string(i));
    o->AddComponent<AudioSource>()->volume = kSliceVolume;
    o->AddComponent<SoundSlice>()->swings = SliceClips();
  }
}

}  // namespace hm::content
