#pragma once
#include "platform/core/Component.h"

namespace hm {

/// A HUD flash: its widget grows from scale 1 to `scaleTo` while its pictures fade from
/// `alphaFrom` to clear, then it hides (or, made for one flash, removes itself). Real seconds,
/// so a loss felt in slow motion is as quick as any other.
class PopFade final : public ComponentOf<PopFade> {
 public:
  float seconds = 0.4f;
  float scaleTo = 1;
  float alphaFrom = 1;
  float fadeFrom = 0;  ///< share of the time it stays at full colour before fading
  bool destroyAtEnd = false;  ///< a one-off copy goes; a kept widget only hides

  /// Starts over from scale 1 and full colour, and shows the widget.
  void Play();
  void Update() override;

 private:
  void Apply(float done);

  float age = 0;
  bool playing = false;
};

}  // namespace hm
