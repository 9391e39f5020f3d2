#include "content/Sprites.h"

#include <array>
#include <cstdio>
#include <functional>
#include <map>

#include "content/BoardPictures.h"
#include "content/Pictures.h"
#include "content/ShopPictures.h"
#include "platform/render/SpriteLibrary.h"

namespace hm::content {

namespace {

SpriteLibrary& Library() {
  static SpriteLibrary library;
  return library;
}

std::shared_ptr<const Sprite> Make(const std::string& name, const std::function<Image()>& draw,
                                   float ppu = pictures::kPixelsPerUnit, NineSliceBorder border = {}) {
  if (auto s = Library().Find(name)) return s;
  SpriteOptions options;
  options.pixelsPerUnit = ppu;
  options.border = border;
  return Library().Create(name, draw(), options);
}

std::string Key(const char* kind, float a, float b = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s_%.3f_%.3f", kind, a, b);
  return buf;
}

// The boards cover a 16:9 view of the play field with some to spare, and a tall one's height.
constexpr int kBoardWidth = 1024, kBoardHeight = 576;
constexpr float kBoardPixelsPerUnit = kBoardWidth / 19.2f;

// The shop's blades in shop order; the swooshes are the trails' colours in play.
const std::array<pictures::BladeLook, 4> kShopBlades{{
    {},
    {{0.7f, 0.95f, 0.65f, 1}, {0.6f, 1.0f, 0.55f, 0.95f}, {0.1f, 0.3f, 0.12f, 1}, false, false},
    {{0.95f, 0.85f, 0.55f, 1}, {1.0f, 0.85f, 0.45f, 0.95f}, {0.3f, 0.12f, 0.08f, 1}, true, false},
    {{0.75f, 0.7f, 0.5f, 1}, {0.7f, 0.62f, 0.25f, 0.95f}, {0.35f, 0.25f, 0.1f, 1}, false, true},
}};

}  // namespace

std::shared_ptr<const Sprite> GetSprite(const std::string& name) { return Library().Find(name); }

std::shared_ptr<const Sprite> SegmentSprite(float w, float l) {
  return Make(Key("segment", w, l), [=] { return pictures::Segment(w, l); });
}
std::shared_ptr<const Sprite> SlicedSprite(float w, float l) {
  return Make(Key("sliced", w, l), [=] { return pictures::SlicedOverlay(w, l); });
}
std::shared_ptr<const Sprite> HeadSprite(float r) {
  return Make(Key("head", r), [=] { return pictures::Head(r); });
}
std::shared_ptr<const Sprite> FaceSprite(int variant, float r) {
  return Make(Key("face", static_cast<float>(variant), r), [=] { return pictures::Face(variant, r); });
}

void LoadSprites(Renderer* renderer) {
  using namespace pictures;
  NineSliceBorder panelBorder{32, 32, 32, 32};
  Make("droplet", Droplet, 100);
  for (int i = 0; i < 4; ++i) Make("splat" + std::to_string(i), [i] { return Splat(i); }, 100);
  Make("dot", [] { return SoftDot(64); }, 100);
  Make("board", [] { return Board(kBoardWidth, kBoardHeight); }, kBoardPixelsPerUnit);
  // Drawn sliced over the whole view: a denser picture keeps its frame slim on a narrow screen.
  Make("board_coins", [] { return CoinBoard(kBoardWidth, kBoardHeight); }, kBoardPixelsPerUnit * 2,
       NineSliceBorder{kCoinFrame, kCoinFrame, kCoinFrame, kCoinFrame});
  Make("board_cave", [] { return CaveBoard(kBoardWidth, kBoardHeight); }, kBoardPixelsPerUnit);
  Make("caveStake", CaveStake);
  Make("coin", [] { return Coin(128); }, 100);
  Make("star", StarIcon, 100);
  Make("itemCard", ItemCard, 100, NineSliceBorder{kItemCardBorder, kItemCardBorder, kItemCardBorder, kItemCardBorder});
  for (int i = 0; i < static_cast<int>(kShopBlades.size()); ++i)
    Make("bladeIcon" + std::to_string(i), [i] { return BladeIcon(kShopBlades[static_cast<size_t>(i)]); }, 100);
  Make("panel", Panel, 100, panelBorder);
  Make("button", ButtonFace, 100, panelBorder);
  Make("bar", Bar, 100, NineSliceBorder{14, 14, 14, 14});
  Make("heart", Heart, 100);
  Make("saw", SawIcon, 100);
  Make("glowRing", GlowRing, 100);
  Make("pause", PauseIcon, 100);
  Make("drop", DropIcon, 100);
  Make("white", White, 100);
  if (Library().renderer() != renderer) Library().SetRenderer(renderer);
}

void ReleaseSprites() { Library().SetRenderer(nullptr); }

}  // namespace hm::content
