#pragma once

#include <memory>

#include "platform/render/AnimationClip.h"

namespace hm {

class Object;

/// The playing state of one clip on one object; shared by Animation and Animator.
class ClipPlayer {
 public:
  /// Starts `clip` from its beginning and shows its first frame at once. Null stops.
  void Play(std::shared_ptr<const AnimationClip> clip, Object& root);
  void Stop() { playing_ = false; }
  /// Moves on by dt seconds and shows the new frame; true when a Once clip ended in this call.
  bool Advance(float dt, Object& root);
  bool IsPlaying() const { return playing_; }
  const AnimationClip* Clip() const { return clip_.get(); }
  /// Seconds since the clip started, before wrapping.
  float Elapsed() const { return elapsed_; }

 private:
  std::shared_ptr<const AnimationClip> clip_;
  float elapsed_ = 0;
  bool playing_ = false;
};

}  // namespace hm
