#include "content/Sprites.h"

#include <array>
#include <cstdio>
#include <functional>
#include <map>

#include "content/BoardPictures.h"
#include "content/EffectPictures.h"
#include "content/MenuPictures.h"
#include "content/Pictures.h"
#include "content/ShopPictures.h"
#include "platform/core/WarmUp.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteLibrary.h"

namespace hm::content {

namespace {

/// Holds a world's pictures for as long as the world lives; systems go after every object,
/// so no sprite renderer outlives its texture.
class SpriteStore final : public System {
 public:
  explicit SpriteStore(Renderer* renderer) : library(renderer) {}
  SpriteLibrary library;
};

// draw runs only when the name is new, so asking again for a known sprite costs just the lookup.
std::shared_ptr<const Sprite> Make(SpriteLibrary& library, const std::string& name, const std::function<Image()>& draw,
                                   float ppu = pictures::kPixelsPerUnit, NineSliceBorder border = {}) {
  if (auto s = library.Find(name)) return s;
  SpriteOptions options;
  options.pixelsPerUnit = ppu;
  options.border = border;
  return library.Create(name, draw(), options);
}

// The name must carry everything the drawing depends on, or two different pictures would share one
// sprite. Sizes 0.5 and 1.25 give "segment_0.500_1.250"; sizes that agree to three decimals share
// a picture. With a single dimension, b stays 0.
std::string Key(const char* kind, float a, float b = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s_%.3f_%.3f", kind, a, b);
  return buf;
}

// The boards cover a 16:9 view of the play field with some to spare, and a tall one's height.
constexpr int kBoardWidth = 1024, kBoardHeight = 576;
// 1024 / 19.2 is about 53.3 pixels per unit, so a board spans 19.2 by 10.8 units.
constexpr float kBoardPixelsPerUnit = kBoardWidth / 19.2f;
constexpr int kSawBladeSize = 256;

// The shop's blades in shop order; the swooshes are the trails' colours in play.
const std::array<pictures::BladeLook, 4> kShopBlades{{
    {},
    {{0.7f, 0.95f, 0.65f, 1}, {0.6f, 1.0f, 0.55f, 0.95f}, {0.1f, 0.3f, 0.12f, 1}, false, false},
    {{0.95f, 0.85f, 0.55f, 1}, {1.0f, 0.85f, 0.45f, 0.95f}, {0.3f, 0.12f, 0.08f, 1}, true, false},
    {{0.75f, 0.7f, 0.5f, 1}, {0.7f, 0.62f, 0.25f, 0.95f}, {0.35f, 0.25f, 0.1f, 1}, false, true},
}};

}  // namespace

std::shared_ptr<const Sprite> LazySprite(World& world, const std::string& name, int width, int height,
                                         std::function<Painting()> paint, float pixelsPerUnit,
                                         NineSliceBorder border) {
  SpriteLibrary& library = SpritesOf(world);
  // Returning here also keeps a second painting step for the same sprite out of the warm-up.
  if (auto s = library.Find(name)) return s;
  SpriteOptions options;
  options.pixelsPerUnit = pixelsPerUnit;
  options.border = border;
  auto sprite = library.CreateLazy(name, width, height, std::move(paint), options);
  if (!sprite) return nullptr;
  // The queue holds the sprite weakly so that it does not keep it alive. If the sprite is gone,
  // the step reports true at once, as there is nothing left to paint; otherwise the locked pointer
  // holds it for the length of the step.
  WarmUp::Of(world).Add([weak = std::weak_ptr<const Sprite>(sprite)] {
    auto s = weak.lock();
    return !s || s->PaintStep();
  });
  return sprite;
}

// Creates the store on first use, so callers need no set-up. Without a RenderSystem the library
// starts with a null renderer, and LoadSprites can set one later.
SpriteLibrary& SpritesOf(World& world) {
  if (auto* store = world.GetSystem<SpriteStore>()) return store->library;
  RenderSystem* render = world.GetSystem<RenderSystem>();
  return world.AddSystem<SpriteStore>(render ? render->renderer : nullptr).library;
}

// Only looks up and never draws: a name that has not been registered gives an empty pointer.
std::shared_ptr<const Sprite> GetSprite(World& world, const std::string& name) { return SpritesOf(world).Find(name); }

std::shared_ptr<const Sprite> SegmentSprite(World& world, float w, float l) {
  return Make(SpritesOf(world), Key("segment", w, l), [=] { return pictures::Segment(w, l); });
}
std::shared_ptr<const Sprite> SlicedSprite(World& world, float w, float l) {
  return Make(SpritesOf(world), Key("sliced", w, l), [=] { return pictures::SlicedOverlay(w, l); });
}
std::shared_ptr<const Sprite> HeadSprite(World& world, float r) {
  return Make(SpritesOf(world), Key("head", r), [=] { return pictures::Head(r); });
}
std::shared_ptr<const Sprite> FaceSprite(World& world, int variant, float r) {
  // The variant goes into the name as a number beside the radius, so variant 2 at radius 0.4 is
  // "face_2.000_0.400" and each variant keeps its own picture.
  return Make(SpritesOf(world), Key("face", static_cast<float>(variant), r), [=] { return pictures::Face(variant, r); });
}

std::shared_ptr<const Sprite> BoneSprite(World& world, float w, float l) {
  return Make(SpritesOf(world), Key("bone", w, l), [=] { return pictures::Bone(w, l); });
}
std::shared_ptr<const Sprite> SkullSprite(World& world, float r) {
  return Make(SpritesOf(world), Key("skull", r), [=] { return pictures::Skull(r); });
}

void LoadSprites(World& world, Renderer* renderer) { LoadSprites(world, renderer, [] { return true; }); }

bool LoadSprites(World& world, Renderer* renderer, const std::function<bool()>& inTime) {
  using namespace pictures;
  SpriteLibrary& library = SpritesOf(world);
  if (library.renderer() != renderer) library.SetRenderer(renderer);
  NineSliceBorder panelBorder{32, 32, 32, 32};
  // The small pictures are painted at once, each while there is time: a call stopped by it goes
  // on at the next one, which finds the pictures made before.
  bool stopped = false;
  auto make = [&](const std::string& name, const std::function<Image()>& draw, float ppu,
                  NineSliceBorder border = {}) {
    if (stopped || library.Find(name)) return;
    if (!inTime()) {
      stopped = true;
      return;
    }
    Make(library, name, draw, ppu, border);
  };
  make("droplet", Droplet, 100);
  for (int i = 0; i < 4; ++i) make("splat" + std::to_string(i), [i] { return Splat(i); }, 100);
  make("dot", [] { return SoftDot(64); }, 100);
  make("coin", [] { return Coin(128); }, 100);
  make("star", StarIcon, 100);
  make("itemCard", ItemCard, 100,
       NineSliceBorder{kItemCardBorder, kItemCardBorder, kItemCardBorder, kItemCardBorder});
  make("panel", Panel, 100, panelBorder);
  make("button", ButtonFace, 100, panelBorder);
  make("bar", Bar, 100, NineSliceBorder{14, 14, 14, 14});
  make("heart", Heart, 100);
  make("saw", SawIcon, 100);
  make("ghost", GhostIcon, 100);
  make("pause", PauseIcon, 100);
  make("drop", DropIcon, 100);
  make("video", VideoIcon, 100);
  make("soundStrike", SoundStrike, 100);
  make("edgeGlow", EdgeGlow, 100);
  make("white", White, 100);
  if (stopped) return false;

  // The big pictures, queued for the warm-up in the order they are wanted: play's first (the
  // saw's blade before the effects, since play's first frame draws it and no effect shows
  // before a cut), then the boards (the menu shows the plain one), then the shops'.
  LazySprite(world, "sawBlade", kSawBladeSize, kSawBladeSize, [] { return SawBladePainting(kSawBladeSize); }, 100);
  RegisterEffectSprites(world);
  LazySprite(world, "glowRing", kGlowRingSize, kGlowRingSize, [] { return GlowRingPainting(); }, 100);
  LazySprite(world, "board", kBoardWidth, kBoardHeight, [] { return BoardPainting(kBoardWidth, kBoardHeight); },
             kBoardPixelsPerUnit);
  // Drawn sliced over the whole view: a denser picture keeps its frame slim on a narrow screen.
  LazySprite(world, "board_coins", kBoardWidth, kBoardHeight,
             [] { return CoinBoardPainting(kBoardWidth, kBoardHeight); }, kBoardPixelsPerUnit * 2,
             NineSliceBorder{kCoinFrame, kCoinFrame, kCoinFrame, kCoinFrame});
  LazySprite(world, "board_cave", kBoardWidth, kBoardHeight,
             [] { return CaveBoardPainting(kBoardWidth, kBoardHeight); }, kBoardPixelsPerUnit);
  // A little coarser than the bodies: the stake reads as a big rock spike against them.
  LazySprite(world, "caveStake", kCaveStakeWidth, kCaveStakeHeight, [] { return CaveStakePainting(); },
             kPixelsPerUnit * 0.7f);
  for (size_t i = 0; i < kShopBlades.size(); ++i)
    LazySprite(world, "bladeIcon" + std::to_string(i), kBladeIconSize, kBladeIconSize,
               [i] { return Painting::Whole([i] { return BladeIcon(kShopBlades[i]); }); }, 100);
  return true;
}

}  // namespace hm::content
