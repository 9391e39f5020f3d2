/*
 * Drives the camera components through whole world frames and checks where the view ends up and
 * how large it is. The fixture makes one main camera with a TouchCamera, and each test either
 * feeds it fingers or adds another mover to it. A touch gesture is always the difference between
 * two frames, so a test needs one call of Fingers to begin it and a second to see an effect. The
 * routine tests start CameraMove on a separate object, because its life is tied to the component
 * that starts it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effects/CameraShake.h"
#include "effects/EffectsCam.h"
#include "effects/SmothCam.h"
#include "effects/TouchCamera.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/SdlEvents.h"
#include "support/scene_fixture.h"
#include "support/sdl_fingers.h"

namespace hm::test {
namespace {

/// A main camera of orthographic size 8 on a 1200 x 1600 screen (the Part's drag example).
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::ResetStatics();
    RenderSystem::Of(world).screen = {1200, 1600};
    camera = Camera::CreateMain(world, Vec3{0, 0, -10}, 8);
    touch = camera->object().AddComponent<TouchCamera>();
    world.RunFrame(kFrame);
  }
  void TearDown() override { World::ResetStatics(); }

  /// One frame with these fingers down (ids 0, 1, ...); fingers not listed are lifted.
  void Fingers(const std::vector<Vec2>& at) {
    // Lifts come first, for the ids from the list's length up to 3, so an empty list lifts all
    // four fingers and ends any gesture. Ids above 3 would never be lifted here; the tests use two
    // at most.
    for (int id = static_cast<int>(at.size()); id < 4; ++id) world.input.PushTouchUp(id);
    for (size_t i = 0; i < at.size(); ++i) world.input.PushTouchDown(static_cast<int>(i), at[i]);
    world.RunFrame(kFrame);
  }
  Vec3 Position() const { return camera->object().Position(); }
  /// The world point under a screen point now.
  Vec2 Under(Vec2 screen) const { return camera->ScreenToWorldPoint(Vec3{screen, 10}).xy(); }

  World world;
  Camera* camera = nullptr;
  TouchCamera* touch = nullptr;
};

TEST_F(CameraTest, AOneFingerDragMovesTheViewWithTheFinger) {
  Fingers({{600, 800}});
  EXPECT_EQ(Position(), (Vec3{0, 0, -10})) << "the first frame of a drag moves nothing";
  Fingers({{700, 800}});
  // 100 px x 8 / 1600 x 2 = 1 unit, against the finger.
  EXPECT_NEAR(Position().x, -1.0f, 1e-5f);
  EXPECT_NEAR(Position().y, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
  // Along the camera's own axes: a camera turned a quarter left moves down instead.
  camera->object().SetRotation(90);
  // The finger again goes 100 px to the right, a step of -1 along the camera's own x axis. Turned
  // by 90 degrees that axis points along world y, so (-1, 0) becomes (-1, -1).
  Fingers({{800, 800}});
  EXPECT_NEAR(Position().x, -1.0f, 1e-5f);
  EXPECT_NEAR(Position().y, -1.0f, 1e-5f);
  Fingers({});
  EXPECT_FALSE(touch->oldTouchPositions[0].has_value());
  EXPECT_FALSE(touch->oldTouchPositions[1].has_value());
}

TEST_F(CameraTest, APinchZoomsByTheFingerDistanceAndKeepsTheMidpointUnderTheFingers) {
  struct Case {
    const char* name;
    Vec2 from0, from1, to0, to1;
    float size;  // after the pinch
  };
  // The new size is the old one times old distance over new distance. 400 px closing to 200 gives
  // 8 x 400 / 200 = 16; 200 px opening to 400 gives 4. In the last case both sides of the diagonal
  // double from 200 to 400 px, which gives 4 again.
  const Case cases[] = {
      {"fingers halve their distance about the centre", {400, 800}, {800, 800}, {500, 800}, {700, 800}, 16},
      {"fingers spread off centre", {100, 300}, {300, 300}, {0, 300}, {400, 300}, 4},
      {"fingers move apart and sideways", {200, 1000}, {400, 1200}, {500, 900}, {900, 1300}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->object().SetPosition(Vec3{2, -1, -10});
    camera->orthographicSize = 8;
    // Lifting everything makes the next pair of fingers begin a new pinch. Without it the first
    // frame of a case would be measured against the last fingers of the case before.
    Fingers({});
    // This world point must be taken before the pinch, since afterwards the same screen point
    // shows another place. In the last case the midpoint goes from (300, 1100) to (700, 1100), so
    // the view has to pan as well as zoom to keep it under the fingers.
    const Vec2 grabbed = Under((c.from0 + c.from1) * 0.5f);
    Fingers({c.from0, c.from1});
    EXPECT_EQ(Position(), (Vec3{2, -1, -10})) << "the first frame of a pinch moves nothing";
    Fingers({c.to0, c.to1});
    EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4f);
    const Vec2 now = Under((c.to0 + c.to1) * 0.5f);
    EXPECT_NEAR(now.x, grabbed.x, 1e-3f);
    EXPECT_NEAR(now.y, grabbed.y, 1e-3f);
    EXPECT_FLOAT_EQ(Position().z, -10);
  }
}

TEST_F(CameraTest, APinchAboutTheUnmovedCentreOnlyZooms) {
  Fingers({{500, 800}, {700, 800}});
  Fingers({{400, 800}, {800, 800}});
  // The distance doubles from 200 to 400 px, so 8 becomes 4. The midpoint stays at (600, 800), the
  // middle of the screen, and so there is nothing to pan.
  EXPECT_NEAR(camera->orthographicSize, 4, 1e-5f);
  EXPECT_NEAR(Position().x, 0, 1e-5f);
  EXPECT_NEAR(Position().y, 0, 1e-5f);
}

TEST_F(CameraTest, FingersOnOnePointLeaveTheSizeAsItIsForThatFrame) {
  struct Case {
    const char* name;
    std::vector<std::vector<Vec2>> frames;
    float size;
  };
  // A size scaled by old distance over new would divide by zero in the first case and become 0 in
  // the second, so both must keep 8. The third shows that the skipped frame still counts as the
  // new start: 200 px closing to 100 gives 16.
  const Case cases[] = {
      {"coincide now", {{{500, 800}, {700, 800}}, {{600, 800}, {600, 800}}}, 8},
      {"began on one point", {{{600, 800}, {600, 800}}, {{500, 800}, {700, 800}}}, 8},
      {"zoom again once apart", {{{600, 800}, {600, 800}}, {{500, 800}, {700, 800}}, {{550, 800}, {650, 800}}}, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->object().SetPosition(Vec3{0, 0, -10});
    camera->orthographicSize = 8;
    Fingers({});
    for (const auto& frame : c.frames) Fingers(frame);
    EXPECT_TRUE(std::isfinite(camera->orthographicSize));
    EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4f);
    // Only finiteness is asked of the position, as these cases fix the size and not where the view
    // lands.
    EXPECT_TRUE(std::isfinite(Position().x) && std::isfinite(Position().y));
  }
}

TEST_F(CameraTest, LiftingAndAddingFingersNeverJumps) {
  Fingers({{500, 800}, {700, 800}});
  Fingers({{450, 800}, {750, 800}});
  const Vec3 afterPinch = Position();
  const float size = camera->orthographicSize;
  // The pair's midpoint was (600, 800), so a drag measured from there would shift the view by 150
  // px.
  Fingers({{450, 800}});  // one finger left: a drag starts, nothing moves
  EXPECT_EQ(Position(), afterPinch);
  EXPECT_FLOAT_EQ(camera->orthographicSize, size);
  // The second finger lands far from where it was lifted. Measured against the old pair, 300 px
  // apart, the new distance of about 461 px would zoom at once.
  Fingers({{450, 800}, {900, 900}});  // a second finger again: a pinch starts, nothing moves
  EXPECT_EQ(Position(), afterPinch);
  EXPECT_FLOAT_EQ(camera->orthographicSize, size);
}

TEST_F(CameraTest, TheWindowsFingerEventsDriveThePinch) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  SdlEvents events;
  // Finger events carry fractions of the window, and Pump gets no window here, so this size turns
  // them into pixels. It has to equal the fixture's screen: 0.4 and 0.6 become 480 and 720.
  events.sizeWithoutWindow = {1200, 1600};
  auto frame = [&] {
    events.Pump(world.input, nullptr);
    world.RunFrame(kFrame);
  };
  PushFinger(SDL_FINGERDOWN, 11, 0.4f, 0.5f);
  PushFinger(SDL_FINGERDOWN, 12, 0.6f, 0.5f);
  frame();
  PushFinger(SDL_FINGERMOTION, 11, 0.3f, 0.5f);
  PushFinger(SDL_FINGERMOTION, 12, 0.7f, 0.5f);
  frame();
  EXPECT_NEAR(camera->orthographicSize, 4, 1e-4f) << "the fingers spread from 240 to 480 pixels";
  EXPECT_NEAR(Position().x, 0, 1e-4f);
  EXPECT_NEAR(Position().y, 0, 1e-4f);
  PushFinger(SDL_FINGERUP, 11, 0.3f, 0.5f);
  PushFinger(SDL_FINGERUP, 12, 0.7f, 0.5f);
  frame();
  EXPECT_FALSE(touch->oldTouchPositions[0].has_value());
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

/// Starts a routine on its own object, as the defilement blade does with CameraMove.
class Starter final : public ComponentOf<Starter> {};

TEST_F(CameraTest, CameraMoveResetsTheViewAfterItsFramesAndItsHold) {
  struct Case {
    float frame;
    int framesBefore;  // frames before the hold, then after it
    int framesAfter;
  };
  // The frames after the hold are half of those before it, with an odd count rounded up: 30 gives
  // 15 and 7 gives 4. With the 45 frames of the hold the whole move takes 90 and 56 frames.
  for (const Case c : {Case{30, 30, 15}, Case{7, 7, 4}}) {
    SCOPED_TRACE(c.frame);
    camera->object().SetPosition(Vec3{3, 4, -10});
    camera->orthographicSize = 2.8f;
    Starter* starter = world.CreateObject("Blade")->AddComponent<Starter>();
    world.RunFrame(kFrame);
    starter->StartRoutine(EffectsCam::CameraMove(Vec3{-5, -5, 0}, c.frame));
    // 1/64 s frames add up exactly: the hold of 0.7 s ends in the 45th (0.703 s).
    const float dt = 1.0f / 64;
    int frames = 0;
    // The exact comparison works because the start size of 2.8 differs from the rest size and the
    // reset assigns the constant itself. The limit of 400 turns a reset that never comes into a
    // failed count instead of an endless loop.
    while (camera->orthographicSize != EffectsCam::kRestSize && frames < 400) {
      EXPECT_EQ(Position(), (Vec3{3, 4, -10})) << "the camera never moves toward the target";
      world.RunFrame(dt);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesBefore + 45 + c.framesAfter);
    EXPECT_EQ(Position(), (Vec3{0, 1.8f, -10}));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
    world.Destroy(&starter->object());
  }
}

TEST_F(CameraTest, AShakeReturnsExactlyToWhereItBeganAndGivesWayToAnyOtherMove) {
  camera->object().SetPosition(EffectsCam::kRestPosition);
  auto* shake = camera->object().AddComponent<CameraShake>();
  world.RunFrame(kFrame);
  shake->Play();
  float farthest = 0;
  for (int i = 0; i < 60 && shake->Playing(); ++i) {
    world.RunFrame(kFrame);
    farthest = std::max(farthest, (Position() - EffectsCam::kRestPosition).xy().Length());
  }
  EXPECT_FALSE(shake->Playing());
  EXPECT_GT(farthest, 0.02f) << "it did shake";
  EXPECT_LE(farthest, shake->amplitude * 1.5f) << "lightly";
  // Exact equality rules out a shake that merely subtracts its offsets again, which could leave a
  // rounding error that grows with each play.
  EXPECT_EQ(Position(), EffectsCam::kRestPosition) << "exactly the rest view again";

  shake->Play();
  world.RunFrame(kFrame);
  camera->object().SetPosition(Vec3{2, 3, -10});  // the saw zooms onto a stickman meanwhile
  for (int i = 0; i < 60; ++i) world.RunFrame(kFrame);
  EXPECT_EQ(Position(), (Vec3{2, 3, -10})) << "the other move wins; the shake leaves the camera alone";
}

TEST_F(CameraTest, CameraMoveEndsWithTheComponentThatStartedIt) {
  camera->object().SetPosition(Vec3{3, 4, -10});
  Starter* starter = world.CreateObject("Blade")->AddComponent<Starter>();
  world.RunFrame(kFrame);
  starter->StartRoutine(EffectsCam::CameraMove(Vec3{}, 30));
  for (int i = 0; i < 10; ++i) world.RunFrame(kFrame);
  // Ten frames in, the routine is still within its first 30, so the reset has not happened.
  // Switching the object off must stop it there, and the long wait shows that it does not resume.
  starter->object().SetActive(false);
  for (int i = 0; i < 200; ++i) world.RunFrame(kFrame);
  EXPECT_EQ(Position(), (Vec3{3, 4, -10}));
}

TEST_F(CameraTest, SmothCamBringsThePointAboveItsTargetToTheLowerLeftCorner) {
  Object* target = world.CreateObject("Target");
  target->SetPosition(Vec3{4, 2, 0});
  auto* follow = camera->object().AddComponent<SmothCam>();
  world.RunFrame(kFrame);
  // Nothing to follow: nothing moves.
  EXPECT_EQ(Position(), (Vec3{0, 0, -10}));
  follow->target = target->GetHandle();
  // The approach is gradual, hence the many frames and the tolerance of 0.01. Half the view is 6
  // wide and 8 high (8 x 1200 / 1600 = 6), so a corner at (4, 2.5) puts the camera near (10,
  // 10.5).
  for (int i = 0; i < 600; ++i) world.RunFrame(kFrame);
  const Vec3 corner = camera->ViewportToWorldPoint(Vec3{0, 0, 10});
  EXPECT_NEAR(corner.x, 4, 1e-2f);
  EXPECT_NEAR(corner.y, 2.5f, 1e-2f);
  EXPECT_NEAR(Position().z, -10, 1e-4f);
}

}  // namespace
}  // namespace hm::test
