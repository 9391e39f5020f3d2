#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/BoardPictures.h"
#include "content/EffectPictures.h"
#include "content/Pictures.h"
#include "content/ShopPictures.h"
#include "content/Sprites.h"
#include "platform/core/WarmUp.h"
#include "platform/core/World.h"
#include "platform/render/SpriteLibrary.h"

namespace hm::test {
namespace {

// The big pictures are painted when first needed, or a stretch at a time while a menu waits:
// each must come out exactly as the one painted in one go.
struct LazyPicture {
  const char* name;
  // Must paint with the same arguments as the sprite registered under that name, or sizes and
  // pixels will differ without any fault in the lazy painting.
  std::function<Image()> eager;
};

const std::vector<LazyPicture>& LazyPictures() {
  // Built once and kept, so the order is fixed. The first test relies on that when it matches
  // lazy[i] with entry i.
  static const std::vector<LazyPicture> pictures{
      {"board", [] { return pictures::Board(1024, 576); }},
      {"board_coins", [] { return pictures::CoinBoard(1024, 576); }},
      {"board_cave", [] { return pictures::CaveBoard(1024, 576); }},
      {"decal1", [] { return pictures::BloodDecal(1); }},
      {"spray2", [] { return pictures::SprayBurst(2); }},
      {"flash1", [] { return pictures::BladeFlash(1); }},
      {"puff", pictures::DefilementPuff},
      {"sawBlade", [] { return pictures::SawBlade(256); }},
      {"glowRing", pictures::GlowRing},
      {"caveStake", pictures::CaveStake},
      {"bladeIcon0", [] { return pictures::BladeIcon({}); }},
  };
  return pictures;
}

size_t Differing(const Image& a, const Image& b) {
  // Returns the largest size_t for unequal sizes, which can never pass for 0 differences, and
  // keeps GetPixel inside both images.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return static_cast<size_t>(-1);
  size_t n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) n += !(a.GetPixel(x, y) == b.GetPixel(x, y));
  return n;
}

TEST(LazyPicturesTest, PaintedInInterleavedStretchesTheyMatchThePicturesPaintedInOneGo) {
  World world;
  content::LoadSprites(world, nullptr);
  std::vector<std::shared_ptr<const Sprite>> lazy;
  for (const LazyPicture& p : LazyPictures()) {
    auto sprite = content::GetSprite(world, p.name);
    ASSERT_NE(sprite, nullptr) << p.name;
    EXPECT_FALSE(sprite->Painted()) << p.name << " is painted at start-up";
    lazy.push_back(sprite);
  }
  // One stretch of each in turn: nothing one painting leaves behind may leak into another.
  int stretches = 0;
  for (bool left = true; left; ++stretches) {
    left = false;
    // PaintStep returns true once a picture is finished. The |= does not short-circuit, so each
    // sprite gets its turn in every round, and finished ones are stepped again until the slowest
    // is done. If that one needs 6 calls, stretches ends at 6.
    for (auto& s : lazy) left |= !s->PaintStep();
  }
  EXPECT_GT(stretches, 5) << "the boards are painted in several stretches";
  for (size_t i = 0; i < lazy.size(); ++i) {
    const Image eager = LazyPictures()[i].eager();
    EXPECT_EQ(lazy[i]->width, eager.Width()) << lazy[i]->name << ": the size known up front is the picture's";
    EXPECT_EQ(lazy[i]->height, eager.Height()) << lazy[i]->name;
    EXPECT_EQ(Differing(lazy[i]->Picture(), eager), 0u) << lazy[i]->name;
  }
}

TEST(LazyPicturesTest, TheWarmUpPaintsThemAfterTheFirstFrame) {
  World world;
  // An empty scene asks for no picture, so whatever gets painted later is the warm-up's work.
  world.RegisterScene(0, "Empty", [](World&) {});
  content::LoadSprites(world, nullptr);
  world.LoadScene(0);
  world.RunFrame(1.0f / 60);
  for (const LazyPicture& p : LazyPictures())
    EXPECT_FALSE(content::GetSprite(world, p.name)->Painted()) << p.name << ": the first frame paints nothing";
  // One slice a frame, whatever the machine.
  WarmUp::Of(world).budget = 0;
  WarmUp::Of(world).starvedFrames = 1;
  int frames = 0;
  // The cap ends the loop if the queue never empties; pictures still unpainted are then named by
  // the check below.
  while (WarmUp::Of(world).Pending() > 0 && frames < 1000) {
    world.RunFrame(1.0f / 60);
    ++frames;
    ASSERT_LE(WarmUp::Of(world).SlicesLastFrame(), 1);
  }
  for (const LazyPicture& p : LazyPictures()) EXPECT_TRUE(content::GetSprite(world, p.name)->Painted()) << p.name;
}

// The start may make the pictures before the scenes' registration makes them again.
TEST(LazyPicturesTest, LoadingThemAgainAddsNothing) {
  World world;
  content::LoadSprites(world, nullptr);
  // Both counts are taken before the second load, so a sprite registered twice or a painting
  // queued twice shows up as a larger number.
  const size_t sprites = content::SpritesOf(world).Count();
  const size_t queued = WarmUp::Of(world).Pending();
  const auto board = content::GetSprite(world, "board");
  content::LoadSprites(world, nullptr);
  EXPECT_EQ(content::SpritesOf(world).Count(), sprites);
  EXPECT_EQ(WarmUp::Of(world).Pending(), queued);
  // This compares pointers, not pixels: the second load must keep the same Sprite object, not put
  // an equal one in its place.
  EXPECT_EQ(content::GetSprite(world, "board"), board);
}

// Made in slices of one picture each, the start's pictures stage makes what one call makes:
// the same pictures, the same queue for the warm-up, in as many calls as there are small ones.
TEST(LazyPicturesTest, LoadedInSlicesTheyAreThoseLoadedAtOnce) {
  World atOnce;
  content::LoadSprites(atOnce, nullptr);
  World sliced;
  int calls = 1;
  auto onePicture = [] { return std::function<bool()>([left = 1]() mutable { return left-- > 0; }); };
  while (!content::LoadSprites(sliced, nullptr, onePicture()) && calls < 100) ++calls;
  EXPECT_GT(calls, 10) << "a slice made more than one picture";
  EXPECT_EQ(content::SpritesOf(sliced).Count(), content::SpritesOf(atOnce).Count());
  EXPECT_EQ(WarmUp::Of(sliced).Pending(), WarmUp::Of(atOnce).Pending());
  for (const char* name : {"droplet", "white", "board"}) {
    ASSERT_NE(content::GetSprite(sliced, name), nullptr) << name;
    EXPECT_EQ(Differing(content::GetSprite(sliced, name)->Picture(), content::GetSprite(atOnce, name)->Picture()), 0u)
        << name;
  }
}

}  // namespace
}  // namespace hm::test
