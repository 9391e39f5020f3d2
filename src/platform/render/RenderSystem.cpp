/*
 * Draws the world's active renderables through the main camera, in an order kept between frames.
 * Ordered checks them against drawn_ and keys_ and sorts again only when something differs.
 * PaintAhead works apart from drawing: it paints sprites' pictures step by step while the caller's
 * time lasts.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <chrono>

#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace hm {

RenderSystem& RenderSystem::Of(World& world) {
  if (auto* s = world.GetSystem<RenderSystem>()) return *s;
  return world.AddSystem<RenderSystem>(world);
}

const std::vector<Renderable*>& RenderSystem::Ordered() const {
  size_t n = 0;
  bool same = true;
  world_.ForEachObjectOfType<Renderable>([&](Renderable* r) {
    if (!r->IsActiveAndEnabled()) return;
    const SortKey key{r->sortingOrder, r->Depth()};
    // The first mismatch cuts the remembered lists to the part that matched, and the rest of the
    // walk appends. With A, B, C remembered and B now disabled, C mismatches at n = 1: the lists
    // shrink to A, then take C.
    if (same && (n >= drawn_.size() || drawn_[n] != r || !(keys_[n] == key))) {
      same = false;
      drawn_.resize(n);
      keys_.resize(n);
    }
    if (!same) {
      drawn_.push_back(r);
      keys_.push_back(key);
    }
    ++n;
  });
  // Losing only the last renderables gives no mismatch in the walk, so the count is compared too.
  if (same && n == drawn_.size() && order_.size() == n) return order_;
  drawn_.resize(n);
  keys_.resize(n);
  sorted_.resize(n);
  for (size_t i = 0; i < n; ++i) sorted_[i] = static_cast<std::uint32_t>(i);
  // Equal keys keep creation order, the position in drawn_.
  std::sort(sorted_.begin(), sorted_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const SortKey &ka = keys_[a], &kb = keys_[b];
    if (ka.sortingOrder != kb.sortingOrder) return ka.sortingOrder < kb.sortingOrder;
    // Greater depth goes first, so nearer pictures are drawn over it.
    if (ka.depth != kb.depth) return ka.depth > kb.depth;
    return a < b;
  });
  order_.resize(n);
  for (size_t i = 0; i < n; ++i) order_[i] = drawn_[sorted_[i]];
  return order_;
}

bool RenderSystem::PaintAhead(const std::function<bool()>& inTime) {
  bool done = true;
  // A stretch at a time, not a picture: the board alone is a slice's worth on a slow phone.
  world_.ForEachObjectOfType<SpriteRenderer>([&](SpriteRenderer* s) {
    // The walk visits the remaining sprites even after time runs out; `done` makes those visits do
    // nothing.
    if (!done || !s->enabled() || !s->sprite) return;
    while (!s->sprite->Painted()) {
      if (!inTime()) {
        done = false;
        return;
      }
      s->sprite->PaintStep();
    }
  });
  return done;
}

void RenderSystem::Render() {
  if (!renderer || !renderer->IsCreated()) return;
  const int w = renderer->PixelWidth(), h = renderer->PixelHeight();
  // A zero size leaves the previous one in `screen`.
  if (w > 0 && h > 0) screen = {w, h};
  if (!drawFrame) return;
  const auto started = std::chrono::steady_clock::now();
  const Camera* camera = Camera::Main(world_);
  renderer->Clear(camera ? camera->backgroundColor : Color::Black());
  if (camera) {
    const View view = camera->MakeView();
    for (const Renderable* r : Ordered()) r->Draw(*renderer, view);
  }
  if (afterWorld) afterWorld();
  // Taken before Present, so time spent there is not counted.
  lastDrawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (present) renderer->Present();
}

}  // namespace hm
