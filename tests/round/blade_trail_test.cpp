/*
 * Presses, drags and releases a simulated pointer near hand-placed stickmen and checks what the
 * blade's trail cuts and leaves behind. A press lays the first marker and a later pressed frame
 * casts the first ray, so a cut needs at least two frames in one drag. Cuts are read from the
 * shared counter Mode_1::score; other checks look at markers, blood slices and swoosh points.
 * Distances are taken from the head's position after the spawn, so they hold wherever the template
 * puts it.
 */
#include <cmath>

#include "support/blade_fixture.h"
#include "platform/physics/BoxCollider.h"
#include "round/BladeSwoosh.h"
#include "round/BloodSlice.h"
#include "round/Circle.h"
#include "round/Tags.h"
#include "support/case_name.h"

namespace hm::test {
namespace {

using BladeTrailTest = BladeField;

TEST_F(BladeTrailTest, FirstFrameOfADragCastsNoRayAndAStillPointerCutsWhatHoldsIt) {
  SpawnBlade(blades.blade_3);
  Object* man = SpawnStickman({0, 0});
  Vec2 head = Part(man, "Head")->Position().xy();

  Press(head);
  EXPECT_EQ(Mode_1::score, 0) << "the press frame only lays a marker";
  EXPECT_EQ(world.FindObjectsOfType<Circle>().size(), 1u);
  // The pointer has not moved, so the second frame's segment has no length. The score of 1 shows
  // that such a segment still cuts.
  world.RunFrame(kDt);
  EXPECT_EQ(Mode_1::score, 1) << "a zero-length ray still finds the part around its start";
  Release();
}

TEST_F(BladeTrailTest, ReleaseStartsAFreshTrailEvenWhileOldMarkersLive) {
  Blade* blade = SpawnBlade(blades.blade_3);
  Object* man = SpawnStickman({0, 0});
  Vec2 head = Part(man, "Head")->Position().xy();

  // A drag that ends just left of the head; were the next press linked to it,
  // its first ray would cross the head.
  Swipe({head + Vec2{-3.0f, 0}, head + Vec2{-2.5f, 0}});
  EXPECT_EQ(blade->OldPoint(), nullptr);
  EXPECT_EQ(blade->NewPoint(), nullptr);
  EXPECT_FALSE(world.FindObjectsOfType<Circle>().empty()) << "markers outlive their drag";
  Press(head + Vec2{1.0f, 0});
  EXPECT_EQ(Mode_1::score, 0);
  Release();
}

// The ray runs from the older marker along the segment of the frame before,
// kRayFactor times the current segment's length.
struct RayCase {
  const char* name;
  bool blade1;      ///< Blade_1 (1.88) rather than Blade_3 (1.8)
  float edgeAt;     ///< distance from the segment's start to the head's near edge
  int points;
  friend void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }
};

class BladeRayLength : public BladeField, public ::testing::WithParamInterface<RayCase> {};

TEST_P(BladeRayLength, ReachesFactorTimesTheSegment) {
  const RayCase& c = GetParam();
  SpawnBlade(c.blade1 ? blades.blade_1 : blades.blade_3);
  Object* man = SpawnStickman({0, 0});
  Vec2 head = Part(man, "Head")->Position().xy();
  const float r = StickmanTemplates::kHeadRadius;
  // Puts the near edge of the head exactly edgeAt ahead of the start. The swipe is 1 long, so the
  // ray's length equals the blade's factor: 1.88 passes an edge at 1.84 but not one at 1.92.
  Vec2 start = head - Vec2{c.edgeAt + r, 0};
  Swipe({start, start + Vec2{1.0f, 0}});
  EXPECT_EQ(Mode_1::score, c.points);
}

// Each blade gets one distance 0.04 below its factor and one at least 0.04 above it. The distance
// 1.84 is used for both blades and must give different scores, so swapped factors would fail.
INSTANTIATE_TEST_SUITE_P(
    Factors, BladeRayLength,
    ::testing::Values(RayCase{"blade1_reaches_1_84", true, 1.84f, 1},
                      RayCase{"blade1_short_of_1_92", true, 1.92f, 0},
                      RayCase{"blade3_short_of_1_84", false, 1.84f, 0},
                      RayCase{"blade3_reaches_1_76", false, 1.76f, 1}),
    CaseName());

TEST_F(BladeTrailTest, RayFollowsThePreviousSegmentAfterASharpTurn) {
  SpawnBlade(blades.blade_3);
  Object* man = SpawnStickman({0, 0});
  Vec2 head = Part(man, "Head")->Position().xy();
  const float r = StickmanTemplates::kHeadRadius;
  // A short step toward the head, then straight up: the second ray still
  // points at the head and, 1.8 times the long upward step, reaches it.
  Vec2 b = head - Vec2{r + 0.3f, 0};
  Press(b - Vec2{0.2f, 0});
  MoveTo(b);
  EXPECT_EQ(Mode_1::score, 0) << "the first ray is 0.36 long and stops short";
  // The head's edge is 0.3 from b and 0.5 from the press point, so a ray of 1.8 pointing right
  // reaches it from either marker. A ray along the new upward step would miss the head and leave
  // the score at 0.
  MoveTo(b + Vec2{0, 1.0f});
  EXPECT_EQ(Mode_1::score, 1);
  Release();
}

TEST_F(BladeTrailTest, FirstHitStepOnlyWhenTheNearestHitIsMeat) {
  SpawnBlade(blades.blade_3);
  Object* guarded = SpawnStickman({0, 0});
  Object* open = SpawnStickman({3, 0});
  // A plain collider in front of the first stickman's head.
  Object* wall = world.CreateObject("Wall");
  Vec2 head = Part(guarded, "Head")->Position().xy();
  wall->SetPosition(Vec3{head - Vec2{0.6f, 0}, 0});
  wall->AddComponent<BoxCollider>()->SetSize({0.1f, 0.1f});
  const int sliced = world.layers.Find(kSlicedLayer);

  // The swipe is 0.8 long, so its ray is 1.44 long and ends 0.06 before the head's centre. The
  // wall stands 0.6 before that centre and is met first, which makes it the nearest hit although
  // the head is cut too.
  Swipe({head - Vec2{1.5f, 0}, head - Vec2{0.7f, 0}});
  EXPECT_EQ(Mode_1::score, 1) << "the part behind the wall is still cut";
  EXPECT_EQ(Controller(guarded)->countSlice, 1);
  EXPECT_TRUE(world.FindObjectsOfType<BloodSlice>().empty());
  EXPECT_NE(Part(guarded, "Head")->layer, sliced) << "no OnHit without the first-hit step";

  Vec2 head2 = Part(open, "Head")->Position().xy();
  Swipe({head2 - Vec2{0.9f, 0}, head2 - Vec2{0.2f, 0}});
  EXPECT_EQ(Mode_1::score, 2);
  EXPECT_EQ(world.FindObjectsOfType<BloodSlice>().size(), 1u);
  // One cut on the head moves the whole stickman to the sliced layer, so each child is checked and
  // not just the part that was hit.
  for (int i = 0; i < open->ChildCount(); ++i) EXPECT_EQ(open->GetChild(i)->layer, sliced);
}

TEST_F(BladeTrailTest, BloodSliceAngleIsTheSameForMirroredSwipes) {
  SpawnBlade(blades.blade_1);
  Object* a = SpawnStickman({-2, 0});
  Object* b = SpawnStickman({2, 0});
  Vec2 ha = Part(a, "Head")->Position().xy();
  Vec2 hb = Part(b, "Head")->Position().xy();
  Swipe({ha + Vec2{-0.6f, 0.4f}, ha + Vec2{-0.3f, 0.2f}});  // down and right
  Swipe({hb + Vec2{-0.6f, -0.4f}, hb + Vec2{-0.3f, -0.2f}});  // up and right
  auto slices = world.FindObjectsOfType<BloodSlice>();
  ASSERT_EQ(slices.size(), 2u);
  // Both swipes have a slope of 0.2 to 0.3, about 33.7 degrees, one falling and one rising. The
  // slice is turned to 180 - 33.7 = 146.3 degrees in both cases, so the sign of the slope has no
  // effect.
  const float expected = 180.0f - std::atan2(0.2f, 0.3f) * kRad2Deg;
  EXPECT_NEAR(slices[0]->object().Rotation(), expected, 0.5f);
  EXPECT_NEAR(slices[1]->object().Rotation(), expected, 0.5f);
}

TEST_F(BladeTrailTest, MarkersExpireAfterOneSecond) {
  SpawnBlade(blades.blade_3);
  Press({0, -4});
  Release();
  // The two waits bracket the markers' life: 58 frames end just inside one second and the further
  // 4 end beyond it.
  Idle(58);
  EXPECT_EQ(world.FindObjectsOfType<Circle>().size(), 1u);
  Idle(4);
  EXPECT_TRUE(world.FindObjectsOfType<Circle>().empty());
}

TEST_F(BladeTrailTest, SwooshFollowsTheDragAndDropsTheLastOnesTail) {
  Blade* blade = SpawnBlade(blades.blade_3);
  auto* swoosh = blade->object().GetComponent<BladeSwoosh>();
  ASSERT_NE(swoosh, nullptr);
  Press({-4, -4});
  MoveTo({-3, -4});
  MoveTo({-2, -4});
  ASSERT_EQ(swoosh->Points().size(), 3u);
  EXPECT_NEAR(swoosh->Points().back().x, -2.0f, 1e-3f) << "newest point at the finger";
  Release();
  Press({3, 3});
  // No idle frames separate the release from this press, so the old points had no time to fade. A
  // single point shows that the new drag dropped them.
  ASSERT_EQ(swoosh->Points().size(), 1u);
  EXPECT_NEAR(swoosh->Points().front().x, 3.0f, 1e-3f);
  Release();
  Idle(20);
  EXPECT_TRUE(swoosh->Points().empty()) << "a finished swoosh fades out";
}

}  // namespace
}  // namespace hm::test
