#pragma once

#include "platform/core/World.h"
#include "platform/gfx/Renderer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace hm::bench {

/// Joins a world to a renderer of width x height as the game's start does: physics, the
/// world's drawing and the widgets on the same screen, the widgets drawn after the world.
/// A benchmark then says which frames are drawn and what else it times.
inline UiSystem& WireToScreen(World& world, Renderer& renderer, int width, int height) {
  PhysicsWorld::Of(world);
  RenderSystem& render = RenderSystem::Of(world);
  render.renderer = &renderer;
  render.screen = {width, height};
  UiSystem& ui = UiSystem::Of(world);
  ui.renderer = &renderer;
  ui.drawInRender = false;
  ui.screenSize = {static_cast<float>(width), static_cast<float>(height)};
  render.afterWorld = [&ui] { ui.Draw(); };
  return ui;
}

/// Opens the benchmark's store in memory as a career that has played before: a fresh career's
/// first game opens with a lesson of one stickman at a time, not the play a benchmark measures.
inline void OpenPlayedCareer(PrefStore& prefs) {
  prefs.OpenInMemory();
  prefs.SetInt("exp", 0);
}

}  // namespace hm::bench
