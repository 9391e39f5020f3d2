#pragma once
#include <array>
#include <cstdint>

#include "platform/core/Component.h"

namespace hm {

/// Base of every mission kind, and the career's mission counters, which
/// accumulate over games (all 0 at the start).
class Missions : public Component {
 public:
  static int32_t countAnnihilation;
  static int32_t countAllAnnihilation;
  static int32_t countSaveLive;
  static int32_t countSaveLifeGhost;
  static int32_t countSliceHead;
  static int32_t countSliceHeadOfBlade_1;
  static int32_t countSliceHeadOfBlade_3;
  static int32_t countSliceArm;
  static int32_t countBlueSlice;
  static int32_t countOutlastWave;
  static int32_t countMode_1;
  static int32_t countSawUse;

  struct Counter {
    const char* name;
    int32_t* value;
  };
  /// Every counter with its name, for resets and reports.
  static const std::array<Counter, 12>& Counters();
};

}  // namespace hm
