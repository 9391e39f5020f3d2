#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hm {

class World;
class UiSystem;

/// A player for demos and soak runs: each frame it reads the world and queues
/// input as a hand would. It swipes through stickmen with drags of a few
/// frames, rests between swipes and now and then misses; spends a saw when a
/// crowd of uncut stickmen is in range; and otherwise plays through the menus
/// and panels by clicking their buttons. Its choices come from its own
/// generator, so one seed always plays the same game.
class Autoplay {
 public:
  // Tuning: what makes it look like a person at the screen.
  static constexpr int kMinDragFrames = 4, kMaxDragFrames = 7;
  static constexpr int kMinRest = 8, kMaxRest = 28;  ///< frames between swipes
  static constexpr float kMissChance = 0.15f;
  static constexpr float kMinDragPixels = 260, kMaxDragPixels = 480;  ///< at 1080 pixels high
  static constexpr int kSawCrowd = 3;           ///< uncut stickmen in range before a saw is worth it
  static constexpr int kSawCooldown = 600;      ///< frames between two saws
  static constexpr float kMenuChance = 0.3f;    ///< a finished game goes back to the menu, else restarts
  static constexpr int kClickDelay = 45;        ///< frames a player takes to find a button

  explicit Autoplay(uint64_t seed);

  /// Queues this frame's input; call before the frame runs.
  void Drive(World& world, UiSystem& ui);

  int swipes = 0;  ///< drags made
  int cuts = 0;    ///< points scored while the bot's drags were under way

 private:
  bool Click(World& world, UiSystem& ui, const std::string& widget);
  bool HandlePanels(World& world, UiSystem& ui);
  bool TrySaw(World& world, UiSystem& ui);
  bool PlanSwipe(World& world, UiSystem& ui);
  int Between(int lo, int hi);  ///< lo..hi, both included
  float Chance();

  std::mt19937_64 rng;
  int wait = 60;
  bool releaseNext = false;   ///< a click pressed last frame lifts now
  std::vector<Vec2> path;     ///< screen points of the drag under way
  size_t step = 0;
  int lastScore = 0;
  int sawCooldown = 0;
};

}  // namespace hm
