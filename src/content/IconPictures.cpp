#include "content/IconPictures.h"

#include <vector>

#include "platform/gfx/Paint.h"

namespace hm::pictures {

namespace {

// The icon is designed on a 512-unit square and scaled to the size asked for.
constexpr float kDesign = 512;
constexpr Color kTileTop{0.3f, 0.13f, 0.45f, 1};
constexpr Color kTileBottom{0.07f, 0.03f, 0.14f, 1};
constexpr Color kStick{0.97f, 0.97f, 0.97f, 1};
constexpr Color kBlood{0.92f, 0.06f, 0.1f, 1};
constexpr Color kStreak{0.85f, 0.95f, 1, 1};
constexpr Color kStreakGlow{0.55f, 0.85f, 1, 0.45f};

/// Design units to pixels.
struct Scale {
  float k;
  float operator()(float v) const { return v * k; }
};

void Tile(Image& img, Scale s, bool fullBleed) {
  const Paint paint = Paint::Linear(0, 0, kTileTop, 0, s(kDesign), kTileBottom);
  if (fullBleed) {
    img.FillRect(0, 0, s(kDesign), s(kDesign), paint);
    return;
  }
  img.FillRoundedRect(s(16), s(16), s(480), s(480), s(96), paint);
}

/// The stickman, his upper half lifted off along the cut.
void CutStickman(Image& img, Scale s) {
  const float limb = s(17);
  // Lower half: hips, legs and the stump of the body.
  img.FillCapsule(s(248), s(318), s(252), s(368), limb, kStick);
  img.FillCapsule(s(252), s(368), s(196), s(452), limb, kStick);
  img.FillCapsule(s(252), s(368), s(312), s(450), limb, kStick);
  // Upper half, shifted up and right, head thrown back.
  img.FillCircle(s(262), s(122), s(46), kStick);
  img.FillCapsule(s(266), s(180), s(262), s(268), limb, kStick);
  img.FillCapsule(s(265), s(200), s(186), s(236), limb, kStick);
  img.FillCapsule(s(265), s(200), s(352), s(168), limb, kStick);
}

void Blood(Image& img, Scale s) {
  img.FillCircle(s(236), s(300), s(14), kBlood);
  img.FillCircle(s(296), s(288), s(11), kBlood);
  img.FillCircle(s(208), s(276), s(8), kBlood);
  img.FillCircle(s(330), s(310), s(7), kBlood);
}

/// The blade's streak across the cut, thin at its tail and bright at its head.
void Streak(Image& img, Scale s) {
  img.FillCapsule(s(70), s(330), s(446), s(250), s(10), s(26), kStreakGlow, s(6));
  img.FillCapsule(s(70), s(330), s(446), s(250), s(3), s(11), kStreak);
}

}  // namespace

Image GameIcon(int size, bool fullBleed) {
  Image img(size, size);
  const Scale s{static_cast<float>(size) / kDesign};
  Tile(img, s, fullBleed);
  CutStickman(img, s);
  Blood(img, s);
  Streak(img, s);
  return img;
}

}  // namespace hm::pictures
