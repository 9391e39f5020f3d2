#include "content/SoundClips.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "content/BladeSounds.h"
#include "content/EffectSounds.h"
#include "platform/core/WarmUp.h"

namespace hm::content {

namespace {

/// Clips made one at a time, by index, a stretch of one at a time. The set hands out deferred
/// clips at once, so that a scene loaded before the warm-up is done does not synthesise what is
/// left on its load frame: the warm-up goes on making them during the scene's first frames, and
/// a clip played before its turn is made (what is left of it) when it is played.
class ClipSet {
 public:
  using Make = ClipMaking (*)(int index);
  ClipSet(int count, Make make) {
    for (int i = 0; i < count; ++i) {
      auto making = std::make_shared<Making>(Making{make, i, {}, false});
      makings_.push_back(making);
      clips_.push_back(AudioClip::Deferred([making] { return making->Finish(); }));
    }
  }

  /// Makes the next stretch of the next clip still to be made; true once all are.
  bool MakeNext() {
    for (size_t i = 0; i < clips_.size(); ++i)
      if (!clips_[i]->Made()) {
        if (makings_[i]->Step()) clips_[i]->Make();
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
  /// One clip's synthesis, begun by its first stretch.
  struct Making {
    Make make;
    int index;
    ClipMaking making;
    bool started;
    ClipMaking& Get() {
      if (!started) making = make(index);
      started = true;
      return making;
    }
    bool Step() { return Get().Step(); }
    std::shared_ptr<const AudioClip> Finish() { return Get().Finish(); }
  };
  std::vector<std::shared_ptr<Making>> makings_;
  std::vector<std::shared_ptr<const AudioClip>> clips_;
};

/// A clip of one stretch.
template <std::shared_ptr<const AudioClip> (*kMake)(int)>
ClipMaking Whole(int index) {
  return ClipMaking::Whole([index] { return kMake(index); });
}

ClipSet& Screams() {
  static ClipSet set(EffectSounds::kScreams, &EffectSounds::ScreamMaking);
  return set;
}
ClipSet& Slices() {
  static ClipSet set(EffectSounds::kSlices, &Whole<&EffectSounds::Slice>);
  return set;
}
ClipSet& Swings() {
  static ClipSet set(BladeSounds::kSwings, &Whole<&BladeSounds::Swing>);
  return set;
}
ClipSet& LostLife() {
  static ClipSet set(1, [](int) { return ClipMaking::Whole(&EffectSounds::LostLife); });
  return set;
}
ClipSet& Saw() {
  static ClipSet set(1, [](int) { return EffectSounds::SawMaking(); });
  return set;
}

/// In the order play needs them most: the screams are the longest to make.
std::array<ClipSet*, 5> Sets() { return {&Screams(), &Saw(), &Slices(), &Swings(), &LostLife()}; }

}  // namespace

const std::vector<std::shared_ptr<const AudioClip>>& ScreamClips() { return Screams().All(); }
const std::vector<std::shared_ptr<const AudioClip>>& SliceClips() { return Slices().All(); }
const std::vector<std::shared_ptr<const AudioClip>>& SwingClips() { return Swings().All(); }
// front() needs a clip to be there: the set's count is 1 and All() fills it first.
std::shared_ptr<const AudioClip> LostLifeClip() { return LostLife().All().front(); }
std::shared_ptr<const AudioClip> SawClip() { return Saw().All().front(); }

void WarmUpSoundClips(World& world) {
  WarmUp& warmUp = WarmUp::Of(world);
  // The step may hold a bare pointer because the sets are function statics, not owned by any
  // world.
  for (ClipSet* set : Sets())
    if (!set->Done()) warmUp.Add([set] { return set->MakeNext(); });
}

int SoundClipsMade() {
  size_t n = 0;
  for (ClipSet* set : Sets()) n += set->Made();
  return static_cast<int>(n);
}

}  // namespace hm::content
