#include "content/Sprites.h"

#include <cstdio>
#include <functional>
#include <map>

#include "content/BoardPictures.h"
#include "content/Pictures.h"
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

std::shared_ptr<const Sprite> BoneSprite(float w, float l) {
  return Make(Key("bone", w, l), [=] { return pictures::Bone(w, l); });
}
std::shared_ptr<const Sprite> SkullSprite(float r) {
  return Make(Key("skull", r), [=] { return pictures::Skull(r); });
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
