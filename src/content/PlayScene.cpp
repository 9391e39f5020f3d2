#include "content/PlayScene.h"

#include <array>
#include <cstdio>
#include <string>

#include "content/AdsContent.h"
#include "content/BladeTemplates.h"
#include "content/DefilementContent.h"
#include "content/PlayEffects.h"
#include "content/PlayField.h"
#include "content/PlayHud.h"
#include "content/PlayProps.h"
#include "content/PlaySounds.h"
#include "content/Sprites.h"
#include "content/StickmanTemplates.h"
#include "effects/CameraShake.h"
#include "effects/EffectsCam.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRibbon.h"
#include "platform/render/SpriteRenderer.h"
#include "round/CuttingBoard.h"
#include "round/FirstRound.h"
#include "round/HealthManager.h"
#include "round/Mode_1.h"
#include "round/Spawner.h"
#include "screens/UI.h"
#include "progression/Game.h"
#include "round/BladeSwoosh.h"
#include "round/ScriptManager.h"
#include "platform/core/Log.h"

namespace hm::content {

namespace {

// How each kind reads at a glance: the picture is light, the tint gives the kind.
constexpr Color kOrdinaryTint{1, 1, 1, 1};
constexpr Color kGhostTint{0.78f, 0.93f, 1.0f, 0.5f};   ///< pale and see-through
constexpr Color kBlueTint{0.3f, 0.5f, 1.0f, 1};
constexpr Color kRainTint{1.0f, 0.92f, 0.72f, 1};
constexpr Color kSlicedTint{1, 1, 1, 1};
// Heads over torsos over limbs, so a tumbling body still reads as a stickman.
constexpr int kLimbOrder = 10, kTorsoOrder = 11, kHeadOrder = 12, kFaceOrder = 13, kCutOrder = 14;
constexpr Color kBackground{0.1f, 0.07f, 0.05f, 1};
constexpr float kBoardScale = 1.6f;

constexpr float kMenuStickmanDrag = 0.25f;

/// Beyond the shop's four blades, for trying the variants that no shop sells.
constexpr int kTrialBlade34 = 4, kTrialBlade8 = 5;

/// The play scene's templates in one world, and the blade its command line asked for; kept by
/// the world, so a new world starts without them.
class PlayTemplates final : public System {
 public:
  static PlayTemplates& Of(World& world) {
    if (auto* t = world.GetSystem<PlayTemplates>()) return *t;
    return world.AddSystem<PlayTemplates>();
  }

  /// By blade index: the shop's four, then kTrialBlade34 and kTrialBlade8.
  std::array<Handle<Object>, kBladeCount> blades;
  Handle<Object> ordinary, blue, ghost;
  int trialBlade = -1;  ///< -1: the player's own blade, placed by the HUD
};

Color TintOf(StickmanKind kind) {
  switch (kind) {
    case StickmanKind::ghost: return kGhostTint;
    case StickmanKind::blue: return kBlueTint;
    case StickmanKind::rain: return kRainTint;
    default: return kOrdinaryTint;
  }
}

void DressPart(Object& part, Stick kind, StickmanKind who) {
  auto* sprite = part.AddComponent<SpriteRenderer>();
  sprite->color = TintOf(who);
  float width = 0.1f, length = 0.1f;
  if (auto* circle = part.GetComponent<CircleCollider>()) {
    sprite->sprite = HeadSprite(*part.world(), circle->Radius());
    sprite->sortingOrder = kHeadOrder;
    width = length = circle->Radius() * 2;
    if (Object* face = part.GetChild(0)) {
      auto* faceSprite = face->AddComponent<SpriteRenderer>();
      faceSprite->sprite = FaceSprite(*part.world(), 0, circle->Radius());
      faceSprite->sortingOrder = kFaceOrder;
    }
  } else if (auto* box = part.GetComponent<BoxCollider>()) {
    width = box->Size().x;
    // A little longer than the collider so neighbouring segments overlap at the joints.
    length = box->Size().y + box->Size().x * 0.6f;
    sprite->sprite = SegmentSprite(*part.world(), width, length);
    sprite->sortingOrder = kind == Stick::body_1 || kind == Stick::body_2 ? kTorsoOrder : kLimbOrder;
  }
  if (Object* cut = part.Find("Sliced")) {
    auto* cutSprite = cut->AddComponent<SpriteRenderer>();
    cutSprite->sprite = SlicedSprite(*part.world(), width, length);
    cutSprite->color = kSlicedTint;
    cutSprite->sortingOrder = kCutOrder;
  }
  AddDefilementBone(part);
}

void DressBlade(Object& blade, const std::string& variant) {
  if (auto* swoosh = blade.GetComponentInChildren<BladeSwoosh>(true)) {
    // The paid blades leave a tinted swoosh; the first one a clean white.
    if (variant == "Blade_2") swoosh->color = {0.6f, 1.0f, 0.55f, 0.95f};
    if (variant == "Blade_3") swoosh->color = {1.0f, 0.85f, 0.45f, 0.95f};
    if (variant == "Blade_34" || variant == "Blade_8") swoosh->color = {1.0f, 0.5f, 0.5f, 0.95f};
    if (variant == "Blade_4") swoosh->color = {0.7f, 0.85f, 0.35f, 0.95f};
  }
  if (variant == "Blade_4") DressDefilementBlade(blade);
}

void DressBloodSlice(Object& slice, int colour) {
  if (auto* sprite = slice.GetComponent<SpriteRenderer>())
    sprite->sprite = GetSprite(*slice.world(), "splat" + std::to_string(colour % 4));
}

Handle<Object> HandleTo(Object* o) { return o ? o->GetHandle() : Handle<Object>(); }

Object* BladeTemplate(const PlayTemplates& t) {
  const int pick = t.trialBlade >= 0 ? t.trialBlade : Game::usedBlade;
  if (pick >= 0 && pick < static_cast<int>(t.blades.size()))
    if (Object* blade = t.blades[static_cast<size_t>(pick)].Get()) return blade;
  Warn("play: blade %d is not built; using the first blade", pick);
  return t.blades[0].Get();
}

}  // namespace

void SetBladeForTrials(World& world, int blade) { PlayTemplates::Of(world).trialBlade = blade; }

void BuildPlayTemplates(World& world) {
  BladeTemplatesDef bladeDef;
  bladeDef.dressBlade = DressBlade;
  bladeDef.dressBloodSlice = DressBloodSlice;
  const BladeTemplates::Set blades = BladeTemplates::Build(world, bladeDef);

  StickmanTemplatesDef stickDef;
  stickDef.dress = DressPart;
  for (Object* slice : blades.bloodSlice)
    if (slice) stickDef.bloodHit.push_back(slice->GetHandle());
  for (int i = 0; i < 4; ++i) stickDef.ebals.push_back(FaceSprite(world, i, StickmanTemplates::kHeadRadius));
  const StickmanTemplates::Set stickmen = StickmanTemplates::Build(world, stickDef);
  // Behind the menu the stickmen aim at the screen, not at the play field's
  // high targets: with less drag they still rise past the middle of the view.
  Object* menuStickman = StickmanTemplates::BuildOne(world, kMenuStickmanName, StickmanKind::ordinary, stickDef);
  menuStickman->GetComponent<ScriptManager>()->SetDrag(kMenuStickmanDrag);

  PlayTemplates& t = PlayTemplates::Of(world);
  for (size_t i = 0; i < blades.shop.size(); ++i) t.blades[i] = HandleTo(blades.shop[i]);
  t.blades[kTrialBlade34] = HandleTo(blades.blade_34);
  t.blades[kTrialBlade8] = HandleTo(blades.blade_8);
  t.ordinary = HandleTo(stickmen.ordinary);
  t.blue = HandleTo(stickmen.blue);
  t.ghost = HandleTo(stickmen.ghost);
}

void BuildPlayScene(World& world) {
  const PlayTemplates& templates = PlayTemplates::Of(world);
  // The play view stays where it is: swipes always cut, never pan or zoom. After an effect has
  // moved it, the camera comes back to this view, the one the field is laid out for.
  Camera* camera = Camera::CreateMain(world, EffectsCam::kRestPosition, EffectsCam::kRestSize, kBackground);
  camera->object().AddComponent<EffectsCam>();
  camera->object().AddComponent<CameraShake>();

  Object* board = world.CreateObject("Board");
  board->tag = CuttingBoard::kBackdropTag;
  // Centred on the view, so a board framed to the view sits on the screen's edges.
  board->SetPosition(Vec3{EffectsCam::kRestPosition.x, EffectsCam::kRestPosition.y, 10});
  // The board pictures are laid out for a view 10 high; the play view is 16 high.
  board->SetLocalScale({kBoardScale, kBoardScale});
  auto* boardSprite = board->AddComponent<SpriteRenderer>();
  boardSprite->sprite = GetSprite(world, "board");
  boardSprite->sortingOrder = -100;
  // Wider and taller than the view: nothing of the clear colour shows through.
  boardSprite->backdrop = true;

  Object* game = world.CreateObject("Game");
  game->AddComponent<Game>();

  Object* mode = world.CreateObject("Mode_1");
  auto* mode1 = mode->AddComponent<Mode_1>();
  for (size_t i = 0; i < PlayField::kTargetX.size(); ++i) {
    Object* target = world.CreateObject("TargetPoint_" + std::to_string(i), mode);
    target->SetPosition(Vec2{PlayField::kTargetX[i], PlayField::kTargetY});
    mode1->targetPoints.push_back(target->GetHandle());
  }

  // Before the spawners, so that its start comes before theirs: they wait for it.
  auto* lesson = world.CreateObject("FirstRound")->AddComponent<FirstRound>();
  lesson->stickman = templates.ordinary;
  lesson->stickmanGhost = templates.ghost;
  lesson->goneBelow = PlayField::kLoseZoneCentre.y + PlayField::kLoseZoneSize.y / 2;
  lesson->hints = {UI::kTipTexts[static_cast<size_t>(UI::Tip::kBlue)], UI::kTipTexts[static_cast<size_t>(UI::Tip::kGhost)]};
  lesson->ghostHint = 1;

  std::vector<Handle<Spawner>> ordinary;
  for (size_t i = 0; i < PlayField::kSpawnerX.size(); ++i) {
    Object* o = world.CreateObject("Spawner_" + std::to_string(i));
    o->SetPosition(Vec2{PlayField::SpawnerX(i, camera->aspect()), PlayField::kSpawnerY});
    auto* spawner = o->AddComponent<Spawner>();
    spawner->stickman = templates.ordinary;
    spawner->stickmanPresageWave = templates.blue;
    spawner->stickmanGhost = templates.ghost;
    spawner->delay = PlayField::kSpawnerDelay[i];
    ordinary.push_back(spawner->HandleOf<Spawner>());
    lesson->launchPoints.push_back(o->GetHandle());
  }

  if (Object* stickman = templates.ordinary.Get()) BuildWaveSpawners(world, *stickman);
  BuildGhostDetector(world);

  Object* zone = world.CreateObject("LoseZone");
  zone->SetPosition(PlayField::kLoseZoneCentre);
  auto* zoneBody = zone->AddComponent<RigidBody>();
  zoneBody->SetType(BodyType::Static);
  auto* zoneCollider = zone->AddComponent<BoxCollider>();
  zoneCollider->SetSize(PlayField::kLoseZoneSize);
  zoneCollider->SetTrigger(true);
  auto* health = zone->AddComponent<HealthManager>();
  health->spawners = ordinary;

  // The HUD places the player's own blade; a blade asked for on the command line comes first.
  if (templates.trialBlade >= 0)
    if (Object* blade = BladeTemplate(templates)) world.Instantiate(*blade, Vec3{0, 0, 0}, 0);
  BladeTemplates::CreateBladeSound(world);
  BuildPlayEffects(world);
  BuildPlaySounds(world);
  BuildAdvertising(world);
  BuildPlayHud(world);
  BuildCircularSaw(world);
}

}  // namespace hm::content
