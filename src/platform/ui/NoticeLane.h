#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/ui/Rect.h"

namespace hm {

class RectTransform;

/// Places for a canvas's short-lived notices (warnings, hints, bonuses), so that two shown at
/// the same time never cover each other nor the canvas's controls.
///
/// The scene gives the component its lanes: widgets under the canvas, laid out clear of the
/// controls (and of anything else it keeps apart, such as cards shown at fixed places), each
/// clipping what it holds. How a notice uses it:
/// - A notice with a place of its own (a warning that pops up) calls Take when it shows: it
///   becomes a child of the first free lane from the one it prefers, centred there (its
///   anchored position (0, 0) is the lane's centre), and keeps the lane until it is hidden or
///   destroyed. Its animation goes on as before; a drift out of its lane is clipped by the lane.
///   Size such a notice so that it fits its lane at its largest scale.
/// - A notice that appears at a point of the play (a bonus over a stickman) calls Settle once
///   it is placed: it moves up, a step at a time, until it covers no other such notice, no
///   held widget and no busy lane.
/// - A widget that must stay where it is (a completed mission's card, the canvas's controls)
///   is held: settled notices keep off it while it is active.
class NoticeLane final : public ComponentOf<NoticeLane> {
 public:
  /// The lanes, in the order notices try them after their preferred one; children of a canvas.
  std::vector<Handle<Object>> lanes;
  /// Canvas units left between a settled notice and what it keeps off.
  float gap = 12;

  /// Puts `notice` into the first free lane from `preferred` on (then round from the first);
  /// when every lane is busy it shares the preferred one. A lane is busy while it holds an
  /// active notice other than this one. Returns the lane's index, or -1 without lanes.
  /// The notice's rect takes the lane's size divided by `largestScale`, the largest scale its
  /// animation reaches, so a text that shrinks to fit its rect fits whichever lane it gets.
  int Take(Object& notice, int preferred = 0, float largestScale = 1);
  /// Moves `notice`, a widget of the same canvas placed where it belongs, up until it clears
  /// every other settled notice, held widget and busy lane (down instead when up runs off the
  /// canvas; where it is when neither clears); then it counts as settled itself.
  void Settle(Object& notice);
  /// Keeps settled notices off `widget` while it is active.
  void Hold(Object& widget);
  /// Puts `widget` (a completed mission's card) on this canvas, keeping its local placement,
  /// and holds it there.
  void Place(Object& widget);

  /// True while lane `index` holds an active notice other than `except`.
  bool Busy(int index, const Object* except = nullptr) const;

  /// The live lane component of the world, or null.
  static NoticeLane* Find(World& world);

 private:
  /// The rects a settling notice must keep off, canvas units.
  void Occupied(const Object& except, std::vector<Rect>& out) const;
  /// Drops what is gone for good; a hidden widget stays listed and counts again when shown.
  static void Prune(std::vector<Handle<Object>>& list);
  /// Moves `rt` up (direction 1) or down (-1) past what it covers; false once it would leave
  /// the canvas.
  bool Clear(RectTransform& rt, const std::vector<Rect>& taken, float direction, float pixelsPerUnit) const;
  static Rect CanvasRect(const RectTransform& rt);

  std::vector<Handle<Object>> settled_;
  std::vector<Handle<Object>> held_;
};

}  // namespace hm
