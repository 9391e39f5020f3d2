#pragma once
// Shared by the blade tests: a headless play field with a main camera, the blade
// content, frozen stickmen and scripted pointer drags given in world units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/BladeTemplates.h"
#include "content/StickmanTemplates.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "round/Mode_1.h"
#include "round/Blade.h"
#include "round/ScriptManager.h"
#include "round/Tags.h"

namespace hm::test {

class BladeField : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    World::ResetStatics();
    PhysicsWorld::Of(world);
    camera = Camera::CreateMain(world);
    blades = BladeTemplates::Build(world);
    stickmanTemplate = StickmanTemplates::Build(world).ordinary;
  }

  Blade* SpawnBlade(Object* bladeTemplate) {
    Object* o = world.Instantiate(*bladeTemplate, Vec3{}, 0);
    return o->GetComponent<Blade>();
  }

  /// A stickman with its hips at `hips`, held in place so the rays can aim at its parts.
  Object* SpawnStickman(Vec2 hips) {
    Object* s = world.Instantiate(*stickmanTemplate, Vec3{hips, 0}, 0);
    for (int i = 0; i < s->ChildCount(); ++i)
      if (auto* rb = s->GetChild(i)->GetComponent<RigidBody>()) rb->SetType(BodyType::Kinematic);
    return s;
  }

  static Object* Part(Object* stickman, const std::string& name) { return stickman->Find(name); }
  static ScriptManager* Controller(Object* stickman) { return stickman->GetComponent<ScriptManager>(); }
  static int UsedParts(Object* stickman) {
    int n = 0;
    for (int i = 0; i < stickman->ChildCount(); ++i) n += stickman->GetChild(i)->tag == kUsedTag;
    return n;
  }

  Vec2 Screen(Vec2 w) const {
    Vec3 s = camera->WorldToScreenPoint(Vec3{w, 0});
    return {s.x, s.y};
  }
  void Press(Vec2 w) {
    world.input.PushPointerDown(Screen(w));
    world.RunFrame(kDt);
  }
  void MoveTo(Vec2 w) {
    world.input.PushPointerMove(Screen(w));
    world.RunFrame(kDt);
  }
  void Release() {
    world.input.PushPointerUp();
    world.RunFrame(kDt);
  }
  /// Presses at the first point, moves through the rest one frame each, releases.
  void Swipe(const std::vector<Vec2>& path) {
    Press(path.front());
    for (size_t i = 1; i < path.size(); ++i) MoveTo(path[i]);
    Release();
  }
  /// Presses at w and holds still for `frames` more frames, then releases.
  void Poke(Vec2 w, int frames = 1) {
    Press(w);
    for (int f = 0; f < frames; ++f) world.RunFrame(kDt);
    Release();
  }
  void Idle(int frames) {
    for (int f = 0; f < frames; ++f) world.RunFrame(kDt);
  }

  World world;
  Camera* camera = nullptr;
  BladeTemplates::Set blades;
  Object* stickmanTemplate = nullptr;
};

}  // namespace hm::test
