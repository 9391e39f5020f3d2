/*
 * Loads the play scene at four screen shapes and checks the camera and the starting places against
 * each. The fixture clears shared statics, opens an in-memory store and sets the screen size
 * before the load, then runs two frames and looks up the main camera. One test reloads the scene
 * with a stored setting, runs a saw attack and expects the camera back at rest. The other measures
 * spawners and the ends of the rain against the side walls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/PlayField.h"
#include "content/PlayScene.h"
#include "content/Scenes.h"
#include "effects/EffectsCam.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "progression/Saves.h"
#include "progression/SceneNames.h"
#include "round/CircularSaw.h"
#include "round/MngrGhosts.h"
#include "round/ScriptManager.h"
#include "round/Spawner.h"
#include "round/SpawnerWave.h"
#include "screens/UI.h"
#include "support/case_name.h"

namespace hm::test {
namespace {

constexpr float kFrame = 1.0f / 60;
/// A stickman's parts reach about this far from where it is made.
constexpr float kStickmanReach = 1.0f;

struct ScreenCase {
  const char* name;
  Vec2 size;
};

const ScreenCase kScreens[] = {
    {"hd", {1280, 720}}, {"full_hd", {1920, 1080}}, {"wide_phone", {2400, 1080}}, {"portrait", {1080, 1920}}};

/// The play scene on one screen shape, as the game loads it.
class PlayFieldTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void SetUp() override {
    World::ResetStatics();
    Prefs().OpenInMemory();
    content::RegisterScenes(world, nullptr);
    Screen();
    ASSERT_TRUE(world.LoadScene(kPlaySceneIndex));
    Frames(2);
    camera = Camera::Main(world);
    ASSERT_TRUE(camera);
  }
  void TearDown() override { World::ResetStatics(); }

  // Called before the load and again before each frame, so that the renderer keeps the case's size
  // throughout.
  void Screen() {
    RenderSystem::Of(world).screen = {static_cast<int>(GetParam().size.x), static_cast<int>(GetParam().size.y)};
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Screen();
      world.RunFrame(kFrame);
    }
  }
  void ExpectAtRest(const std::string& when) {
    EXPECT_EQ(camera->object().Position(), EffectsCam::kRestPosition) << when;
    EXPECT_FLOAT_EQ(camera->orthographicSize, EffectsCam::kRestSize) << when;
  }
  /// The inner faces of the side walls.
  std::pair<float, float> WallFaces() {
    // The saw holds the walls in order, left at index 0 and right at index 1, so the scene must
    // contain a saw.
    auto* saw = world.FindObjectOfType<CircularSaw>();
    return {saw->walls[0]->Position().x, saw->walls[1]->Position().x};
  }
  // The reach counts on both sides: a stickman made at x 13 spans 12 to 14, so the right face must
  // lie beyond 14.
  void ExpectInsideWalls(float x, const std::string& what) {
    const auto [left, right] = WallFaces();
    EXPECT_GT(x - kStickmanReach, left) << what << " at x " << x << " starts inside the left wall";
    EXPECT_LT(x + kStickmanReach, right) << what << " at x " << x << " starts inside the right wall";
  }

  World world;
  Camera* camera = nullptr;
};

TEST_P(PlayFieldTest, CameraRestsOnThePlayViewAndTheSawBringsItBack) {
  ExpectAtRest("at the start");
  // A career that has seen its first wave: the saw control shows.
  Prefs().SetString("hideSaw", Saves::BoolText(false));
  // The setting is stored before this second load so that the scene starts with it. The camera is
  // looked up again afterwards, since the old pointer came from the replaced scene.
  ASSERT_TRUE(world.LoadScene(kPlaySceneIndex));
  Frames(2);
  camera = Camera::Main(world);
  Object* control = UI::inst->btn_Saw.Get();
  ASSERT_TRUE(control && control->ActiveInHierarchy());
  // Something to saw, in the middle of the view.
  Object* t = world.FindTemplate("Stickman");
  ASSERT_TRUE(t);
  world.Instantiate(*t, Vec3{0, PlayField::kViewCentreY, 0}, 0);
  Frames(1);
  auto* saw = world.FindObjectOfType<CircularSaw>();
  saw->Run();
  ASSERT_TRUE(saw->Attacking());
  // The whole control goes while the saw works: the button, its count and its glow.
  EXPECT_FALSE(control->ActiveInHierarchy()) << "the saw control during the attack";
  EXPECT_FALSE(UI::inst->txt_CountSaw->object().ActiveInHierarchy()) << "the saw count during the attack";
  // The cap of 600 frames, 10 seconds of play, keeps an attack that never ends from hanging the
  // test.
  for (int i = 0; i < 600 && saw->Attacking(); ++i) Frames(1);
  Frames(CircularSaw::kCameraSteps + 2);
  ExpectAtRest("after a saw attack");
  EXPECT_TRUE(control->ActiveInHierarchy()) << "the saw control after the attack";
}

TEST_P(PlayFieldTest, NothingStartsInsideAWallAndTheRainKeepsItsSpreadWhereItFits) {
  for (Spawner* s : world.FindObjectsOfType<Spawner>()) ExpectInsideWalls(s->object().Position().x, "a spawner");
  for (const Handle<Object>& h : SpawnerWave::spawners)
    if (h) ExpectInsideWalls(h->Position().x, "a wave spawner");
  auto* ghosts = world.FindObjectOfType<MngrGhosts>();
  ASSERT_TRUE(ghosts);
  ExpectInsideWalls(-ghosts->rainSpread, "the first rain stickman");
  ExpectInsideWalls(ghosts->rainSpread, "the last rain stickman");
  EXPECT_FLOAT_EQ(ghosts->rainHeight, 12);
  const float halfWidth = PlayField::HalfWidth(camera->aspect());
  // On narrower views the spread may be smaller, and only the wall checks above bind it.
  if (halfWidth >= PlayField::kViewHalfWidth) {
    EXPECT_FLOAT_EQ(ghosts->rainSpread, 13) << "the rise's own spread";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayFieldTest, ::testing::ValuesIn(kScreens), CaseName{});

}  // namespace
}  // namespace hm::test
