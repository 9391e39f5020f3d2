/*
 * Runs one clip's clock: Play resets it and poses the object, then each Advance adds time and
 * samples again until the clip is over.
 */
#include "platform/render/ClipPlayer.h"

namespace hm {

void ClipPlayer::Play(std::shared_ptr<const AnimationClip> clip, Object& root) {
  clip_ = std::move(clip);
  elapsed_ = 0;
  playing_ = clip_ != nullptr;
  if (clip_) clip_->Sample(root, 0);
}

bool ClipPlayer::Advance(float dt, Object& root) {
  if (!playing_ || !clip_ || !(dt > 0)) return false;
  elapsed_ += dt;
  clip_->Sample(root, clip_->WrapTime(elapsed_));
  // IsOver takes the unwrapped time; wrapping is for sampling only.
  if (!clip_->IsOver(elapsed_)) return false;
  playing_ = false;
  return true;
}

}  // namespace hm
