#pragma once
#include <cstdint>

#include "platform/core/Component.h"

namespace hm {

/// The first game of a fresh career tells the player what to do, on the label of its own
/// object, until the first cut (the lesson of FirstRound runs meanwhile); every later
/// game hides it at once.
class SwipeHint final : public ComponentOf<SwipeHint> {
 public:
  static constexpr const char* kEnglish = "Swipe to slice!";
  static constexpr const char* kRussian = "Проведи пальцем, чтобы резать!";
  /// The notice lane it asks for (the lower one, under the warnings).
  static constexpr int kLane = 1;

  void Start() override;
  void Update() override;

 private:
  void Hide();

  int32_t cutsAtStart = 0;
};

}  // namespace hm
