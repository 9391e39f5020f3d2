/*
 * Paints the shop's blade icons, item card and star badge from polygons, capsules and gradients,
 * each into a new Image. Coordinates are pixels with y growing downwards. Later shapes cover
 * earlier ones, so the order of the calls is the layering: in a blade icon the swoosh and the
 * cloud must come before the knife.
 */
#include "content/ShopPictures.h"

#include <cmath>
#include <vector>

#include "platform/gfx/Paint.h"

namespace hm::pictures {

namespace {

Color Darker(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

Image BladeIcon(const BladeLook& look) {
  const float s = kBladeIconSize;
  Image img(kBladeIconSize, kBladeIconSize);
  // The swoosh: a tapered arc behind the knife, as the trail draws it in play.
  const int steps = 28;
  for (int i = 0; i < steps; ++i) {
    float t0 = static_cast<float>(i) / steps, t1 = static_cast<float>(i + 1) / steps;
    auto at = [&](float t) {
      // Sweeps from 200 to 340 degrees, which with y downwards is an arch from left to right:
      // about (37, 124) at t = 0 and (229, 124) at t = 1, with its top near y = 56.
      float a = (200 + 140 * t) * 3.14159265f / 180;
      return Vec2{s * 0.52f + std::cos(a) * s * 0.4f, s * 0.62f + std::sin(a) * s * 0.4f};
    };
    Vec2 p0 = at(t0), p1 = at(t1);
    Color c = look.swoosh;
    c.a *= 0.25f + 0.65f * t1;
    img.FillCapsule(p0.x, p0.y, p1.x, p1.y, 2 + 14 * t0, 2 + 14 * t1, c, 2);
  }
  if (look.cloud) {
    const Color gas{0.55f, 0.62f, 0.2f, 0.55f};
    for (Vec2 p : {Vec2{64, 186}, Vec2{92, 206}, Vec2{50, 214}, Vec2{80, 226}})
      img.FillCircle(p.x, p.y, 22, gas, 6);
  }
  // The knife, from the grip at the bottom-left to the point at the top-right.
  const Vec2 heel{96, 168}, tip{220, 40};
  // unit is about (0.70, -0.72) and side, its quarter turn, about (0.72, 0.70), so positive side
  // offsets go down and right, to the broad edge.
  const Vec2 along = Vec2{tip.x - heel.x, tip.y - heel.y}, unit = along * (1.0f / along.Length());
  const Vec2 side{-unit.y, unit.x};
  const float width = 26;
  std::vector<Vec2> blade{heel + side * width, tip, heel + side * (-width * 0.45f)};
  img.FillPolygon({Vec2{heel.x + 6, heel.y + 8} + side * width, Vec2{tip.x + 6, tip.y + 8},
                   Vec2{heel.x + 6, heel.y + 8} + side * (-width * 0.45f)},
                  Color{0, 0, 0, 0.35f}, 4);
  img.FillPolygon(blade, Paint::Linear(heel.x, heel.y + width, look.steel, heel.x + 20, heel.y - 30, Darker(look.steel, 0.7f)));
  if (look.serrated)
    for (int k = 1; k < 8; ++k) {
      // k from 1 to 7 in eighths of the broad edge keeps the teeth off the heel and the tip.
      Vec2 base = heel + side * width + (tip - (heel + side * width)) * (k / 8.0f);
      Vec2 out = base + side * 9 + unit * 6;
      img.FillPolygon({base - unit * 7, out, base + unit * 7}, Darker(look.steel, 0.85f));
    }
  img.FillCapsule(heel.x + side.x * width * 0.2f, heel.y + side.y * width * 0.2f, tip.x, tip.y, 1.5f,
                  Color{1, 1, 1, 0.7f});
  // Guard and grip.
  img.FillCapsule(heel.x + side.x * 34, heel.y + side.y * 34, heel.x - side.x * 22, heel.y - side.y * 22, 7,
                  Color{0.55f, 0.5f, 0.45f, 1});
  Vec2 pommel = heel - unit * 70;
  img.FillCapsule(heel.x - unit.x * 6, heel.y - unit.y * 6, pommel.x, pommel.y, 13, look.grip);
  for (int k = 1; k < 4; ++k) {
    Vec2 band = heel - unit * (16.0f * k);
    img.FillCapsule(band.x + side.x * 11, band.y + side.y * 11, band.x - side.x * 11, band.y - side.y * 11, 2,
                    Darker(look.grip, 0.6f));
  }
  return img;
}

Image ItemCard() {
  Image img(96, 96);
  img.FillRoundedRect(0, 0, 96, 96, 30, Color::White());
  img.StrokeRoundedRect(0, 0, 96, 96, 30, 3, Color{1, 1, 1, 0.55f});
  // Inset by 3, with the radius cut from 30 to 27 so both outlines share their corner centres.
  img.FillRoundedRect(3, 3, 90, 90, 27, Color{0.86f, 0.86f, 0.86f, 1});
  return img;
}

Image StarIcon() {
  Image img(96, 96);
  std::vector<Vec2> star;
  for (int i = 0; i < 10; ++i) {
    // Even points take the outer radius and odd ones the inner, 36 degrees apart; -90 puts the
    // first straight up, at (48, 6).
    float r = i % 2 == 0 ? 44.0f : 19.0f, a = (-90 + 36.0f * i) * 3.14159265f / 180;
    star.push_back(Vec2{48 + std::cos(a) * r, 50 + std::sin(a) * r});
  }
  img.FillPolygon(star, Paint::Linear(0, 10, Color{1, 0.92f, 0.4f, 1}, 0, 90, Color{0.95f, 0.65f, 0.1f, 1}));
  return img;
}

}  // namespace hm::pictures
