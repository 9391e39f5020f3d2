#pragma once
#include <cstdint>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "round/CuttingBoard.h"

namespace hm {

/// The cave board: while the field is busy, drops a cave stake over an uncut stickman in view.
class Board_3 final : public ComponentOf<Board_3, CuttingBoard> {
 public:
  /// Scaled seconds between the end of one try and the next look at the field.
  static constexpr float kDropPeriod = 0.5f;
  /// Fewer live body parts than this (five stickmen of eleven) drop nothing.
  static constexpr size_t kMinParts = 55;
  /// Parts outside this band of world y are not aimed at.
  static constexpr float kHighestTarget = 8.8f;
  static constexpr float kLowestTarget = -3.8f;
  /// Stakes start above the view, so they fall into sight.
  static constexpr float kDropY = 11.8f;
  static constexpr float kDropZ = 1.0f;

  /// The cave stake template (PickCave); set on the template.
  Handle<Object> pickCave;
  /// Stakes dropped by this board in this scene.
  int32_t droppedCount = 0;

  void Start() override;

 private:
  Routine SpawnPicks();
};

}  // namespace hm
