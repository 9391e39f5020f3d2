/*
 * Keeps five process-wide sets of clips and makes each clip once, on demand. The warm-up steps and
 * the getters both advance a set through MakeNext, so either carries on where the other stopped.
 * MakeNext grows its vector without a lock, so both have to run on the same thread.
 */
#include "content/SoundClips.h"

#include <array>
#include <cstddef>

#include "content/BladeSounds.h"
#include "content/EffectSounds.h"
#include "platform/core/WarmUp.h"

namespace hm::content {

namespace {

/// Clips made one at a time, by index.
class ClipSet {
 public:
  using Make = std::shared_ptr<const AudioClip> (*)(int index);
  ClipSet(int count, Make make) : count_(static_cast<size_t>(count)), make_(make) {}

  /// Makes the next clip still to be made; true once all are.
  bool MakeNext() {
    // The number of clips made is also the next index, so they come in order from 0, and a call on
    // a full set only reports true.
    if (made_.size() < count_) made_.push_back(make_(static_cast<int>(made_.size())));
    return made_.size() == count_;
  }
  // The reference is handed out once the set is full; the vector does not grow after that, so it
  // stays valid.
  const std::vector<std::shared_ptr<const AudioClip>>& All() {
    while (!MakeNext()) {
    }
    return made_;
  }
  size_t Made() const { return made_.size(); }
  bool Done() const { return made_.size() == count_; }

 private:
  size_t count_;
  Make make_;
  std::vector<std::shared_ptr<const AudioClip>> made_;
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
