#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/ClipPlayer.h"

namespace hm {

/// Plays clips on its object: the default `clip` by itself whenever it becomes active (when
/// playAutomatically), or any of `clips` by name. Advances in Update with the scaled frame time,
/// or the real one when `unscaledTime`.
class Animation final : public ComponentOf<Animation> {
 public:
  std::shared_ptr<const AnimationClip> clip;                 ///< the default clip
  std::vector<std::shared_ptr<const AnimationClip>> clips;   ///< others, found by name
  bool playAutomatically = true;
  bool unscaledTime = false;

  /// Plays the default clip from its start; false (logged) without one.
  bool Play();
  /// Plays the clip of that name (the default one or one of `clips`) from its start; false
  /// (logged, nothing changed) when none has that name.
  bool Play(const std::string& name);
  bool IsPlaying() const { return player_.IsPlaying(); }
  /// Name of the clip playing or last played; empty when none.
  std::string CurrentClip() const;
  /// Stops where it is; the object keeps its last frame.
  void Stop() { player_.Stop(); }

  void OnEnable() override;
  void Update() override;

 private:
  ClipPlayer player_;
  bool autoPlayDue_ = false;  ///< activated before a default clip was given
};

}  // namespace hm
