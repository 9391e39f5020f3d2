#include "content/EffectPictures.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/Sprites.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/SpriteLibrary.h"

namespace hm::pictures {

namespace {

// Tints multiply, so the rim is a mid grey: blue blood keeps a navy edge and red a maroon
// one, which is what separates either from the brown planks.
constexpr Color kRim{0.42f, 0.42f, 0.42f, 1};
constexpr Color kBody{0.86f, 0.86f, 0.86f, 1};

void Droplet(Image& img, Vec2 at, float radius) {
  img.FillCircle(at.x, at.y, radius + 1.2f, kRim);
  img.FillCircle(at.x, at.y, radius, Paint::Radial(at.x - radius * 0.3f, at.y - radius * 0.3f, radius * 1.3f,
                                                   Color::White(), kBody));
}

}  // namespace

Image BloodDecal(int seed) {
  Random rng(static_cast<uint64_t>(seed) * 104729 + 7);
  Image img(kDecalSize, kDecalSize);
  const float cx = 48, cy = 40;
  std::vector<float> outer, inner;
  for (int i = 0; i < 11; ++i) {
    float r = rng.Range(20.0f, 30.0f);
    outer.push_back(r);
    inner.push_back(r - 4.5f);
  }
  const float turn = rng.Range(0.0f, 360.0f);
  // The drip runs toward the part's far end, under the spot.
  const float dripX = cx + rng.Range(-8.0f, 8.0f), dripEnd = rng.Range(74.0f, 86.0f);
  img.FillCapsule(dripX, cy, dripX, dripEnd, 8.0f, 5.0f, kRim);
  img.FillBlob(cx, cy, outer, turn, kRim);
  img.FillCapsule(dripX, cy, dripX, dripEnd, 5.5f, 3.0f, kBody);
  img.FillBlob(cx, cy, inner, turn, Paint::Radial(cx - 6, cy - 6, 30, Color::White(), kBody));
  for (int i = 0; i < 4; ++i) {
    const float reach = rng.Range(32.0f, 40.0f);
    const float angle = rng.Range(0.0f, 360.0f);
    Vec2 d = Vec2{1, 0}.Rotated(angle) * reach;
    Droplet(img, Vec2{cx, cy} + d, rng.Range(2.0f, 3.5f));
  }
  return img;
}

Image SprayBurst(int frame) {
  Image img(kSpraySize, kSpraySize);
  const Vec2 c{80, 80};
  const float t = static_cast<float>(frame + 1) / kSprayFrames;
  Random rng(977);  // the same drops in every frame, so they read as flying outwards
  // The core: a splash that thins out as its blood leaves it.
  std::vector<float> core;
  for (int i = 0; i < 9; ++i) core.push_back(rng.Range(20.0f, 28.0f) * (1.0f - 0.55f * t));
  // No rim on the core: it lands on the blade's own blood slice and should merge with it.
  img.FillBlob(c.x, c.y, core, 0, Paint::Radial(c.x - 5, c.y - 5, 28, Color::White(), kBody));
  // Drops of every size at uneven angles, each dragging a tail back toward the cut.
  for (int i = 0; i < 11; ++i) {
    const Vec2 dir = Vec2{1, 0}.Rotated(rng.Range(0.0f, 360.0f));
    const float reach = (16 + 58 * t) * rng.Range(0.55f, 1.0f);
    const float size = rng.Range(2.5f, 7.5f) * (1.0f - 0.35f * t);
    const Vec2 head = c + dir * reach;
    const Vec2 tail = c + dir * std::max(reach - size * (2.5f + 3 * t), 0.0f);
    img.FillCapsule(tail.x, tail.y, head.x, head.y, size * 0.25f, size, kBody);
    Droplet(img, head, size);
  }
  // A fine mist between the drops.
  for (int i = 0; i < 18; ++i) {
    const float reach = (10 + 60 * t) * rng.Range(0.4f, 1.0f);
    const float angle = rng.Range(0.0f, 360.0f);
    const Vec2 at = c + Vec2{1, 0}.Rotated(angle) * reach;
    img.FillCircle(at.x, at.y, rng.Range(1.0f, 2.2f), kBody);
  }
  return img;
}

Image BladeFlash(int frame) {
  Image img(kFlashSize, kFlashSize);
  const float c = 64;
  const float t = static_cast<float>(frame + 1) / kFlashFrames;
  img.FillCircle(c, c, 44 * t + 8, Paint::Radial(c, c, 44 * t + 8, Color{0.8f, 0.93f, 1, 0.55f}, Color{0.8f, 0.93f, 1, 0}));
  const Color steel{0.94f, 0.98f, 1, 1};
  const float arm = 22 + 38 * t;
  for (int k = 0; k < 4; ++k) {
    const float length = k % 2 == 0 ? arm : arm * 0.45f;
    const Vec2 tip = Vec2{1, 0}.Rotated(k * 45.0f + 10) * length;
    img.FillCapsule(c - tip.x, c - tip.y, c + tip.x, c + tip.y, 0.8f, 0.8f, steel);
    img.FillCapsule(c, c, c + tip.x, c + tip.y, 4.0f - 2 * t, 0.6f, steel);
    img.FillCapsule(c, c, c - tip.x, c - tip.y, 4.0f - 2 * t, 0.6f, steel);
  }
  img.FillCircle(c, c, 7 - 3 * t, Color::White());
  return img;
}

Image DefilementPuff() {
  Image img(kPuffSize, kPuffSize);
  Random rng(31337);
  const Color rim{0.2f, 0.4f, 0.08f, 0.9f}, inside{0.62f, 0.86f, 0.3f, 0.95f}, deep{0.4f, 0.68f, 0.16f, 0.95f};
  std::vector<Vec2> lobes;
  for (int i = 0; i < 7; ++i) lobes.push_back(Vec2{80, 80} + Vec2{1, 0}.Rotated(i * 51.4f) * rng.Range(22.0f, 34.0f));
  for (Vec2 p : lobes) img.FillCircle(p.x, p.y, 30, rim);
  img.FillCircle(80, 80, 40, rim);
  for (Vec2 p : lobes) img.FillCircle(p.x, p.y, 26, Paint::Radial(p.x - 8, p.y - 8, 30, inside, deep));
  img.FillCircle(80, 80, 36, Paint::Radial(72, 72, 40, inside, deep));
  return img;
}

}  // namespace hm::pictures

namespace hm::content {

namespace {

void Add(World& world, const std::string& name, int size, std::function<Image()> paint, float pixelsPerUnit) {
  LazySprite(world, name, size, size, [paint = std::move(paint)] { return Painting::Whole(paint); }, pixelsPerUnit);
}

}  // namespace

void RegisterEffectSprites(World& world) {
  if (SpritesOf(world).Find("puff")) return;  // added to this world already
  using namespace pictures;
  for (int i = 0; i < kDecalShapes; ++i)
    Add(world, "decal" + std::to_string(i), kDecalSize, [i] { return BloodDecal(i); }, kDecalPixelsPerUnit);
  for (int i = 0; i < kSprayFrames; ++i)
    Add(world, "spray" + std::to_string(i), kSpraySize, [i] { return SprayBurst(i); }, kSprayPixelsPerUnit);
  for (int i = 0; i < kFlashFrames; ++i)
    Add(world, "flash" + std::to_string(i), kFlashSize, [i] { return BladeFlash(i); }, kFlashPixelsPerUnit);
  Add(world, "puff", kPuffSize, DefilementPuff, kPuffPixelsPerUnit);
}

}  // namespace hm::content
