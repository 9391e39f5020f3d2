#include "support/blade_fixture.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PushField.h"
#include "platform/render/SpriteRenderer.h"
#include "round/Blade_1.h"
#include "round/Pusher.h"
#include "round/StickPart.h"
#include "round/Tags.h"
#include "support/case_name.h"

namespace hm::test {
namespace {

using BladeVariantTest = BladeField;

// A horizontal swipe at upper-arm height crosses ArmUpper_L, Body_1 and
// ArmUpper_R in that order, all in one ray.
std::vector<Vec2> AcrossArms(Object* man) {
  Vec2 arm = man->Find("ArmUpper_L")->Position().xy();
  // 0.7 long: the ray, 1.26 long, ends past ArmUpper_R.
  return {arm - Vec2{0.8f, 0}, arm - Vec2{0.1f, 0}};
}

struct LimitCase {
  const char* name;
  Object* BladeTemplates::Set::*blade;
  int pointsAfterOneSwipe;  ///< the three parts crossed by one ray
  int usedAfterOneSwipe;
  int pointsAfterSecondSwipe;  ///< the same swipe again
  friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

class BladeCutLimits : public BladeField, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(BladeCutLimits, OneRayAcrossThreeParts) {
  const LimitCase& c = GetParam();
  SpawnBlade(blades.*(c.blade));
  Object* man = SpawnStickman({0, 0});
  Swipe(AcrossArms(man));
  EXPECT_EQ(Mode_1::score, c.pointsAfterOneSwipe);
  EXPECT_EQ(UsedParts(man), c.usedAfterOneSwipe);
  EXPECT_TRUE(Controller(man)->sliced);
  Swipe(AcrossArms(man));
  EXPECT_EQ(Mode_1::score, c.pointsAfterSecondSwipe);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, BladeCutLimits,
    ::testing::Values(
        // The first cut uses the whole stickman: the later hits of the list are skipped.
        LimitCase{"blade1", &BladeTemplates::Set::blade_1, 1, 11, 1},
        // One cut, two points.
        LimitCase{"blade2", &BladeTemplates::Set::blade_2, 2, 11, 2},
        // The third cut uses the whole stickman.
        LimitCase{"blade3", &BladeTemplates::Set::blade_3, 3, 11, 3},
        // Each part once.
        LimitCase{"blade34", &BladeTemplates::Set::blade_34, 3, 3, 3},
        // Nothing is ever used up.
        LimitCase{"blade8", &BladeTemplates::Set::blade_8, 3, 0, 6}),
    CaseName());

TEST_F(BladeVariantTest, Blade1CutsOncePerStickmanAcrossFrames) {
  SpawnBlade(blades.blade_1);
  Object* man = SpawnStickman({0, 0});
  Poke(man->Find("LegLower_L")->Position().xy());
  Poke(man->Find("Head")->Position().xy());
  EXPECT_EQ(Mode_1::score, 1);
  EXPECT_EQ(Controller(man)->countSlice, 1);
  EXPECT_EQ(man->Find("Head")->tag, kUsedTag);
}

TEST_F(BladeVariantTest, Blade3MarksOnlyTheCutPartsUntilTheThird) {
  SpawnBlade(blades.blade_3);
  Object* man = SpawnStickman({0, 0});
  Poke(man->Find("LegLower_L")->Position().xy());
  Poke(man->Find("LegLower_R")->Position().xy());
  EXPECT_EQ(UsedParts(man), 2);
  EXPECT_EQ(man->Find("Head")->tag, kMeatTag);
  Poke(man->Find("Head")->Position().xy());
  EXPECT_EQ(UsedParts(man), 11);
  Poke(man->Find("Body_2")->Position().xy());
  EXPECT_EQ(Mode_1::score, 3);
  EXPECT_EQ(Controller(man)->countSlice, 3);
}

TEST_F(BladeVariantTest, Blade2DoublePointsButOneMissionTouch) {
  SpawnBlade(blades.blade_2);
  Object* man = SpawnStickman({0, 0});
  Object* head = man->Find("Head");
  Poke(head->Position().xy());
  EXPECT_EQ(Mode_1::score, 2);
  EXPECT_TRUE(head->GetComponent<StickPart>()->isTouch);
  EXPECT_EQ(head->layer, world.layers.Find(kSlicedLayer));
  EXPECT_EQ(head->GetComponent<HingeJoint>(), nullptr) << "the head is cut loose";
}

TEST_F(BladeVariantTest, Blade34CutsEveryPartOnceAndTintsIt) {
  SpawnBlade(blades.blade_34);
  Object* man = SpawnStickman({0, 0});
  const int layerBefore = man->GetChild(0)->layer;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < man->ChildCount(); ++i) Poke(man->GetChild(i)->Position().xy());
  EXPECT_EQ(Mode_1::score, 11);
  EXPECT_EQ(UsedParts(man), 11);
  EXPECT_EQ(man->GetChild(0)->layer, layerBefore) << "never switched to SLICED";
}

TEST_F(BladeVariantTest, Blade8ScoresEveryFrameAndFallsBackToChild1sJoint) {
  SpawnBlade(blades.blade_8);
  Object* man = SpawnStickman({0, 0});
  Object* head = man->Find("Head");
  Object* child1 = man->GetChild(1);
  ASSERT_NE(child1->GetComponent<HingeJoint>(), nullptr);
  // The press frame casts nothing; five still frames follow.
  Poke(head->Position().xy(), 5);
  EXPECT_EQ(Mode_1::score, 5);
  EXPECT_EQ(head->tag, kMeatTag);
  EXPECT_EQ(head->GetComponent<HingeJoint>(), nullptr);
  EXPECT_EQ(child1->GetComponent<HingeJoint>(), nullptr)
      << "once the head has no joint left, its cuts free child 1";
  EXPECT_NE(head->layer, world.layers.Find(kSlicedLayer)) << "this blade never calls OnHit";
}

TEST_F(BladeVariantTest, TintIsRedForTheTintingBlades) {
  // The stickman template has no sprites of its own in this headless build.
  SpawnBlade(blades.blade_8);
  Object* man = SpawnStickman({0, 0});
  Object* head = man->Find("Head");
  head->AddComponent<SpriteRenderer>();
  Poke(head->Position().xy());
  EXPECT_EQ(head->GetComponent<SpriteRenderer>()->color, Blade::kCutTint);
}

TEST_F(BladeVariantTest, PusherPushesForTwoFramesThenGoes) {
  SpawnBlade(blades.blade_1);
  Object* man = SpawnStickman({0, 0});
  Press(man->Find("Head")->Position().xy());
  world.RunFrame(kDt);  // the cut, and the pusher is made
  auto pushers = world.FindObjectsOfType<Pusher>();
  ASSERT_EQ(pushers.size(), 1u);
  Object* pusher = &pushers[0]->object();
  Handle<Object> alive = pusher->GetHandle();
  Release();
  EXPECT_NE(pusher->GetComponent<PushField>(), nullptr);
  Idle(3);
  EXPECT_EQ(pusher->GetComponent<PushField>(), nullptr);
  Idle(170);
  EXPECT_TRUE(alive);
  Idle(20);
  EXPECT_FALSE(alive) << "gone 3 s after its push ended";
}

}  // namespace
}  // namespace hm::test
