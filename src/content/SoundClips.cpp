#include "content/SoundClips.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "content/BladeSounds.h"
#include "content/EffectSounds.h"
#include "platform/core/WarmUp.h"

namespace hm::content {

namespace {

/// Clips made one at a time, by index. The set hands out deferred clips at once, so that a
/// scene loaded before the warm-up is done does not synthesise what is left on its load frame:
/// the warm-up goes on making them during the scene's first frames, and a clip played before
/// its turn is made when it is played.
class ClipSet {
 public:
  using Make = std::shared_ptr<const AudioClip> (*)(int index);
  ClipSet(int count, Make make) {
    for (int i = 0; i < count; ++i) clips_.push_back(AudioClip::Deferred([make, i] { return make(i); }));
  }

  /// Makes the next clip still to be made; true once all are.
  bool MakeNext() {
    for (const auto& clip : clips_)
      if (!clip->Made()) {
        clip->Make();
        break;
      }
    return Done();
  }
  const std::vector<std::shared_ptr<const AudioClip>>& All() const { return clips_; }
  size_t Made() const {
    return static_cast<size_t>(std::count_if(clips_.begin(), clips_.end(), [](const auto& c) { return c->Made(); }));
  }
  bool Done() const { return Made() == clips_.size(); }

 private:
  std::vector<std::shared_ptr<const AudioClip>> clips_;
};

ClipSet& Screams() {
  static ClipSet set(EffectSounds::kScreams, &EffectSounds::Scream);
  return set;
}
ClipSet& Slices() {
  static ClipSet set(EffectSounds::kSlices, &EffectSounds::Slice);
  return set;
}
ClipSet& Swings() {
  static ClipSet set(BladeSounds::kSwings, &BladeSounds::Swing);
  return set;
}
ClipSet& LostLife() {
  static ClipSet set(1, [](int) { return EffectSounds::LostLife(); });
  return set;
}
ClipSet& Saw() {
  static ClipSet set(1, [](int) { return EffectSounds::Saw(); });
  return set;
}

/// In the order play needs them most: the screams are the longest to make.
std::array<ClipSet*, 5> Sets() { return {&Screams(), &Saw(), &Slices(), &Swings(), &LostLife()}; }

}  // namespace

const std::vector<std::shared_ptr<const AudioClip>>& ScreamClips() { return Screams().All(); }
const std::vector<std::shared_ptr<const AudioClip>>& SliceClips() { return Slices().All(); }
const std::vector<std::shared_ptr<const AudioClip>>& SwingClips() { return Swings().All(); }
std::shared_ptr<const AudioClip> LostLifeClip() { return LostLife().All().front(); }
std::shared_ptr<const AudioClip> SawClip() { return Saw().All().front(); }

void WarmUpSoundClips(World& world) {
  WarmUp& warmUp = WarmUp::Of(world);
  for (ClipSet* set : Sets())
    if (!set->Done()) warmUp.Add([set] { return set->MakeNext(); });
}

int SoundClipsMade() {
  size_t n = 0;
  for (ClipSet* set : Sets()) n += set->Made();
  return static_cast<int>(n);
}

}  // namespace hm::content
