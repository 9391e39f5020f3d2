// A press frame starts a drag afresh: no ray from the markers of the drag
// before it, and no pointer movement carried over from where that drag lifted.
#include "support/blade_fixture.h"
#include "round/Circle.h"

namespace hm::test {
namespace {

using PressFrameTest = BladeField;

TEST_F(PressFrameTest, LiftAndPressInOneFrameDoNotLinkTheDrags) {
  Blade* blade = SpawnBlade(blades.blade_3);
  Object* man = SpawnStickman({0, 0});
  const Vec2 head = Part(man, "Head")->Position().xy();

  // A drag left of the stickman, then in one frame a lift and a press to its right:
  // a ray from the old marker to the new press would run across the head.
  Press(head + Vec2{-3.0f, 0});
  MoveTo(head + Vec2{-2.5f, 0});
  world.input.PushPointerUp();
  world.input.PushPointerMove(Screen(head + Vec2{3.0f, 0}));
  world.input.PushPointerDown(Screen(head + Vec2{3.0f, 0}));
  world.RunFrame(kDt);
  EXPECT_EQ(Mode_1::score, 0) << "nothing lies between the press and itself";
  ASSERT_NE(blade->OldPoint(), nullptr) << "the new drag keeps its first marker";
  EXPECT_NEAR(blade->OldPoint()->Position().x, head.x + 3.0f, 1e-3);
  EXPECT_EQ(blade->NewPoint(), nullptr);

  MoveTo(head + Vec2{3.5f, 0});
  EXPECT_EQ(Mode_1::score, 0) << "the new drag's first ray runs between its own markers";
  Release();
}

TEST_F(PressFrameTest, PressFarFromTheLastLiftIsNoMovement) {
  struct Case {
    const char* what;
    bool moveAfterPress;
    float expectX;  ///< "Mouse X" in the press frame
  };
  const Case cases[] = {{"a still press", false, 0.0f}, {"a press that moves 40 px", true, 4.0f}};
  for (const Case& c : cases) {
    Input input;
    input.PushPointerDown({100, 100});
    input.Sample();
    input.PushPointerUp();
    input.Sample();
    input.PushPointerDown({1500, 700});
    if (c.moveAfterPress) input.PushPointerMove({1540, 700});
    input.Sample();
    EXPECT_TRUE(input.GetMouseButtonDown()) << c.what;
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), c.expectX) << c.what;
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 0.0f) << c.what;
  }
}

}  // namespace
}  // namespace hm::test
