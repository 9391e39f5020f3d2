/*
 * Runs the wave warning from activation until it hides itself, and checks that it can run again.
 * Activation alone starts the animation, frames carry it on, and the object's own active flag
 * tells when it has ended.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "round/TxtWarningWave.h"
#include "support/scene_fixture.h"

namespace hm::test {
namespace {

class TxtWarningWaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::ResetStatics();
    warning = world.CreateObject("txtWarningWave");
    text = warning->AddComponent<Text>();
    // Hidden before the animation is added, so that nothing plays until a test activates it.
    warning->SetActive(false);
    warning->AddComponent<TxtWarningWave>();
  }
  // Gives the number of the frame in which the warning hid, counted from 1, or -1 if it outlasted
  // the limit.
  int FramesUntilHidden(int limit) {
    for (int i = 1; i <= limit; ++i) {
      world.RunFrame(kFrame);
      if (!warning->ActiveSelf()) return i;
    }
    return -1;
  }
  World world;
  Object* warning = nullptr;
  Text* text = nullptr;
};

TEST_F(TxtWarningWaveTest, PopsWobblesFadesAndHidesItself) {
  warning->SetActive(true);
  EXPECT_NEAR(warning->LocalScale().x, 0.85f, 1e-4) << "the first step of the pop comes at once";
  EXPECT_FLOAT_EQ(text->color.a, 1.0f);
  for (int i = 0; i < 9; ++i) world.RunFrame(kFrame);
  EXPECT_NEAR(warning->LocalScale().x, 1.3f, 1e-4);
  int hiddenAfter = FramesUntilHidden(400);
  ASSERT_GT(hiddenAfter, 0) << "the warning must go away by itself";
  EXPECT_NEAR(warning->LocalScale().x, 0.99f, 1e-3);
  EXPECT_FLOAT_EQ(text->color.a, 1.0f) << "the colour is whole again for the next wave";
  EXPECT_FLOAT_EQ(text->color.g, TxtWarningWave::kColour.g);
}

TEST_F(TxtWarningWaveTest, EachActivationRunsTheAnimationAgain) {
  warning->SetActive(true);
  int first = FramesUntilHidden(400);
  warning->SetActive(true);
  int second = FramesUntilHidden(400);
  EXPECT_GT(first, 0);
  // Equal lengths show that the first run leaves nothing behind that would shorten or stretch the
  // second.
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace hm::test
