#pragma once
#include <array>

#include "effects/EffectsCam.h"
#include "platform/core/Math.h"

namespace hm {

/// Where the play scene's spawners, target points and lose zone stand, for the play camera at
/// rest (EffectsCam::kRestPosition, orthographic size EffectsCam::kRestSize: a view from y -6.2
/// to 9.8, about 28.4 wide at 16:9 and 9 wide in portrait). Launched stickmen must rise well into
/// the view, stay there for about 2 to 4 s and drop, uncut, into the lose zone, never leaving the
/// field sideways.
struct PlayField {
  static constexpr float kViewCentreY = EffectsCam::kRestPosition.y;
  static constexpr float kViewHalfHeight = EffectsCam::kRestSize;
  static constexpr float kViewBottom = kViewCentreY - kViewHalfHeight;
  static constexpr float kViewTop = kViewCentreY + kViewHalfHeight;
  /// At 16:9, the shape the field is laid out for; wider screens see more of the sides.
  static constexpr float kViewHalfWidth = kViewHalfHeight * 16 / 9;

  /// Well below the bottom edge, so stickmen are launched out of sight; low enough that a
  /// stickman turned upside down is still hidden.
  static constexpr float kSpawnerY = -8.8f;
  /// Spread over the middle of the view: every part aims at any target, so the outer spawners
  /// must not be so far out that a cross-field aim carries a stickman off the side. On a screen
  /// too narrow for them (portrait) the row closes up to stay this far inside the side walls.
  static constexpr std::array<float, 5> kSpawnerX{-5.1f, -2.55f, 0.0f, 2.55f, 5.1f};
  /// More than a stickman's reach (StickmanTemplates::kSize), so that one launched turned on its
  /// side starts clear of the wall.
  static constexpr float kSpawnerInset = 1.6f;
  /// Whole seconds before each spawner's first launch, staggered so that the
  /// game opens with a trickle rather than a volley.
  static constexpr std::array<int, 5> kSpawnerDelay{1, 3, 2, 4, 5};

  /// The kick aims every part at a target; its strength grows with the distance, so a higher
  /// target gives a taller, faster launch. At this height (and with the stickmen's drag and mass)
  /// the top of the flight lands between about 4 and 7.7, in the upper half of the view, and the
  /// flight stays 3.1 to 3.6 s in view.
  static constexpr float kTargetY = 8.6f;
  /// Close to the middle: the sideways speed is the target's sideways
  /// distance over its height, so these keep the drift small.
  static constexpr std::array<float, 3> kTargetX{-1.9f, 0.0f, 1.9f};

  /// A wide trigger strip under the spawners: below everything that is
  /// launched, wide enough to catch anything falling inside the field.
  static constexpr Vec2 kLoseZoneCentre{0.0f, -13.6f};
  static constexpr Vec2 kLoseZoneSize{48.0f, 3.2f};

  /// The blue wave's seven spawners stand evenly under the whole width of
  /// the screen, this far inside its edges (and so inside the side walls):
  /// aiming at the central targets, the outer ones cross the field, and the
  /// fourteen stickmen rise as a fan from edge to edge.
  static constexpr float kWaveSpawnerInset = 1.3f;
  static constexpr int kWaveSpawners = 7;
  static constexpr float kWaveSpawnerY = kSpawnerY;

  /// Just over the top edge, so a cut ghost's pieces are counted as they
  /// float out of sight; wider than the widest screen.
  static constexpr Vec2 kGhostDetectorCentre{0.0f, kViewTop + 2.2f};
  static constexpr Vec2 kGhostDetectorSize{64.0f, 1.9f};

  /// Half the width of the view on a screen of this aspect (width over height).
  static constexpr float HalfWidth(float aspect) { return kViewHalfHeight * aspect; }
  /// Spawner `i`'s x on a screen of this aspect: as laid out, or closed up to stay inside the
  /// walls on a narrow screen.
  static float SpawnerX(size_t i, float aspect);
};

inline float PlayField::SpawnerX(size_t i, float aspect) {
  const float outer = kSpawnerX.back();
  const float room = HalfWidth(aspect) - kSpawnerInset;
  return room < outer ? kSpawnerX[i] * (room > 0 ? room : 0) / outer : kSpawnerX[i];
}

}  // namespace hm
