#pragma once
#include <SDL.h>

namespace hm::test {

/// Queues an SDL touch event as a phone's screen sends it: x and y are 0..1 of the screen.
inline void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

}  // namespace hm::test
