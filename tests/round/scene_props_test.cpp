/*
 * Checks the small props of the scenes one at a time: the menu's spawners, the cutting disk,
 * bones, blood and the debug probe. The fixture empties the list of arrival times and sets up the
 * physics, and the tests then move the world's clock on by whole frames and look at what has
 * changed. Arrival takes the stickman's place in the menu test, where each copy writes its time
 * into a list that outlives scene changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/MenuBackdrop.h"
#include "content/StickmanTemplates.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LineRibbon.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Application.h"
#include "round/Blood.h"
#include "round/Bone.h"
#include "round/Disk.h"
#include "round/Mode_1.h"
#include "round/Rayer.h"
#include "round/SpawnerMenu.h"
#include "round/ScriptManager.h"
#include "support/scene_fixture.h"

namespace hm::test {
namespace {

/// Notes the time each of its copies appears: what the menu spawners launch here.
class Arrival final : public ComponentOf<Arrival> {
 public:
  void Awake() override { times.push_back(World::Current().time.time); }
  // Static, so the times survive the copies that noted them. It has to be emptied before each
  // measurement.
  static std::vector<double> times;
};
std::vector<double> Arrival::times;

class ScenePropsTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Arrival::times.clear();
    PhysicsWorld::Of(world);
  }
  // Rounds to the nearest frame, because a quotient just under a whole number would lose one if it
  // were cut off.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
};

TEST_F(ScenePropsTest, MenuSpawnersStaggerTheirFirstLaunchesAgainAfterEverySceneChange) {
  // The template bears the ordinary stickman's name, so the menu's spawners launch this one.
  Object* arrival = world.CreateTemplate(StickmanTemplates::kOrdinaryName);
  arrival->AddComponent<Arrival>();
  world.RegisterScene(0, "Menu", [](World& w) { content::AddMenuBackdrop(w); });
  world.RegisterScene(1, "Other", [](World&) {});
  for (int visit = 0; visit < 2; ++visit) {
    Arrival::times.clear();
    world.LoadScene(0);
    Frames(1);
    const double loaded = world.time.time;
    // Late enough for the third first launch at 4 s, and too early for any second launch, which
    // comes at 5 s at the soonest.
    Seconds(4.6f);
    ASSERT_EQ(Arrival::times.size(), 3u) << "visit " << visit;
    for (size_t i = 0; i < 3; ++i)
      EXPECT_NEAR(Arrival::times[i] - loaded, 2.0 * static_cast<double>(i), 2 * kFrame) << "visit " << visit;
    Seconds(11);
    // Each has launched again by 4 + 11 s, none before 0 + 5 s.
    EXPECT_GE(Arrival::times.size(), 6u) << "visit " << visit;
    for (size_t i = 3; i < Arrival::times.size(); ++i) EXPECT_GE(Arrival::times[i] - loaded, 5 - kFrame);
    world.LoadScene(1);
    Frames(2);
  }
  // The counter runs on through the scene change: at least six launches in each of two visits.
  EXPECT_GE(SpawnerMenu::launches, 12);
}

TEST_F(ScenePropsTest, EveryContactWithTheDiskCutsAndScoresOnce) {
  StickmanTemplates::Set t = StickmanTemplates::Build(world);
  Object* man = world.Instantiate(*t.ordinary, Vec3{0, 30, 0}, 0);
  Object* disk = world.CreateObject("Disk");
  auto* cutter = disk->AddComponent<Disk>();
  Frames(1);
  Object* arm = man->Find("ArmLower_L");
  auto* box = arm->GetComponent<BoxCollider>();
  Collision contact;
  contact.object = arm;
  contact.collider = box;
  // Handed over directly without a physics step, so the disk gets exactly this one contact.
  cutter->OnCollisionEnter(contact);
  EXPECT_EQ(Mode_1::score, 1);
  EXPECT_TRUE(man->GetComponent<ScriptManager>()->sliced);
  EXPECT_FALSE(box->enabled()) << "the part cannot touch the disk again";

  Object* stone = world.CreateObject("Stone");
  Collision other;
  other.object = stone;
  other.collider = stone->AddComponent<BoxCollider>();
  cutter->OnCollisionEnter(other);
  EXPECT_EQ(Mode_1::score, 1) << "anything but a body part is ignored";
  EXPECT_TRUE(other.collider->enabled());
}

TEST_F(ScenePropsTest, ABoneFadesToOneThirdAndStays) {
  Object* bone = world.CreateObject("Bone");
  auto* sprite = bone->AddComponent<SpriteRenderer>();
  bone->AddComponent<Bone>();
  Seconds(1.7f);
  EXPECT_FLOAT_EQ(sprite->color.a, 1) << "whole for 1.8 s";
  Seconds(2.5f);
  EXPECT_NEAR(sprite->color.a, 1.0f / 3, 1e-3f);
  // The bone is 4.2 s old at the check above and 6.2 s at the next; the same value twice shows
  // that the fade has stopped.
  Seconds(2);
  EXPECT_NEAR(sprite->color.a, 1.0f / 3, 1e-3f);
}

TEST_F(ScenePropsTest, BloodGoesAfterFiveSeconds) {
  Object* blood = world.CreateObject("Blood");
  blood->AddComponent<Blood>();
  Handle<Object> kept = blood->GetHandle();
  // The two waits enclose the fifth second: 4.9 s, then 5.1 s.
  Seconds(4.9f);
  EXPECT_TRUE(kept);
  Seconds(0.2f);
  EXPECT_FALSE(kept);
}

TEST_F(ScenePropsTest, TheProbeSpeaksOnlyWithTheDebugKeys) {
  Object* floor = world.CreateObject("Floor");
  floor->SetPosition(Vec2{0, -3});
  floor->AddComponent<RigidBody>()->SetType(BodyType::Static);
  floor->AddComponent<BoxCollider>()->SetSize({10, 1});
  // The silent case must come first: the line drawn with the keys on lasts 15 s and would still be
  // found in a later silent pass.
  for (bool debug : {false, true}) {
    Application::debugKeys = debug;
    ::testing::internal::CaptureStderr();
    world.CreateObject("Rayer")->AddComponent<Rayer>();
    Frames(1);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("Floor") != std::string::npos, debug) << log;
    EXPECT_EQ(world.FindObjectOfType<LineRibbon>() != nullptr, debug);
  }
  Seconds(15.1f);
  EXPECT_EQ(world.FindObjectOfType<LineRibbon>(), nullptr) << "the line goes after 15 s";
  // The flag is static and would otherwise stay on for the tests that follow.
  Application::debugKeys = false;
}

}  // namespace
}  // namespace hm::test
