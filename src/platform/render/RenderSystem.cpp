#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/render/Camera.h"

namespace hm {

RenderSystem& RenderSystem::Of(World& world) {
  if (auto* s = world.GetSystem<RenderSystem>()) return *s;
  return world.AddSystem<RenderSystem>(world);
}

std::vector<Renderable*> RenderSystem::DrawOrder() const {
  std::vector<Renderable*> all = world_.FindObjectsOfType<Renderable>();
  std::erase_if(all, [](Renderable* r) { return !r->IsActiveAndEnabled(); });
  // Stable: equal keys keep creation order.
  std::stable_sort(all.begin(), all.end(), [](const Renderable* a, const Renderable* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->Depth() > b->Depth();
  });
  return all;
}

void RenderSystem::Render() {
  if (!renderer || !renderer->IsCreated()) return;
  const int w = renderer->PixelWidth(), h = renderer->PixelHeight();
  if (w > 0 && h > 0) screen = {w, h};
  if (!drawFrame) return;
  const Camera* camera = Camera::Main(world_);
  renderer->Clear(camera ? camera->backgroundColor : Color::Black());
  if (camera) {
    const View view = camera->MakeView();
    for (const Renderable* r : DrawOrder()) r->Draw(*renderer, view);
  }
  if (afterWorld) afterWorld();
  if (present) renderer->Present();
}

}  // namespace hm
