#pragma once
#include <array>

#include "platform/core/Math.h"

namespace hm {

/// Where the play scene's spawners, target points and lose zone stand, for a
/// camera at the origin with orthographic size 5 (a view 10 high and about
/// 17.8 wide at 16:9). Launched stickmen must rise well into the view, stay
/// there for about 2 to 4 s and drop, uncut, into the lose zone, never
/// leaving the field sideways.
struct PlayField {
  static constexpr float kViewHalfHeight = 5.0f;
  static constexpr float kViewHalfWidth = 8.9f;

  /// Just below the bottom edge, so stickmen are launched out of sight; low
  /// enough that a stickman turned upside down is still hidden.
  static constexpr float kSpawnerY = -6.6f;
  /// Spread over the middle of the view: every part aims at any target, so
  /// the outer spawners must not be so far out that a cross-field aim
  /// carries a stickman off the side.
  static constexpr std::array<float, 5> kSpawnerX{-3.2f, -1.6f, 0.0f, 1.6f, 3.2f};
  /// Whole seconds before each spawner's first launch, staggered so that the
  /// game opens with a trickle rather than a volley.
  static constexpr std::array<int, 5> kSpawnerDelay{1, 3, 2, 4, 5};

  /// The kick aims every part at a target; its strength grows with the
  /// distance, so targets far above the view give a tall, fast launch. At
  /// this height (and with the stickmen's drag and mass) the top of the
  /// flight lands in the upper half of the view.
  static constexpr float kTargetY = 6.0f;
  /// Close to the middle: the sideways speed is the target's sideways
  /// distance over its height, so these keep the drift small.
  static constexpr std::array<float, 3> kTargetX{-1.2f, 0.0f, 1.2f};

  /// A wide trigger strip under the spawners: below everything that is
  /// launched, wide enough to catch anything falling inside the field.
  static constexpr Vec2 kLoseZoneCentre{0.0f, -9.6f};
  static constexpr Vec2 kLoseZoneSize{24.0f, 2.0f};

  /// The blue wave's seven spawners stand evenly under the whole width of
  /// the screen, this far inside its edges (and so inside the side walls):
  /// aiming at the central targets, the outer ones cross the field, and the
  /// fourteen stickmen rise as a fan from edge to edge.
  static constexpr float kWaveSpawnerInset = 0.8f;
  static constexpr int kWaveSpawners = 7;
  static constexpr float kWaveSpawnerY = -6.6f;

  /// Just over the top edge, so a cut ghost's pieces are counted as they
  /// float out of sight; wider than the widest screen.
  static constexpr Vec2 kGhostDetectorCentre{0.0f, 6.4f};
  static constexpr Vec2 kGhostDetectorSize{40.0f, 1.2f};
};

}  // namespace hm
