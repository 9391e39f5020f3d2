#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"

namespace hm {

/// A sound button, in the menu and on the pause panel: a tap turns every sound on or off,
/// stored at once; while sound is off its note is crossed out. The note itself is the
/// button's face, so an off button never reads as the close cross beside it.
class SoundToggle final : public ComponentOf<SoundToggle> {
 public:
  Handle<Object> strike;  ///< laid over the note; shown exactly while sound is off

  void Start() override;
  /// The other button, or a store read at a scene start, may have changed the choice.
  void Update() override;
  void Toggle();

 private:
  void Refresh();
};

}  // namespace hm
