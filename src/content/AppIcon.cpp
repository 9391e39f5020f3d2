#include "content/AppIcon.h"

#include "platform/gfx/Paint.h"

namespace hm::pictures {

namespace {

constexpr Color kTileTop{0.3f, 0.16f, 0.1f, 1};
constexpr Color kTileBottom{0.11f, 0.08f, 0.06f, 1};
constexpr Color kStick{0.96f, 0.96f, 0.96f, 1};
constexpr Color kSlash{1, 0.93f, 0.7f, 1};
constexpr Color kSlashGlow{1, 0.55f, 0.15f, 0.6f};
constexpr Color kBlood{0.85f, 0.08f, 0.1f, 1};
/// Share of a maskable icon's side the picture may use: launchers keep a circle of 80 %.
constexpr float kMaskableSafe = 0.72f;

// The stickman and the slash on a 100-unit square; `u` is one unit in pixels, (ox, oy) the
// square's top-left corner.
void Motif(Image& img, float ox, float oy, float u) {
  auto P = [&](float x, float y) { return Vec2{ox + x * u, oy + y * u}; };
  const float limb = 4.2f * u;
  Vec2 head = P(50, 22), neck = P(50, 33), hip = P(50, 60);
  img.FillCircle(head.x, head.y, 10 * u, kStick);
  img.FillCapsule(neck.x, neck.y, hip.x, hip.y, limb, kStick);
  Vec2 shoulder = P(50, 38);
  img.FillCapsule(shoulder.x, shoulder.y, P(28, 30).x, P(28, 30).y, limb, kStick);
  img.FillCapsule(shoulder.x, shoulder.y, P(72, 50).x, P(72, 50).y, limb, kStick);
  img.FillCapsule(hip.x, hip.y, P(36, 86).x, P(36, 86).y, limb, kStick);
  img.FillCapsule(hip.x, hip.y, P(64, 86).x, P(64, 86).y, limb, kStick);
  // The blade's path: a glow, then a bright tapered streak from corner to corner.
  Vec2 from = P(10, 74), to = P(92, 18);
  img.FillCapsule(from.x, from.y, to.x, to.y, 1.5f * u, 7 * u, kSlashGlow, 3 * u);
  img.FillCapsule(from.x, from.y, to.x, to.y, 0.6f * u, 3.2f * u, kSlash);
  for (Vec2 drop : {P(66, 30), P(74, 38), P(60, 24)}) img.FillCircle(drop.x, drop.y, 3.2f * u, kBlood);
}

}  // namespace

Image AppIcon(int size, bool maskable) {
  const float s = static_cast<float>(size);
  Image img(size, size);
  if (img.Empty()) return img;
  const Paint tile = Paint::Linear(0, 0, kTileTop, 0, s, kTileBottom);
  if (maskable) {
    img.FillRect(0, 0, s, s, tile);
    const float side = s * kMaskableSafe;
    Motif(img, (s - side) / 2, (s - side) / 2, side / 100);
    return img;
  }
  const float margin = s * 0.04f;
  img.FillRoundedRect(margin, margin, s - 2 * margin, s - 2 * margin, s * 0.18f, tile);
  const float side = s * 0.86f;
  Motif(img, (s - side) / 2, (s - side) / 2, side / 100);
  return img;
}

}  // namespace hm::pictures
