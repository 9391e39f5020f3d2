/*
 * Turns a queue of raw pointer, touch and key events into one steady picture of input per frame.
 * The Push methods only append; nothing the game reads changes until Sample clears the last
 * frame's one-frame flags, replays the queue in order and empties it. Held state, position and
 * touches carry over between frames.
 */
#include "platform/core/Input.h"

#include <algorithm>
#include <cctype>

namespace hm {

void Input::PushPointerDown(Vec2 p) { queue_.push_back({Event::Kind::Down, p}); }
void Input::PushPointerMove(Vec2 p) { queue_.push_back({Event::Kind::Move, p}); }
void Input::PushPointerUp() { queue_.push_back({Event::Kind::Up, {}}); }
void Input::PushTouchDown(int id, Vec2 p) { queue_.push_back({Event::Kind::TouchDown, p, id}); }
void Input::PushTouchMove(int id, Vec2 p) { queue_.push_back({Event::Kind::TouchMove, p, id}); }
void Input::PushTouchUp(int id) { queue_.push_back({Event::Kind::TouchUp, {}, id}); }
void Input::PushKey(const std::string& name) { queue_.push_back({Event::Kind::Key, {}, 0, name}); }
void Input::PushReleaseAll() { queue_.push_back({Event::Kind::ReleaseAll, {}}); }
void Input::PushFocusLost() { queue_.push_back({Event::Kind::ReleaseAll, {}, 0, "focus"}); }

// Also drops queued events and the widgetHitTest callback, which has to be set again before
// widgets can capture presses.
void Input::Reset() { *this = Input{}; }

void Input::Sample() {
  pressed_ = released_ = false;
  capturedAtRelease_ = false;
  keys_.clear();
  focusLost_ = false;
  previousPosition_ = position_;
  auto press = [&](Vec2 p) {
    // A second down during a hold changes nothing, so the capture decided at the first press
    // stands until the release.
    if (held_) return;
    // A press is where a drag begins: a finger put down far from where the last one lifted has
    // not moved, so this frame's movement counts from the press.
    position_ = previousPosition_ = p;
    havePosition_ = true;
    held_ = pressed_ = true;
    captured_ = widgetHitTest && widgetHitTest(p);
  };
  auto release = [&] {
    if (!held_) return;
    held_ = false;
    released_ = true;
    // Release clears captured_, so its value is kept here for the rest of the frame; otherwise the
    // game would see the end of a press that belonged to a widget.
    capturedAtRelease_ = captured_;
    captured_ = false;
  };
  auto findTouch = [&](int id) {
    return std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
  };
  for (const Event& e : queue_) {
    switch (e.kind) {
      case Event::Kind::Down: press(e.p); break;
      case Event::Kind::Move:
        position_ = e.p;
        // The first known position has nothing to be measured from. Without this the pointer would
        // seem to jump there from the origin.
        if (!havePosition_) previousPosition_ = e.p;
        havePosition_ = true;
        break;
      case Event::Kind::Up: release(); break;
      case Event::Kind::TouchDown:
      case Event::Kind::TouchMove: {
        auto it = findTouch(e.id);
        if (it != touches_.end()) {
          it->position = e.p;
        } else if (e.kind == Event::Kind::TouchDown) {
          // Only a down adds a finger; a move for an id not in the list is dropped.
          touches_.push_back({e.id, e.p});
        }
        break;
      }
      case Event::Kind::TouchUp: {
        auto it = findTouch(e.id);
        if (it != touches_.end()) touches_.erase(it);
        break;
      }
      case Event::Kind::Key: keys_.push_back(e.name); break;
      case Event::Kind::ReleaseAll:
        // PushFocusLost and PushReleaseAll queue the same kind of event, and only the non-empty
        // name tells them apart.
        if (!e.name.empty()) focusLost_ = true;
        release();
        touches_.clear();
        break;
    }
  }
  queue_.clear();
}

float Input::GetAxis(const std::string& name) const {
  // A pointer going from x 100 to 125 within the frame reads as 2.5.
  if (name == "Mouse X") return (position_.x - previousPosition_.x) * 0.1f;
  if (name == "Mouse Y") return (position_.y - previousPosition_.y) * 0.1f;
  return 0;
}

// Compares without regard to letter case. The casts to unsigned char matter because tolower is
// undefined for negative char values.
bool Input::GetKeyDown(const std::string& name) const {
  auto same = [&](const std::string& k) {
    if (k.size() != name.size()) return false;
    for (size_t i = 0; i < k.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(k[i])) != std::tolower(static_cast<unsigned char>(name[i])))
        return false;
    return true;
  };
  return std::any_of(keys_.begin(), keys_.end(), same);
}

}  // namespace hm
