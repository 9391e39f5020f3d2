/*
 * Paints a single picture of a turning saw beside a bobbing stickman on a rounded panel.
 * PromoFrame turns the frame number into a phase and derives each movement from it, so frames can
 * be painted in any order and nothing is kept between calls. The two helpers draw straight into
 * the image they are given, and later shapes cover earlier ones: panel, glow ring, saw, stickman,
 * arm, border.
 */
#include "content/MenuPictures.h"

#include <cmath>
#include <vector>

#include "platform/gfx/Paint.h"

namespace hm::pictures {

namespace {

constexpr Color kPanelTop{0.16f, 0.1f, 0.3f, 1};
constexpr Color kPanelBottom{0.05f, 0.03f, 0.1f, 1};
constexpr Color kGlow{1, 0.55f, 0.15f, 0.85f};
constexpr Color kSteel{0.82f, 0.84f, 0.9f, 1};
constexpr Color kSteelDark{0.45f, 0.47f, 0.55f, 1};
constexpr Color kStick{0.96f, 0.96f, 0.96f, 1};
constexpr Color kBlood{0.85f, 0.08f, 0.1f, 1};

// The outline alternates between r and 0.82 r every 7.5 degrees, 48 points for 24 teeth. The
// highlight's centre ignores turnDeg, so the light stays at the upper left while the blade turns.
void Saw(Image& img, float cx, float cy, float r, float turnDeg) {
  std::vector<Vec2> teeth;
  constexpr int kTeeth = 24;
  for (int i = 0; i < kTeeth * 2; ++i) {
    float rr = i % 2 == 0 ? r : r * 0.82f;
    teeth.push_back(Vec2{cx, cy} + Vec2{1, 0}.Rotated(turnDeg + i * 180.0f / kTeeth) * rr);
  }
  img.FillPolygon(teeth, kSteel);
  img.FillCircle(cx, cy, r * 0.7f, Paint::Radial(cx - r * 0.2f, cy - r * 0.2f, r * 0.8f, Color{1, 1, 1, 1}, kSteelDark));
  for (int i = 0; i < 3; ++i) {
    Vec2 p = Vec2{cx, cy} + Vec2{1, 0}.Rotated(turnDeg + i * 120.0f) * (r * 0.42f);
    img.FillCircle(p.x, p.y, r * 0.1f, kSteelDark);
  }
  img.FillCircle(cx, cy, r * 0.16f, Color{0.25f, 0.25f, 0.3f, 1});
}

void Stickman(Image& img, float x, float y, float sway) {
  const float s = 4;
  img.FillCircle(x, y - 52, 15, kStick);
  img.FillCapsule(x, y - 36, x, y + 8, s, kStick);
  img.FillCapsule(x, y - 28, x - 26, y - 8 - sway, s, kStick);
  img.FillCapsule(x, y - 28, x + 26, y - 8 + sway, s, kStick);
  img.FillCapsule(x, y + 8, x - 18, y + 48, s, kStick);
  img.FillCapsule(x, y + 8, x + 18, y + 48, s, kStick);
}

}  // namespace

Image PromoFrame(int frame) {
  const float t = static_cast<float>(frame % kPromoFrames) / kPromoFrames;  // 0..1, loops
  const float w = kPromoWidth, h = kPromoHeight;
  Image img(kPromoWidth, kPromoHeight);
  img.FillRoundedRect(0, 0, w, h, 28, Paint::Linear(0, 0, kPanelTop, 0, h, kPanelBottom));
  // Frame 6 gives t = 0.25 and pulse 1: ring radius 100, border alpha 0.9. Frame 18 gives pulse 0:
  // radius 92, alpha 0.4.
  const float pulse = 0.5f + 0.5f * std::sin(t * 6.2831853f);
  img.DrawRing(150, h / 2, 92 + 8 * pulse, 10, Color{kGlow.r, kGlow.g, kGlow.b, 0.35f + 0.4f * pulse}, 6);
  Saw(img, 150, h / 2, 80, t * 360.0f / 2);  // the teeth repeat every 15 degrees, so half a turn loops
  // The stickman bobs beside the saw; his severed arm spins away with a drop of blood.
  const float bob = 6 * std::sin(t * 6.2831853f * 2);
  // Bob makes two cycles per loop and sway one; whole cycles bring both back to their start.
  Stickman(img, 340, h / 2 + 10 + bob, 10 * std::sin(t * 6.2831853f));
  Vec2 arm = Vec2{395, 70} + Vec2{1, 0}.Rotated(t * 360) * 10;
  img.FillCapsule(arm.x - 12, arm.y, arm.x + 12, arm.y, 4, kStick);
  img.FillCircle(arm.x - 14, arm.y + 6, 5, kBlood);
  img.StrokeRoundedRect(0, 0, w, h, 28, 5, Color{kGlow.r, kGlow.g, kGlow.b, 0.4f + 0.5f * pulse});
  return img;
}

}  // namespace hm::pictures
