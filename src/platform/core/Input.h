#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hm {

struct Touch {
  int id = 0;
  Vec2 position;  ///< screen pixels, origin bottom-left
};

/// What the game sees of the player's hands in one frame. Raw events are queued
/// by the platform's event source (or a script) and sampled once at the start
/// of the frame, so every step of a frame sees the same input.
class Input {
 public:
  /// One queued event, as the event source or a script pushed it.
  struct Event {
    enum class Kind { Down, Move, Up, TouchDown, TouchMove, TouchUp, Key, ReleaseAll } kind = Kind::Down;
    Vec2 p{};       ///< Down, Move, TouchDown, TouchMove: screen pixels
    int id = 0;     ///< the Touch kinds: the finger
    std::string name{};  ///< Key: its name; ReleaseAll: "focus" when the focus was lost, else empty
    bool operator==(const Event&) const = default;
  };

  // --- queued by the event source; screen pixels, origin bottom-left
  void PushPointerDown(Vec2 p);
  void PushPointerMove(Vec2 p);
  void PushPointerUp();
  void PushTouchDown(int id, Vec2 p);  ///< a duplicate down for a held id is a move
  void PushTouchMove(int id, Vec2 p);
  void PushTouchUp(int id);            ///< an up for an unknown id is ignored
  void PushKey(const std::string& name);
  /// Drops every held pointer and touch (lost focus, lost finger-ups).
  void PushReleaseAll();
  /// The window lost its focus or the app went to the background: releases everything too.
  void PushFocusLost();

  /// Applies the queued events; the engine calls this once per frame.
  void Sample();
  /// The events queued since the last Sample, in order: what a recording keeps of a frame.
  const std::vector<Event>& Queued() const { return queue_; }
  /// Queues an event as Queued gave it (a recording played back).
  void Push(const Event& event) { queue_.push_back(event); }

  // --- what the game reads. A press that began on a widget belongs to the
  // widgets: the game sees no press, hold or release for it.
  bool GetMouseButton(int button = 0) const { return button == 0 && held_ && !captured_; }
  bool GetMouseButtonDown(int button = 0) const { return button == 0 && pressed_ && !captured_; }
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && released_ && !capturedAtRelease_; }
  Vec2 MousePosition() const { return position_; }
  /// "Mouse X" and "Mouse Y": pointer movement this frame in pixels × 0.1.
  float GetAxis(const std::string& name) const;
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
  bool GetKeyDown(const std::string& name) const;
  const std::vector<std::string>& KeysDown() const { return keys_; }
  /// The window lost its focus (or the app went to the background) since the last frame.
  bool FocusLost() const { return focusLost_; }

  // --- for the widget layer
  bool RawHeld() const { return held_; }
  bool RawPressed() const { return pressed_; }
  bool RawReleased() const { return released_; }
  bool PressCapturedByWidgets() const { return captured_ || capturedAtRelease_; }
  /// Asked at each press: true when a widget takes it.
  std::function<bool(Vec2)> widgetHitTest;

  void Reset();

 private:
  std::vector<Event> queue_;
  bool held_ = false, pressed_ = false, released_ = false;
  bool captured_ = false, capturedAtRelease_ = false;
  Vec2 position_, previousPosition_;
  bool havePosition_ = false;
  std::vector<Touch> touches_;
  std::vector<std::string> keys_;
  bool focusLost_ = false;
};

}  // namespace hm
