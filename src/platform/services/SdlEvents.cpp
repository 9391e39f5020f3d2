/*
 * Drains SDL's event queue into Input whenever Pump runs, turning window coordinates into drawable
 * pixels with y pointing up. Each finger is passed on as a touch, and one finger at a time also
 * acts as the pointer, as the left mouse button does. haveFinger_ and finger_ remember which one
 * between calls, and exposed_ stays set until TakeExposed reads it.
 */
#include "platform/services/SdlEvents.h"

#include "platform/core/Input.h"

namespace hm {

void SdlEvents::ConfigureHints() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

Vec2 SdlEvents::ToPixels(SDL_Window* window, float x, float y) const {
  if (!window) return {x, sizeWithoutWindow.y - y};
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  if (SDL_GetRendererOutputSize(SDL_GetRenderer(window), &dw, &dh) != 0) SDL_GetWindowSize(window, &dw, &dh);
  if (ww <= 0 || wh <= 0) return {x, y};
  float sx = static_cast<float>(dw) / ww, sy = static_cast<float>(dh) / wh;
  // An 800x600 window drawn at 1600x1200 scales by 2, so the point (50, 100) becomes (100, 1000),
  // measured from the bottom.
  return {x * sx, dh - y * sy};
}

Vec2 SdlEvents::FingerToPixels(SDL_Window* window, float nx, float ny) const {
  if (!window) return {nx * sizeWithoutWindow.x, (1.0f - ny) * sizeWithoutWindow.y};
  int dw = 1, dh = 1;
  if (SDL_GetRendererOutputSize(SDL_GetRenderer(window), &dw, &dh) != 0) SDL_GetWindowSize(window, &dw, &dh);
  return {nx * dw, (1.0f - ny) * dh};
}

bool SdlEvents::Pump(Input& input, SDL_Window* window) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      // The loop goes on after a quit, so events queued behind it still reach input.
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED) exposed_ = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          input.PushFocusLost();
          // Forgetting the finger lets the next finger-down start a new press even if this one's
          // release never arrives.
          haveFinger_ = false;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        input.PushFocusLost();
        haveFinger_ = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input.PushPointerDown(ToPixels(window, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) input.PushPointerUp();
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          input.PushPointerMove(ToPixels(window, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_FINGERDOWN: {
        Vec2 p = FingerToPixels(window, e.tfinger.x, e.tfinger.y);
        int id = static_cast<int>(e.tfinger.fingerId);
        input.PushTouchDown(id, p);
        // The first finger down becomes the pointer and keeps that role until it lifts or focus is
        // lost; the others are touches only. If finger 2 is still down when finger 1 lifts, its
        // motion does not move the pointer.
        if (!haveFinger_) {
          haveFinger_ = true;
          finger_ = e.tfinger.fingerId;
          input.PushPointerDown(p);
        } else if (finger_ == e.tfinger.fingerId) {
          input.PushPointerMove(p);
        }
        break;
      }
      case SDL_FINGERMOTION: {
        Vec2 p = FingerToPixels(window, e.tfinger.x, e.tfinger.y);
        input.PushTouchMove(static_cast<int>(e.tfinger.fingerId), p);
        if (haveFinger_ && finger_ == e.tfinger.fingerId) input.PushPointerMove(p);
        break;
      }
      case SDL_FINGERUP:
        input.PushTouchUp(static_cast<int>(e.tfinger.fingerId));
        if (haveFinger_ && finger_ == e.tfinger.fingerId) {
          haveFinger_ = false;
          input.PushPointerUp();
        }
        break;
      case SDL_KEYDOWN:
        // A held key sends repeated key-downs; only the first is passed on.
        if (!e.key.repeat) input.PushKey(SDL_GetKeyName(e.key.keysym.sym));
        break;
      default: break;
    }
  }
  return open;
}

}  // namespace hm
