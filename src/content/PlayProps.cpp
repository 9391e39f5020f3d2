#include "content/PlayProps.h"

#include <algorithm>
#include <string>

#include "content/PlayField.h"
#include "effects/BloodColours.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/AnimationClip.h"
#include "round/Blood.h"
#include "round/CircularSaw.h"
#include "round/Disk.h"
#include "round/Rayer.h"
#include "round/GhostDetecter.h"
#include "round/WallsPosDetect.h"
#include "screens/UI.h"
#include "content/SoundClips.h"
#include "content/Sprites.h"
#include "round/SpawnerWave.h"

namespace hm::content {

namespace {

/// Tall enough to keep in anything launched or falling, from below the lose zone to above the
/// rain (the walls stand at height 3), thick enough that a fast part does not tunnel through in
/// one step.
constexpr Vec2 kWallSize{2.0f, 64.0f};
constexpr int kSawOrder = 60;  ///< over the stickmen, their blood and the trail
/// The camera's ease over its nine steps: slow out, fast through the middle,
/// slow in; the steps add up to nearly the whole way, so the landing is gentle.
constexpr float kCameraEase[CircularSaw::kCameraSteps] = {0.4f, 0.8f, 1.2f, 1.5f, 1.6f, 1.5f, 1.2f, 0.9f, 0.6f};

Object* BuildWall(World& world, bool left) {
  Object* wall = world.CreateObject(left ? "Wall_L" : "Wall_R");
  wall->AddComponent<RigidBody>()->SetType(BodyType::Static);
  auto* box = wall->AddComponent<BoxCollider>();
  box->SetSize(kWallSize);
  // The wall's inner face stands where the component puts the wall, just off screen.
  box->SetOffset({left ? -kWallSize.x / 2 : kWallSize.x / 2, 0});
  wall->AddComponent<WallsPosDetect>()->left = left;
  return wall;
}

/// The saw disk sits half out of the left wall (which stands at height 3), a little above the
/// middle of the view: stickmen that drift to that edge are cut by it.
constexpr Vec3 kDiskOnWall{0, 0.1f, 0};
constexpr float kDiskScale = 0.96f;
constexpr float kDiskRadius = 1.2f;  ///< before the scale, as the picture's teeth reach
constexpr float kDiskSpin = 240;     ///< degrees per second
constexpr int kDiskOrder = 9;        ///< under the stickmen it cuts
/// Where the probe stands: over the middle of the field, looking down at the lose zone.
constexpr Vec3 kRayerAt{0, 9.0f, 0};
constexpr float kSawBloodScale = 0.9f;
constexpr int kSawBloodOrder = 15;

/// The saw disk prop, turning on its own.
void AddDisk(World& world, Object& wall) {
  Object* disk = world.CreateObject("Disk", &wall);
  disk->SetLocalPosition(kDiskOnWall);
  disk->SetLocalScale({kDiskScale, kDiskScale});
  disk->AddComponent<RigidBody>()->SetType(BodyType::Static);
  disk->AddComponent<CircleCollider>()->SetRadius(kDiskRadius);
  disk->AddComponent<Disk>();
  // Only the picture turns: the collider stays a plain circle.
  Object* teeth = world.CreateObject("Teeth", disk);
  auto* sprite = teeth->AddComponent<SpriteRenderer>();
  sprite->sprite = GetSprite(world, "sawBlade");
  sprite->sortingOrder = kDiskOrder;
  auto spin = std::make_shared<AnimationClip>();
  spin->name = "DiskSpin";
  spin->length = 360 / kDiskSpin;
  spin->wrapMode = WrapMode::Loop;
  spin->AddCurve(AnimatedProperty::RotationZ, AnimationCurve::Linear(0, 0, spin->length, -360));
  teeth->AddComponent<Animation>()->clip = spin;
}

/// The splash a sawn stickman leaves, one per blood colour; it goes by itself.
std::vector<Handle<Object>> SawBloods(World& world) {
  std::vector<Handle<Object>> out;
  for (size_t c = 0; c < kBloodColours.size(); ++c) {
    const std::string name = "SawBlood_" + std::to_string(c);
    Object* t = world.FindTemplate(name);
    if (!t) {
      t = world.CreateTemplate(name);
      t->SetLocalScale({kSawBloodScale, kSawBloodScale});
      auto* sprite = t->AddComponent<SpriteRenderer>();
      sprite->sprite = GetSprite(world, "splat" + std::to_string(c % 4));
      sprite->color = kBloodColours[c];
      sprite->sortingOrder = kSawBloodOrder;
      t->AddComponent<Blood>();
    }
    out.push_back(t->GetHandle());
  }
  return out;
}

UI* SceneHud(World& world) {
  for (Object* o : world.AllObjects())
    if (auto* hud = o->GetComponent<UI>()) return hud;
  return nullptr;
}

}  // namespace

void BuildWaveSpawners(World& world, Object& stickman) {
  const Camera* cam = Camera::Main(world);
  const float halfWidth = cam ? PlayField::HalfWidth(cam->aspect()) : PlayField::kViewHalfWidth;
  const float outer = std::max(halfWidth - PlayField::kWaveSpawnerInset, 1.0f);
  const float step = 2 * outer / static_cast<float>(PlayField::kWaveSpawners - 1);
  for (int i = 0; i < PlayField::kWaveSpawners; ++i) {
    Object* o = world.CreateObject("SpawnerWave_" + std::to_string(i));
    o->SetPosition(Vec2{step * static_cast<float>(i) - outer, PlayField::kWaveSpawnerY});
    o->AddComponent<SpawnerWave>()->stickman = stickman.GetHandle();
  }
}

void BuildGhostDetector(World& world) {
  Object* o = world.CreateObject("GhostDetecter");
  o->SetPosition(PlayField::kGhostDetectorCentre);
  auto* body = o->AddComponent<RigidBody>();
  body->SetType(BodyType::Static);
  auto* box = o->AddComponent<BoxCollider>();
  box->SetSize(PlayField::kGhostDetectorSize);
  box->SetTrigger(true);
  o->AddComponent<GhostDetecter>();
}

void BuildCircularSaw(World& world) {
  Object* left = BuildWall(world, true);
  Object* right = BuildWall(world, false);
  AddDisk(world, *left);
  Object* rayer = world.CreateObject("Rayer");
  rayer->SetPosition(kRayerAt);
  rayer->AddComponent<Rayer>();

  Object* o = world.CreateObject("CircularSaw");
  o->SetPosition(CircularSaw::kParked);
  Object* disk = world.CreateObject("Disk", o);
  auto* sprite = disk->AddComponent<SpriteRenderer>();
  sprite->sprite = GetSprite(world, "sawBlade");
  sprite->sortingOrder = kSawOrder;
  auto* audio = o->AddComponent<AudioSource>();
  audio->clip = SawClip();  // made ahead by the warm-up, or when it first plays
  audio->loop = true;

  auto* saw = o->AddComponent<CircularSaw>();
  saw->walls = {left->GetHandle(), right->GetHandle()};
  for (int i = 0; i < CircularSaw::kCameraSteps; ++i)
    saw->curve.AddKey({static_cast<float>(i), kCameraEase[i], KeyInterpolation::Linear});
  saw->disk = disk->GetHandle();
  saw->bloods = SawBloods(world);
  if (UI* hud = SceneHud(world)) {
    hud->circularSaw = saw->HandleOf<CircularSaw>();
    // The whole control hides during an attack: the button, its count and its glow.
    saw->btn_CircularSaw = hud->btn_Saw;
  }
}

}  // namespace hm::content
