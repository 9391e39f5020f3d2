#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace hm {

/// What every cutting board does first: puts its own picture on the play scene's backdrop (the
/// object tagged "BOARD"). The board components derive from it and add their bonus.
class CuttingBoard : public Component {
 public:
  static constexpr const char* kBackdropTag = "BOARD";

  /// The board's picture, set on the template.
  std::shared_ptr<const Sprite> board;

  /// Told by the HUD as its game-over sequence begins; true when the board paid a bonus for it.
  virtual bool PayGameOverBonus() { return false; }

 protected:
  CuttingBoard() = default;
  CuttingBoard(const CuttingBoard& o) : Component(o), board(o.board) {}

  /// Sets the backdrop's sprite to `board` and its drawing mode; a sliced board is stretched
  /// over the camera's view, so its nine-slice frame lines the screen's edges. False (with one
  /// line logged) when the scene has no backdrop.
  bool DressBackdrop(SpriteDrawMode mode);
};

}  // namespace hm
