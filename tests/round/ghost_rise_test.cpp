/*
 * These tests feed cut ghosts to a panel of icons and follow the rise that a full panel starts:
 * warning, shake, a rain of stickmen and a reset that asks for one ghost more. Ghosts arrive
 * either through the detector's trigger handler, called directly, or through AddGhost on the
 * panel. Time is then advanced to just after each step of the rise.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/GhostPanel.h"
#include "content/StickmanTemplates.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "round/GhostDetecter.h"
#include "round/MngrGhosts.h"
#include "round/Spawner.h"
#include "round/ScriptManager.h"
#include "support/scene_fixture.h"

namespace hm::test {
namespace {

/// The ghost panel on a canvas and a detector; stickmen are held far from both.
class GhostRiseTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    PhysicsWorld::Of(world);
    UiSystem::Of(world);
    templates = StickmanTemplates::Build(world);
    Object* canvas = world.CreateObject("UI");
    canvas->AddComponent<Canvas>();
    content::BuildGhostPanel(world, *canvas);
    panel = world.FindObjectOfType<MngrGhosts>();
    panel->rainSpread = 13;  // the spread of a wide field, as the rise's own defaults have it
    detector = world.CreateObject("GhostDetecter")->AddComponent<GhostDetecter>();
    Frames(1);
  }
  // The stickman is placed at y = -40 with its bodies out of the simulation, so it neither falls
  // nor touches the detector by itself; only Enter reports it. Each child must have a RigidBody,
  // as the loop does not check.
  ScriptManager* Stickman(Object* tmpl, bool sliced) {
    Object* o = world.Instantiate(*tmpl, Vec3{0, -40, 0}, 0);
    for (int i = 0; i < o->ChildCount(); ++i) o->GetChild(i)->GetComponent<RigidBody>()->SetSimulated(false);
    auto* sm = o->GetComponent<ScriptManager>();
    sm->sliced = sliced;
    return sm;
  }
  /// As the physics would report it: piece `child` of the stickman enters the detector.
  void Enter(ScriptManager* sm, int child) {
    detector->OnTriggerEnter(*sm->object().GetChild(child)->GetComponent<Collider>());
  }
  std::vector<ScriptManager*> Rain() const {
    std::vector<ScriptManager*> out;
    for (ScriptManager* sm : world.FindObjectsOfType<ScriptManager>())
      if (sm->isRain) out.push_back(sm);
    return out;
  }
  // An icon counts as lit when its red and alpha equal those of colorGhost exactly. Destroyed
  // icons may still be listed as children and are skipped before their image is read.
  int LitIcons() const {
    int lit = 0;
    for (int i = 0; i < panel->object().ChildCount(); ++i) {
      Object* icon = panel->object().GetChild(i);
      lit += !icon->IsDestroyed() && icon->GetComponent<UiImage>()->color.a == panel->colorGhost.a &&
             icon->GetComponent<UiImage>()->color.r == panel->colorGhost.r;
    }
    return lit;
  }

  StickmanTemplates::Set templates;
  MngrGhosts* panel = nullptr;
  GhostDetecter* detector = nullptr;
};

TEST_F(GhostRiseTest, ACutGhostCountsOnceWhicheverPieceComesFirst) {
  struct Case {
    const char* what;
    bool ghost;
    bool sliced;
    int counted;
  };
  const Case cases[] = {
      {"a cut ghost", true, true, 1}, {"an uncut ghost", true, false, 0}, {"a cut ordinary stickman", false, true, 0}};
  for (const Case& c : cases) {
    // The panel keeps its count across the cases, so each one is judged by the difference.
    const int before = panel->countSliceGhost;
    ScriptManager* sm = Stickman(c.ghost ? templates.ghost : templates.ordinary, c.sliced);
    // Four entries by three different pieces, with piece 5 coming twice, must add one at most.
    for (int child : {5, 0, 10, 5}) Enter(sm, child);
    EXPECT_EQ(panel->countSliceGhost - before, c.counted) << c.what;
  }
  EXPECT_EQ(LitIcons(), 1);
  ASSERT_EQ(panel->object().ChildCount(), 7) << "seven icons at first";
}

TEST_F(GhostRiseTest, TheSeventhGhostRaisesTheRainAndTheNextRiseNeedsEight) {
  for (int i = 0; i < 6; ++i) panel->AddGhost();
  EXPECT_FALSE(panel->shake);
  panel->AddGhost();
  EXPECT_TRUE(panel->shake);
  EXPECT_TRUE(Spawner::pause) << "ordinary spawning waits out the rise";
  Seconds(0.9f);
  EXPECT_TRUE(panel->txt_Warning.Get()->ActiveSelf()) << "the warning pops up 0.8 s in";
  EXPECT_TRUE(panel->glow.Get()->object().ActiveSelf());
  EXPECT_TRUE(Rain().empty());
  // Reaches 2.7 s, just after the rain is due.
  Seconds(1.8f);
  std::vector<ScriptManager*> rain = Rain();
  ASSERT_EQ(rain.size(), 7u) << "as many as there were icons, at 2.6 s";
  for (size_t i = 0; i < rain.size(); ++i) {
    const Vec3 at = rain[i]->object().Position();
    // Seven stickmen span 26 units, twice the spread of 13, in six equal gaps of about 4.33:
    // number 0 lands at -13, number 3 at 0 and number 6 at 13.
    EXPECT_NEAR(at.x, 26.0f / 6 * static_cast<float>(i) - 13, 0.05f) << "rain " << i;
    EXPECT_NEAR(at.y, 12.0f, 0.3f) << "rain " << i << " barely kicked";
  }
  Seconds(3.1f);
  EXPECT_FALSE(panel->shake) << "the shake ends 5.6 s in";
  // Reaches about 9.8 s, past the reset at 9.5 s that clears the count and adds the icon.
  Seconds(4.0f);
  EXPECT_EQ(panel->countGhost, 8);
  EXPECT_EQ(panel->countSliceGhost, 0);
  EXPECT_EQ(panel->object().ChildCount(), 8) << "one icon more";
  EXPECT_FALSE(panel->glow.Get()->object().ActiveSelf());

  // Seven ghosts were enough the first time; now they must leave the panel one short.
  for (int i = 0; i < 7; ++i) panel->AddGhost();
  EXPECT_FALSE(panel->shake) << "eight are needed now";
  panel->AddGhost();
  EXPECT_TRUE(panel->shake);
  EXPECT_EQ(MngrGhosts::rises, 2);
}

TEST_F(GhostRiseTest, GhostsCountedDuringARiseStartOneOnlyAfterTheShake) {
  for (int i = 0; i < 7; ++i) panel->AddGhost();
  Seconds(1.0f);
  panel->AddGhost();
  // The ghost added during the shake is dropped, not saved up for later, so neither the count nor
  // the number of rises moves.
  EXPECT_EQ(panel->countSliceGhost, 7) << "no icon left to light while it shakes";
  EXPECT_EQ(MngrGhosts::rises, 1);
  Seconds(5.0f);  // 6 s in: the shake is over, the reset still to come
  ASSERT_FALSE(panel->shake);
  // One ghost is enough here because the panel is still full: the shake no longer blocks a rise
  // and the reset has not yet emptied the count.
  panel->AddGhost();
  EXPECT_EQ(MngrGhosts::rises, 2) << "a ghost between 5.6 s and 9.5 s starts a further rise";
}

TEST_F(GhostRiseTest, TheShakeStaysAroundItsAnchorAndStopsWhereItIs) {
  for (int i = 0; i < 7; ++i) panel->AddGhost();
  float farthest = 0;
  // Samples every frame and keeps the largest distance from the anchor, so a single step outside
  // the radius would be caught.
  for (int f = 0; f < 300; ++f) {
    Frames(1);
    farthest = std::max(farthest, Vec2::Distance(panel->GetComponent<RectTransform>()->anchoredPosition, panel->anchPos));
  }
  EXPECT_GT(farthest, 0.3f) << "it shakes";
  EXPECT_LE(farthest, panel->shakeRadius + 1e-3f);
  Seconds(3.0f);
  // The resting place is read from the panel and not assumed to be the anchor, since the shake
  // leaves it wherever the last step put it.
  const Vec2 rest = panel->GetComponent<RectTransform>()->anchoredPosition;
  Seconds(1.0f);
  EXPECT_EQ(panel->GetComponent<RectTransform>()->anchoredPosition.x, rest.x) << "no shake after 5.6 s";
}

}  // namespace
}  // namespace hm::test
