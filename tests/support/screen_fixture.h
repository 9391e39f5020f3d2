#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"
#include "support/scene_fixture.h"

namespace hm::test {

/// A world with its widgets, driven a frame at a time the way a player drives the screens.
class ScreenTest : public SceneTest {
 protected:
  void Frame(float dt = kFrame) { world.RunFrame(dt); }
  /// Press and release on a widget, as a player's tap: down in one frame, up in the next.
  void Click(const std::string& name) {
    auto centre = ui.WidgetCentreOnScreen(name);
    ASSERT_TRUE(centre.has_value()) << "no active widget " << name;
    world.input.PushPointerMove(*centre);
    world.input.PushPointerDown(*centre);
    Frame();
    world.input.PushPointerUp();
    Frame();
  }
  /// The object of that name exists and is active in the scene.
  bool Active(const std::string& name) const {
    Object* o = world.FindObject(name);
    return o && o->ActiveInHierarchy();
  }

  UiSystem& ui = UiSystem::Of(world);
};

}  // namespace hm::test
