#include "platform/gfx/SoftwareTriangles.h"

#include <algorithm>
#include <cmath>

namespace hm {

namespace {

// Half of the rasteriser's int range, for rounding and its one bit of sub-pixel precision.
constexpr double kSafeProduct = 1u << 30;
// A triangle off by a float's worth in every direction still ends within this many halvings.
constexpr int kMaxDepth = 16;

SDL_Vertex Midpoint(const SDL_Vertex& p, const SDL_Vertex& q) {
  auto mix = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
  SDL_Vertex m;
  m.position = {(p.position.x + q.position.x) * 0.5f, (p.position.y + q.position.y) * 0.5f};
  m.color = {mix(p.color.r, q.color.r), mix(p.color.g, q.color.g), mix(p.color.b, q.color.b), mix(p.color.a, q.color.a)};
  m.tex_coord = {(p.tex_coord.x + q.tex_coord.x) * 0.5f, (p.tex_coord.y + q.tex_coord.y) * 0.5f};
  return m;
}

void Append(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int w, int h, int depth,
            std::vector<SDL_Vertex>& out) {
  if (depth >= kMaxDepth || SoftwareSafe(a, b, c, w, h)) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
    return;
  }
  const SDL_Vertex ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
  Append(a, ab, ca, w, h, depth + 1, out);
  Append(ab, b, bc, w, h, depth + 1, out);
  Append(ca, bc, c, w, h, depth + 1, out);
  Append(ab, bc, ca, w, h, depth + 1, out);
}

}  // namespace

bool SoftwareSafe(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int textureWidth,
                  int textureHeight) {
  const double cross = std::abs(static_cast<double>(b.position.x - a.position.x) * (c.position.y - a.position.y) -
                                static_cast<double>(c.position.x - a.position.x) * (b.position.y - a.position.y));
  // Positions count in half pixels there, so the doubled area is four times ours.
  const double side = std::max(1, std::max(textureWidth, textureHeight));
  return !(cross * 4.0 * side >= kSafeProduct);
}

void AppendSoftwareSafe(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int textureWidth,
                        int textureHeight, std::vector<SDL_Vertex>& out) {
  Append(a, b, c, textureWidth, textureHeight, 0, out);
}

}  // namespace hm
