#pragma once
#include <SDL.h>

#include "platform/core/Math.h"

namespace hm {

class Input;

/// Turns SDL's events into the engine's input. Copes with lost finger-ups
/// (focus loss releases everything), duplicate finger-downs (treated as moves)
/// and mice that SDL reports in points while we draw in pixels.
class SdlEvents {
 public:
  /// Drains SDL's queue into input; returns false when the window asked to close.
  bool Pump(Input& input, SDL_Window* window);
  /// Stops SDL from faking mouse events out of touches; we do that ourselves.
  static void ConfigureHints();
  /// Whether the window was uncovered or restored since the last call: what it showed is gone.
  bool TakeExposed() {
    const bool was = exposed_;
    exposed_ = false;
    return was;
  }
  /// Drawable size used when there is no window (tests feeding synthetic events).
  Vec2 sizeWithoutWindow{1920, 1080};

 private:
  Vec2 ToPixels(SDL_Window* window, float x, float y) const;
  Vec2 FingerToPixels(SDL_Window* window, float nx, float ny) const;
  bool haveFinger_ = false;
  bool exposed_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace hm
