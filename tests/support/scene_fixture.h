#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace hm::test {

/// The frame time of the scene tests: a 60 Hz display.
inline constexpr float kFrame = 1.0f / 60;

/// A world stepped by hand a frame at a time, as a test of a scene wants it: class-wide state
/// back at its start values, a throwaway in-memory store and no state-account sections, before
/// the test and again after it. Base is the gtest fixture (::testing::TestWithParam<...> too).
template <class Base = ::testing::Test>
class SceneTestOf : public Base {
 protected:
  void SetUp() override {
    World::ResetStatics();
    StateReport::ClearSections();
    Prefs().OpenInMemory();
  }
  void TearDown() override {
    StateReport::ClearSections();
    World::ResetStatics();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
  }
  /// As many frames as make s scaled seconds at full speed, to the nearest frame.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }

  World world;
};

using SceneTest = SceneTestOf<>;

}  // namespace hm::test
