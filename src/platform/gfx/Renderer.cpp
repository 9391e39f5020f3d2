/*
 * Draws frames through SDL, on a GPU or by software into the frame's surface. With holding on,
 * draw calls are recorded in `kept`; Present compares them with the frame last shown, then skips
 * the frame or replays them through the same methods. On a GPU a call becomes triangles for
 * Submit; in software most pictures go through Copy, which tries a flat fill, the engine's texel
 * blend and SDL's copy in turn. Work can wait in `pendingClear`, `deferred` and `bands`, and must
 * land before drawing that goes over it, hence the FlushClear, Reach and Flush calls.
 */
#include "platform/gfx/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <optional>

#include "platform/gfx/BackdropCache.h"
#include "platform/gfx/DeferredBackdrop.h"
#include "platform/gfx/FrameBands.h"
#include "platform/gfx/FrameRecord.h"
#include "platform/gfx/ImageFile.h"
#include "platform/gfx/SoftwareBlend.h"
#include "platform/gfx/SoftwareStretch.h"
#include "platform/gfx/SoftwareTriangles.h"
#include "platform/gfx/TexelMemory.h"
#include "platform/core/Log.h"

namespace hm {

namespace {

SDL_Color ToSdl(Color c) {
  auto byte = [](float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Vertex MakeVertex(float x, float y, SDL_Color color, float u, float v) {
  return SDL_Vertex{{x, y}, color, {u, v}};
}

/// Where a ray from the rectangle's centre at `angle` (clockwise from 12 o'clock) leaves it.
std::array<float, 2> RadialEdge(const RectF& r, float angle, bool reversed) {
  // Angle 0 gives (0, -1), straight up as y points down. `reversed` mirrors dx alone, which turns
  // the sweep counter-clockwise.
  const float dx = (reversed ? -1.0f : 1.0f) * std::sin(angle), dy = -std::cos(angle);
  const float hw = r.w * 0.5f, hh = r.h * 0.5f;
  float t = std::numeric_limits<float>::max();
  // The ray leaves at whichever side it meets first, hence the smaller t. A component near zero is
  // skipped to avoid dividing by it; sine and cosine cannot both be that small, so one of the two
  // lines sets t. For a 40x20 rectangle at a quarter turn, dx is 1 and t is 20, the middle of the
  // right side.
  if (std::abs(dx) > 1e-6f) t = std::min(t, hw / std::abs(dx));
  if (std::abs(dy) > 1e-6f) t = std::min(t, hh / std::abs(dy));
  return {r.x + hw + dx * t, r.y + hh + dy * t};
}

/// A picture keeps its tint from frame to frame (a stickman's colour), so a sized copy has it
/// applied once, as SDL's modulated blit scales each channel; fades change and are blended per draw.
void TintTexels(Texels& texels, SDL_Color tint) {
  // A white tint would leave each texel as it is, so the pass over the pixels is saved.
  if (tint.r == 255 && tint.g == 255 && tint.b == 255) return;
  for (std::uint32_t& texel : texels.pixels) {
    // Integer division cuts the fraction off: a channel of 200 under a tint of 128 is 25600 / 255,
    // which gives 100. Alpha is carried over untouched, as the draw's own alpha is applied when
    // blending.
    const std::uint32_t b = (texel & 0xff) * tint.b / 255, g = ((texel >> 8) & 0xff) * tint.g / 255,
                        r = ((texel >> 16) & 0xff) * tint.r / 255;
    texel = (texel & 0xff000000u) | r << 16 | g << 8 | b;
  }
}

/// A call to keep: its numbers in order, then its colour.
DrawCall Call(DrawCall::Kind kind, TextureId id, std::initializer_list<float> numbers, Color color,
              std::uint32_t flags = 0) {
  // The colour follows the numbers directly, so its place depends on the kind: after five numbers
  // for a texture, at 5 to 8, after nine for a nine-slice, at 9 to 12. DrawHeld reads the same
  // places back, so a change to a call's argument list has to be made in both. The longest calls
  // here fill 13 floats.
  DrawCall call;
  call.kind = kind;
  call.texture = id;
  call.flags = flags;
  size_t i = 0;
  for (float n : numbers) call.numbers[i++] = n;
  for (float n : {color.r, color.g, color.b, color.a}) call.numbers[i++] = n;
  return call;
}

/// A strip's vertex as kept: position, colour, texture coordinates.
constexpr size_t kVertexFloats = 8;

}  // namespace

// Makes no window and no SDL renderer; those come from CreateWindow or CreateHeadless. The helpers
// exist from here on, so Destroy can call them even when nothing else was ever created.
Renderer::Renderer()
    : backdrop(std::make_unique<BackdropCache>()),
      deferred(std::make_unique<DeferredBackdrop>()),
      kept(std::make_unique<FrameRecord>()),
      shownFrame(std::make_unique<FrameRecord>()),
      bands(std::make_unique<FrameBands>()) {
  // `deferred` receives a plain pointer, so the FrameBands object has to stay the same one for as
  // long as `deferred` is in use.
  deferred->DrawThrough(bands.get());
}
Renderer::~Renderer() { Destroy(); }

namespace {

/// The OpenGL renderer's name (GL_RENDERER) as a hidden window's context reports it; empty
/// without OpenGL. A window of its own, so that the game's window never holds a context it
/// will not draw with.
std::string OpenGlRendererName() {
#if defined(__EMSCRIPTEN__)
  return "";
#else
  // A tiny hidden window is enough to ask for the name. Any step that fails leaves the name empty,
  // and whatever was made up to then is destroyed before returning.
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return "";
  std::string name;
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    // Looked up at run time, so the program needs no link to an OpenGL library for this one call.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    // The text belongs to OpenGL, so it is copied into `name` before the context is deleted below.
    if (const unsigned char* text = getString ? getString(kGlRenderer) : nullptr)
      name = reinterpret_cast<const char*>(text);
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return name;
#endif
}

}  // namespace

// Looks for the known names anywhere in the text and in any letter case, so "llvmpipe" followed by
// version details still matches. An empty name matches none of them, so a failed probe leaves
// CreateWindow trying the GPU.
bool IsSoftwareRasteriser(const std::string& glRenderer) {
  std::string lower = glRenderer;
  // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
  // char can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

// Works in stages: video subsystem, window, choice of renderer, then Configure. Once video is up,
// a failure goes through Destroy, which undoes the stages already done, so the call can be tried
// again. A second call while a renderer exists is refused.
bool Renderer::CreateWindow(const std::string& title, int width, int height, bool fullscreen,
                            bool vsync, RendererChoice choice) {
  if (renderer) {
    Warn("gfx: CreateWindow: renderer already created");
    return false;
  }
  if (width <= 0 || height <= 0) {
    Warn("gfx: CreateWindow: size %dx%d is not positive", width, height);
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Warn("gfx: SDL_InitSubSystem(video) failed: %s", SDL_GetError());
    return false;
  }
  // Set at once, so that a Destroy on any later failure also shuts the video subsystem down again.
  videoInitialised = true;
  // SDL reads this hint when it makes the window, so it has to come before SDL_CreateWindow.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // With high DPI allowed the window can have more pixels than points. Drawing is therefore
  // measured with PixelWidth and PixelHeight, not with the size asked for here.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                            height, flags);
  if (!window) {
    Warn("gfx: SDL_CreateWindow failed: %s", SDL_GetError());
    Destroy();
    return false;
  }
  const Uint32 present = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  // A driver hint of "software" overrides the caller's choice, and since the choice is then no
  // longer Auto, the OpenGL probe is skipped too.
  if (driver && SDL_strcasecmp(driver, "software") == 0) choice = RendererChoice::Software;
  std::string why;
  // Auto means the GPU unless OpenGL itself turns out to be drawn by the processor, in which case
  // the engine's own software path is taken instead.
  if (choice == RendererChoice::Auto) {
    const std::string gl = OpenGlRendererName();
    if (IsSoftwareRasteriser(gl)) {
      choice = RendererChoice::Software;
      why = "OpenGL here is " + gl + ", drawn by the processor";
    }
  } else {
    why = "as asked";
  }
  // Reached by Auto as well as by a request for the GPU. Failing here is not fatal: the reason is
  // kept for `choiceText` and the choice falls to software.
  if (choice != RendererChoice::Software) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | present);
    if (!renderer) {
      why = std::string("no GPU renderer: ") + SDL_GetError();
      choice = RendererChoice::Software;
    }
  }
  // A separate test, not an else, because the failed GPU attempt above may just have changed the
  // choice.
  if (choice == RendererChoice::Software) renderer = CreateSoftwareRenderer();
  if (!renderer) {
    Warn("gfx: SDL_CreateRenderer failed: %s", SDL_GetError());
    Destroy();
    return false;
  }
  Configure();
  SDL_RendererInfo info{};
  const char* name = SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "unknown";
  // Gives a text such as "software (as asked)"; the renderer's own name stands in the brackets
  // when there is no reason to tell.
  choiceText = std::string(software ? "software" : "gpu") + " (" + (why.empty() ? name : why) + ")";
  return true;
}

void Renderer::SetWindowIcon(const Image& icon) {
  if (!window || icon.Empty()) return;
  // SDL copies the pixels; the surface only lends them for the call.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.Data()), icon.Width(),
                                                            icon.Height(), 32, icon.Width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Warn("gfx: the window's icon could not be made: %s", SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

SDL_Renderer* Renderer::CreateSoftwareRenderer() {
#ifndef __EMSCRIPTEN__
  // The software frame goes to the window through the video driver's own framebuffer (shared
  // memory on X11), not through a texture uploaded to OpenGL each frame: a third of the CPU at
  // 720p, with steadier frame times. Set before the renderer makes the window's surface; the
  // environment variable still overrides it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#endif
  // The -1 lets SDL pick the first driver that meets the flags.
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// Draws into a surface in memory, with no window and without starting the video subsystem.
// Everything after Configure works as it does with a window, as SoftwareFrame hands out `target`
// in place of the window's surface.
bool Renderer::CreateHeadless(int width, int height) {
  if (renderer) {
    Warn("gfx: CreateHeadless: renderer already created");
    return false;
  }
  if (width <= 0 || height <= 0) {
    Warn("gfx: CreateHeadless: size %dx%d is not positive", width, height);
    return false;
  }
  // The same opaque format a window surface has, so frames read back alike in both modes.
  target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (!target) {
    Warn("gfx: SDL_CreateRGBSurfaceWithFormat failed: %s", SDL_GetError());
    return false;
  }
  renderer = SDL_CreateSoftwareRenderer(target);
  if (!renderer) {
    Warn("gfx: SDL_CreateSoftwareRenderer failed: %s", SDL_GetError());
    Destroy();
    return false;
  }
  Configure();
  return true;
}

// Settles the state both ways of creation share. `software` is decided here, and the drawing
// methods choose their path by it.
void Renderer::Configure() {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) {
    Warn("gfx: SDL_GetRendererInfo failed: %s", SDL_GetError());
    // When SDL cannot describe its renderer, the software path is assumed.
    info.flags = SDL_RENDERER_SOFTWARE;
  }
  software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // One line per run, so that a report of a slow frame rate can say what drew it.
  static bool told = false;
  // Static, so the note appears once per process even if the renderer is destroyed and created
  // again.
  if (!told) {
    told = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    Note("renderer %s%s, video driver %s", info.name ? info.name : "unknown",
         target ? " (into memory)" : "", driver ? driver : "none");
  }
}

// A zero from SDL means that the driver states no limit, as its software renderer does, and a
// failed query is turned into zeros as well. Either way kSoftwareLargestSide stands in, for each
// side by itself. Without a renderer the result is a default TextureSize.
TextureSize Renderer::LargestTexture() const {
  if (!renderer) return {};
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) {
    Warn("gfx: SDL_GetRendererInfo failed: %s", SDL_GetError());
    info.max_texture_width = info.max_texture_height = 0;
  }
  return {info.max_texture_width > 0 ? info.max_texture_width : kSoftwareLargestSide,
          info.max_texture_height > 0 ? info.max_texture_height : kSoftwareLargestSide};
}

// The order matters: queued blends land while the frame still exists, textures go before the
// renderer, the renderer before the surface or window it draws to, and the video subsystem last.
// Handles are nulled on the way, so a second call, such as the destructor's, skips them.
void Renderer::Destroy() {
  bands->Flush();
  pendingClear = false;
  kept->Reset();
  shownFrame->Reset();
  keptDrawn = 0;
  mustShow = true;
  // Null stands for the copies of all textures.
  DropSizedCopies(nullptr);
  // SDL_DestroyRenderer frees a renderer's textures itself, so they are destroyed first, while
  // these pointers are still valid.
  for (auto& [id, slot] : textures) SDL_DestroyTexture(slot.texture);
  textures.clear();
  prepared.reset();
  backdrop->Destroy();
  deferred->Reset();
  if (renderer) SDL_DestroyRenderer(renderer);
  renderer = nullptr;
  if (target) SDL_FreeSurface(target);
  target = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  if (videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoInitialised = false;
}

// Guards the public methods; `operation` only names the caller in the warning.
bool Renderer::Ready(const char* operation) const {
  if (renderer) return true;
  Warn("gfx: %s: renderer not created", operation);
  return false;
}

// In real pixels, which on a high-DPI screen differ from the window's points. Zero when there is
// no renderer or SDL cannot tell, and PutBackdrop counts on that zero to refuse a frame without
// size.
int Renderer::PixelWidth() const {
  int w = 0, h = 0;
  if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return 0;
  return w;
}

int Renderer::PixelHeight() const {
  int w = 0, h = 0;
  if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return 0;
  return h;
}

float Renderer::PixelsPerPoint() const {
  if (!window) return 1.0f;
  int points = 0, h = 0;
  SDL_GetWindowSize(window, &points, &h);
  // A window 1280 points wide with 2560 pixels gives 2. Headless drawing has no window and returns
  // 1 above, as does a window reporting no width.
  return points > 0 ? static_cast<float>(PixelWidth()) / points : 1.0f;
}

// Clearing the frame is only noted down and done later by FlushClear, or not at all if an opaque
// backdrop covers the whole frame first.
void Renderer::Clear(Color color) {
  if (Holding()) {
    Hold(Call(DrawCall::Kind::Clear, 0, {}, color), "Clear");
    return;
  }
  if (!Ready("Clear")) return;
  // Also goes into each backdrop's key as `under`, the colour that shows wherever the backdrop's
  // picture does not cover or is see-through.
  clearColor = color;
  // The frame's clear waits for the first drawing: a backdrop that covers it makes it moot.
  if (SDL_GetRenderTarget(renderer)) {
    // `pendingClear` speaks of the frame alone, so a texture being drawn into is cleared right
    // away.
    ClearNow(color);
  } else {
    pendingClear = true;
    // A backdrop still waiting would be wiped out by this clear, so painting the rest of it would
    // be wasted.
    deferred->Drop();
  }
}

void Renderer::ClearNow(Color color) {
  // Blends queued before the clear must land before it; left waiting, they would show up on top of
  // the cleared frame.
  bands->Flush();
  const SDL_Color c = ToSdl(color);
  if (SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a) != 0 || SDL_RenderClear(renderer) != 0) {
    Warn("gfx: SDL_RenderClear failed: %s", SDL_GetError());
  }
}

// Drawing methods call this before they put anything down. While a texture is the render target
// the clear stays pending, as it is meant for the frame and not for that texture.
void Renderer::FlushClear() {
  if (!pendingClear || SDL_GetRenderTarget(renderer)) return;
  pendingClear = false;
  ClearNow(clearColor);
}

// False means that nothing was shown, either for want of a renderer or because the held calls
// match the frame already on screen.
bool Renderer::Present() {
  if (!Ready("Present")) return false;
  if (holding) {
    if (Unchanged()) {
      // The record is emptied even when the frame is skipped, or the next frame's calls would be
      // added behind this one's.
      kept->Reset();
      return false;
    }
    DrawHeld();
    // The size is remembered along with the calls, since the same calls at a new window size still
    // need drawing.
    shownWidth = PixelWidth();
    shownHeight = PixelHeight();
    // Swapping makes this frame's record the one to compare with next time, without copying it;
    // the older record is then emptied for reuse.
    std::swap(kept, shownFrame);
    kept->Reset();
    keptDrawn = 0;
    mustShow = false;
  }
  // Needed for a frame that was cleared but had nothing drawn on it. The backdrop's remaining
  // parts come next and the bands last, because `deferred` was given `bands` to draw through.
  FlushClear();
  FinishBackdrop();
  bands->Flush();
  SDL_RenderPresent(renderer);
  return true;
}

void Renderer::HoldUnchangedFrames(bool on) {
  // Switching off in the middle of a frame first draws what was held, so those calls are not lost
  // and later ones go on top of them.
  if (holding && !on) DrawHeld();
  holding = on;
  kept->Reset();
  keptDrawn = 0;
  // What is on screen no longer has a matching record to compare with, so the next frame is shown
  // whatever its calls are.
  mustShow = true;
}

bool Renderer::Unchanged() const {
  // With `keptDrawn` above zero, part of this frame has already been painted, for ReadPixels or
  // before a texture changed, so it can no longer be skipped.
  if (!holding || mustShow || keptDrawn > 0) return false;
  return PixelWidth() == shownWidth && PixelHeight() == shownHeight && kept->SameAs(*shownFrame);
}

// Makes the next Present draw and show its frame even if the calls are the same as before.
void Renderer::ForgetShownFrame() { mustShow = true; }

// Checks what a direct draw would check, so the caller gets the same false for an unknown texture
// whether or not frames are held. Id 0 needs no lookup and is recorded as it is.
bool Renderer::Hold(const DrawCall& call, const char* operation) {
  if (!Ready(operation)) return false;
  DrawCall held = call;
  if (held.texture != 0) {
    const TextureSlot* slot = Find(held.texture, operation);
    if (!slot) return false;
    // The version tells apart two calls with equal numbers whose texture was updated in between;
    // without it a changed picture would be taken for an unchanged frame.
    held.version = slot->version;
  }
  kept->Add(held);
  return true;
}

// Replays the calls not drawn yet. `keptDrawn` keeps its place between runs, so a replay forced in
// mid-frame is continued, not repeated, by the next one.
void Renderer::DrawHeld() {
  if (keptDrawn >= kept->Size()) return;
  // Each case below calls the public method, which has to draw now. If Holding() still applied,
  // that method would add to `kept` and this loop would never reach its end.
  drawingHeld = true;
  for (; keptDrawn < kept->Size(); ++keptDrawn) {
    const DrawCall& c = (*kept)[keptDrawn];
    const float* n = c.numbers;
    const TextureId id = c.texture;
    switch (c.kind) {
      case DrawCall::Kind::Clear: Clear({n[0], n[1], n[2], n[3]}); break;
      case DrawCall::Kind::Texture:
        DrawTexture(id, n[0], n[1], n[2], n[3], n[4], {n[5], n[6], n[7], n[8]}, c.flags != 0);
        break;
      case DrawCall::Kind::Region:
        DrawTextureRegion(id, n[0], n[1], n[2], n[3], {n[4], n[5], n[6], n[7]}, {n[8], n[9], n[10], n[11]});
        break;
      case DrawCall::Kind::Backdrop: DrawBackdrop(id, n[0], n[1], n[2], n[3], {n[4], n[5], n[6], n[7]}); break;
      case DrawCall::Kind::NineSliceBackdrop:
        DrawNineSliceBackdrop(id, {n[0], n[1], n[2], n[3]}, {n[4], n[5], n[6], n[7]}, n[8],
                              {n[9], n[10], n[11], n[12]});
        break;
      case DrawCall::Kind::NineSlice:
        DrawNineSlice(id, {n[0], n[1], n[2], n[3]}, {n[4], n[5], n[6], n[7]}, n[8], {n[9], n[10], n[11], n[12]});
        break;
      case DrawCall::Kind::Part:
        // The flags are packed by DrawTexturePart: the fill method in the low byte and `reversed`
        // in bit 8.
        DrawTexturePart(id, {n[0], n[1], n[2], n[3]}, static_cast<FillMethod>(c.flags & 0xff), n[4],
                        {n[5], n[6], n[7], n[8]}, (c.flags >> 8) != 0);
        break;
      case DrawCall::Kind::Fill: FillRect({n[0], n[1], n[2], n[3]}, {n[4], n[5], n[6], n[7]}); break;
      case DrawCall::Kind::Line: DrawLine(n[0], n[1], n[2], n[3], n[4], {n[5], n[6], n[7], n[8]}); break;
      case DrawCall::Kind::Strip:
        heldStrip.clear();
        // Reads eight floats per vertex in the order DrawTriangleStrip wrote them. `heldStrip` is
        // a member so that its memory serves one strip after another.
        for (const float* f = kept->Vertices(c); f < kept->Vertices(c) + c.vertexFloats; f += kVertexFloats)
          heldStrip.push_back({f[0], f[1], {f[2], f[3], f[4], f[5]}, f[6], f[7]});
        DrawTriangleStrip(heldStrip, id);
        break;
    }
  }
  drawingHeld = false;
}

// Called before a texture changes or goes away: calls held so far were made with its present
// picture and have to be drawn while it still exists. The frame is then partly painted, so it must
// be shown.
void Renderer::DrawHeldUsing(TextureId id) {
  if (!Holding() || !kept->Draws(id, keptDrawn)) return;
  DrawHeld();
  mustShow = true;
}

std::uint32_t Renderer::TextureFormat() const {
  // The software renderer blends the frame's own channel order with SIMD and any other texel
  // at a time; GPU renderers take the pictures' order as they are.
  return software ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
}

// Takes one of four ways: straight to SDL when the order is RGBA, converted in place when the kept
// texels are the texture's own memory, converted into kept texels and then uploaded, or converted
// through a scratch buffer for a large picture. UpdateTextureRows has already checked that the
// rows and sizes fit.
bool Renderer::Upload(TextureSlot& slot, const Image& image, int firstRow, int rows) {
  // The texels kept may be what the frame's bands are still to draw.
  bands->Flush();
  const int pitch = image.Width() * 4;
  const SDL_Rect band{0, firstRow, image.Width(), rows};
  // Points at the band's first row: for a width of 100 and first row 10 that is 4000 bytes in.
  const std::uint8_t* from = image.Data() + static_cast<size_t>(pitch) * static_cast<size_t>(firstRow);
  if (TextureFormat() == SDL_PIXELFORMAT_RGBA32) return SDL_UpdateTexture(slot.texture, &band, from, pitch) == 0;
  // The converted rows are the software frame's own texels: small pictures keep them, in the
  // texture's own memory where SDL shows it, so that the picture is not held twice.
  const int w = image.Width();
  if (slot.texels.pixels.Viewing()) {
    // From here until the last rows are in, the texels mix old and new, so drawing must not treat
    // them as the complete picture. UpdateTextureRows sets the flag again.
    slot.whole = false;
    void* texels = nullptr;
    int texelPitch = 0;
    // Locking waits for SDL's queued drawing of the texture, as its own update would.
    if (SDL_LockTexture(slot.texture, &band, &texels, &texelPitch) != 0) return false;
    const bool converted =
        SDL_ConvertPixels(w, rows, SDL_PIXELFORMAT_RGBA32, from, pitch, SDL_PIXELFORMAT_ARGB8888, texels, texelPitch) == 0;
    SDL_UnlockTexture(slot.texture);
    return converted;
  }
  // Decided by the whole picture's area, not the band's, so each band of one picture takes the
  // same way.
  const bool keep = w * image.Height() <= kSizedCopyTexels;
  std::vector<std::uint32_t> scratch;
  std::uint32_t* to = nullptr;
  if (keep) {
    slot.texels.width = w;
    slot.texels.height = image.Height();
    slot.whole = false;
    // Sized for the whole picture, not for the band, so that bands arriving one after another each
    // find their place. For a picture of the same size, later calls change nothing here.
    slot.texels.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(image.Height()));
    to = slot.texels.pixels.data() + static_cast<size_t>(w) * static_cast<size_t>(firstRow);
  } else {
    // A large picture needs room for this band's rows alone, as nothing is kept once they are
    // uploaded.
    scratch.resize(static_cast<size_t>(w) * static_cast<size_t>(rows));
    to = scratch.data();
  }
  return SDL_ConvertPixels(w, rows, SDL_PIXELFORMAT_RGBA32, from, pitch, SDL_PIXELFORMAT_ARGB8888, to, pitch) == 0 &&
         SDL_UpdateTexture(slot.texture, &band, to, pitch) == 0;
}

TextureId Renderer::CreateTexture(const Image& image, bool smooth) {
  const TextureId id = CreateBlankTexture(image.Width(), image.Height(), smooth);
  if (id == 0) return 0;
  if (!UpdateTextureRows(id, image, 0, image.Height())) {
    // An id is handed out only with its picture in place, so a failed upload takes the blank
    // texture away again.
    DestroyTexture(id);
    return 0;
  }
  return id;
}

// Gives an id for a texture without a picture yet; UpdateTextureRows fills it, in one go or in
// bands. Every failure returns 0, the id that the drawing methods take as nothing to draw.
TextureId Renderer::CreateBlankTexture(int width, int height, bool smooth) {
  if (!Ready("CreateTexture")) return 0;
  if (width <= 0 || height <= 0) {
    Warn("gfx: CreateTexture: image is empty");
    return 0;
  }
  // Memory prepared for a texture of this size is offered to SDL's making of it, and freed if
  // SDL took other memory; memory prepared for another size waits for its own texture.
  std::unique_ptr<TexelMemory> memory;
  // Moved out, so prepared memory serves one texture and PrepareTexture has to make new memory for
  // the next.
  if (prepared && prepared->Bytes() == TexelBytes(width, height)) memory = std::move(prepared);
  std::optional<TexelMemory::Offer> offer;
  if (memory) offer.emplace(*memory);
  // A picture whose texels the software frame keeps is made lockable, so that they can be the
  // texture's own.
  const int access = software && width * height <= kSizedCopyTexels ? SDL_TEXTUREACCESS_STREAMING
                                                                      : SDL_TEXTUREACCESS_STATIC;
  SDL_Texture* texture = SDL_CreateTexture(renderer, TextureFormat(), access, width, height);
  offer.reset();
  if (!texture) {
    Warn("gfx: SDL_CreateTexture failed: %s", SDL_GetError());
    return 0;
  }
  // Pictures are straight alpha, which is exactly what SDL's BLEND mode expects.
  if (SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0 ||
      SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest) != 0) {
    Warn("gfx: setting up a texture failed: %s", SDL_GetError());
    // The texture is not in `textures` yet, so Destroy would not find it; it has to be freed here.
    SDL_DestroyTexture(texture);
    return 0;
  }
  const TextureId id = nextId++;
  // The slot starts with `whole` false, which keeps the empty texels from being drawn from before
  // an upload completes. The new version sets it apart from earlier textures in the frame
  // comparison.
  TextureSlot& slot = textures[id] = {texture, width, height, {}, {}, false, ++contentVersion};
  if (software && width * height <= kSizedCopyTexels) SeeTexels(slot);
  return id;
}

void Renderer::SeeTexels(TextureSlot& slot) {
  // SDL's software texture keeps its texels in memory of its own for as long as it lives; where
  // their rows are unpadded, the kept texels are that memory, and nothing holds a second copy.
  void* texels = nullptr;
  int pitch = 0;
  // Locked only to learn the address and pitch; nothing is written. On failure the slot keeps no
  // view, and Upload falls back to texels of its own.
  if (SDL_LockTexture(slot.texture, nullptr, &texels, &pitch) != 0) return;
  SDL_UnlockTexture(slot.texture);
  // The texel code steps from row to row by the picture's width, so padded rows cannot be viewed:
  // a width of 10 needs a pitch of exactly 40 bytes.
  if (pitch != slot.width * 4) return;
  slot.texels.width = slot.width;
  slot.texels.height = slot.height;
  slot.texels.pixels.View(static_cast<std::uint32_t*>(texels),
                          static_cast<size_t>(slot.width) * static_cast<size_t>(slot.height));
}

std::size_t Renderer::TexelBytes(int width, int height) {
  // Widened before multiplying: 50000 x 50000 is already beyond an int, before the 4 bytes per
  // texel.
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// Meant to be called repeatedly for one size: the memory is made on the first call, and each call
// hands its byte count to Touch and returns the answer. Another size replaces memory not yet used.
// On a GPU, or for a size that is not positive, there is nothing to prepare and the answer is true
// at once.
bool Renderer::PrepareTexture(int width, int height, std::size_t bytes) {
  if (!software || !renderer || width <= 0 || height <= 0) return true;
  const std::size_t size = TexelBytes(width, height);
  if (!prepared || prepared->Bytes() != size) prepared = std::make_unique<TexelMemory>(size);
  return prepared->Touch(bytes);
}

bool Renderer::UpdateTexture(TextureId id, const Image& image) {
  return UpdateTextureRows(id, image, 0, image.Height());
}

// Bands of a picture may come in separate calls, but the one holding the bottom row has to come
// last, because reaching that row is what marks the picture complete.
bool Renderer::UpdateTextureRows(TextureId id, const Image& image, int firstRow, int rows) {
  if (!Ready("UpdateTexture")) return false;
  if (!Find(id, "UpdateTexture")) return false;
  // Must run before the upload: held calls that use this texture were made with its old picture.
  DrawHeldUsing(id);
  // Find has shown that the id exists, so this lookup adds no slot; it is repeated because Find
  // gives only a const pointer.
  TextureSlot* slot = &textures[id];
  slot->version = ++contentVersion;
  if (slot->width != image.Width() || slot->height != image.Height()) {
    Warn("gfx: UpdateTexture: image %dx%d does not match texture %dx%d",
         image.Width(), image.Height(), slot->width, slot->height);
    return false;
  }
  // Comparing against the height less `firstRow` avoids a sum that could overflow. From row 10 of
  // 100, up to 90 rows are accepted.
  if (firstRow < 0 || rows < 0 || rows > image.Height() - firstRow) {
    Warn("gfx: UpdateTexture: rows %d..%d are outside the picture's %d", firstRow,
         firstRow + rows, image.Height());
    return false;
  }
  if (rows > 0 && !Upload(*slot, image, firstRow, rows)) {
    Warn("gfx: SDL_UpdateTexture failed: %s", SDL_GetError());
    return false;
  }
  // The tables and copies describe the whole picture: made again once its last rows are in.
  if (firstRow + rows == image.Height()) {
    if (software) slot->flat.Map(image);
    if (!slot->texels.pixels.empty()) {
      slot->texels.MapBlocks();
      slot->whole = true;
    }
    // Boards and sized copies made from the old picture would go on being drawn if they stayed, so
    // both caches let go of them here.
    backdrop->Forget(id);
    DropSizedCopies(slot->texture);
  }
  return true;
}

TextureSize Renderer::Size(TextureId id) const {
  const auto it = textures.find(id);
  if (it == textures.end()) return {};
  return {it->second.width, it->second.height};
}

void Renderer::DestroyTexture(TextureId id) {
  const auto it = textures.find(id);
  if (it == textures.end()) {
    if (id != 0) Warn("gfx: DestroyTexture: unknown texture %u", id);
    return;
  }
  // The order matters: held calls are drawn while the texture exists, then queued blends are
  // finished, since they may read its texels, and only then is anything freed.
  DrawHeldUsing(id);
  bands->Flush();
  // Sized copies are looked up by the SDL_Texture's address. Left behind, they could be found
  // again by a later texture that happens to get the same address.
  DropSizedCopies(it->second.texture);
  SDL_DestroyTexture(it->second.texture);
  textures.erase(it);
}

// Id 0 gives null without a warning, as it stands for no picture; any other unknown id is logged
// under the caller's name.
const Renderer::TextureSlot* Renderer::Find(TextureId id, const char* operation) const {
  if (id == 0) return nullptr;
  const auto it = textures.find(id);
  if (it != textures.end()) return &it->second;
  Warn("gfx: %s: unknown texture %u", operation, id);
  return nullptr;
}

// The common end for drawing made of triangles. It first has the waiting backdrop painted under
// the triangles and the queued blends finished, then passes the geometry to SDL. The caller has
// set the texture's tint; a null texture means plain colours.
bool Renderer::Submit(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount) {
  if (deferred->Active() && vertexCount > 0) {
    // The box around all the vertices may be larger than the triangles themselves, which at worst
    // paints some of the backdrop early.
    float x0 = vertices[0].position.x, y0 = vertices[0].position.y, x1 = x0, y1 = y0;
    for (int i = 1; i < vertexCount; ++i) {
      x0 = std::min(x0, vertices[i].position.x);
      y0 = std::min(y0, vertices[i].position.y);
      x1 = std::max(x1, vertices[i].position.x);
      y1 = std::max(y1, vertices[i].position.y);
    }
    Reach({x0, y0, x1 - x0, y1 - y0});
  }
  // SDL's drawing lands after the engine's own that came before it, the backdrop under it included.
  bands->Flush();
  if (software && texture) {
    // SDL's software renderer turns two triangles that form an upright rectangle into a
    // plain copy that ignores rotation and UVs; one triangle per call can never pair.
    // Large triangles are cut smaller first: its rasteriser overflows on them.
    int width = 0, height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    softwareTriangles.clear();
    for (int i = 0; i + 2 < indexCount; i += 3) {
      AppendSoftwareSafe(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], width, height,
                         softwareTriangles);
    }
    // Three vertices a call and no index list, for the reason given above. A quad of two triangles
    // thus takes at least two calls, and the first failure ends the drawing.
    for (size_t i = 0; i + 2 < softwareTriangles.size(); i += 3) {
      if (SDL_RenderGeometry(renderer, texture, softwareTriangles.data() + i, 3, nullptr, 0) != 0) {
        Warn("gfx: SDL_RenderGeometry failed: %s", SDL_GetError());
        return false;
      }
    }
    return true;
  }
  if (SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indices, indexCount) != 0) {
    Warn("gfx: SDL_RenderGeometry failed: %s", SDL_GetError());
    return false;
  }
  return true;
}

// Leaves the tint on the SDL texture as lasting state, which Copy's helpers read back in software.
// On a GPU the callers pass white here because their vertices carry the colour, and both together
// would tint twice.
bool Renderer::Tint(SDL_Texture* texture, Color color) {
  const SDL_Color c = ToSdl(color);
  if (SDL_SetTextureColorMod(texture, c.r, c.g, c.b) != 0 ||
      SDL_SetTextureAlphaMod(texture, c.a) != 0) {
    Warn("gfx: setting a texture's tint failed: %s", SDL_GetError());
    return false;
  }
  return true;
}

// The software path's way to draw a piece of a picture, with the source given in texels. It tries
// the cheapest method first and moves on when one does not apply. The tint has to be on the
// texture already.
bool Renderer::Copy(const TextureSlot& slot, float sx, float sy, float sw, float sh,
                    const RectF& dst, double rotationDeg, bool flipX) {
  // Rounds both edges, not the width, so neighbouring pieces share an edge without gap or overlap:
  // 10.4 with a width of 20.3 covers texels 10 to 31. Clamping the far edge from the near one
  // keeps the size from going negative.
  const int x0 = std::clamp(static_cast<int>(std::lround(sx)), 0, slot.width);
  const int y0 = std::clamp(static_cast<int>(std::lround(sy)), 0, slot.height);
  const int x1 = std::clamp(static_cast<int>(std::lround(sx + sw)), x0, slot.width);
  const int y1 = std::clamp(static_cast<int>(std::lround(sy + sh)), y0, slot.height);
  // An empty source or target leaves nothing to draw, which counts as success.
  if (x1 == x0 || y1 == y0 || dst.w <= 0.0f || dst.h <= 0.0f) return true;
  const SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
  const SDL_FRect to{dst.x, dst.y, dst.w, dst.h};
  SDL_Surface* frame = SoftwareFrame();
  // Tested before Reach on purpose: a flat piece becomes a fill, which `deferred` can take itself,
  // so the backdrop below need not be painted first.
  if (rotationDeg == 0.0 && !flipX && frame)
    if (std::uint32_t rgba = 0; slot.flat.Flat(src.x, src.y, src.w, src.h, rgba)) return CopyFlat(frame, slot, rgba, dst);
  Reach(dst, rotationDeg);
  // SDL's turned copy scales and turns the texels into scratch surfaces each time, and its
  // tinted blit works a pixel at a time through a generic path; the engine's own does neither.
  if (frame && CopyTexels(frame, slot, src, dst, rotationDeg, flipX)) return true;
  // SDL draws now, so the engine's earlier blends have to land first to keep the order of the
  // calls.
  bands->Flush();
  // SDL's turned copy renders into a scratch surface first, even for no turn at all.
  if (rotationDeg == 0.0 && !flipX) {
    if (SDL_RenderCopyF(renderer, slot.texture, &src, &to) != 0) {
      Warn("gfx: SDL_RenderCopyF failed: %s", SDL_GetError());
      return false;
    }
    return true;
  }
  const SDL_RendererFlip flip = flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
  if (SDL_RenderCopyExF(renderer, slot.texture, &src, &to, rotationDeg, nullptr, flip) != 0) {
    Warn("gfx: SDL_RenderCopyExF failed: %s", SDL_GetError());
    return false;
  }
  return true;
}

// Blends from texels held on the CPU. False sends Copy on to SDL's own way, with nothing drawn
// yet; true also covers a picture faded out completely.
bool Renderer::CopyTexels(SDL_Surface* frame, const TextureSlot& slot, const SDL_Rect& src, const RectF& dst,
                          double rotationDeg, bool flipX) {
  SDL_Color tint{255, 255, 255, 255};
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  SDL_GetTextureColorMod(slot.texture, &tint.r, &tint.g, &tint.b);
  SDL_GetTextureAlphaMod(slot.texture, &tint.a);
  SDL_GetTextureScaleMode(slot.texture, &mode);
  const bool modulated = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
  if (tint.a == 0) return true;
  // Cut to whole pixels as SDL does, so a target 99.9 wide uses a copy 99 wide.
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  // A whole untinted picture at its own size needs no sized copy; SDL's own blit of it works a
  // pixel at a time, clear ones included.
  const bool own = slot.whole && src.x == 0 && src.y == 0 && src.w == slot.width && src.h == slot.height &&
                   w == slot.width && h == slot.height && tint.r == 255 && tint.g == 255 && tint.b == 255;
  // Only the tint's colour goes into a sized copy. Its alpha is handed to Blend below, so a fading
  // picture uses one copy for the whole fade.
  const Texels* texels = own ? &slot.texels : SizedTexels(slot, src, w, h, tint);
  if (!texels) return false;
  // Everything queued so far must land first.
  if (SDL_RenderFlush(renderer) != 0) {
    Warn("gfx: SDL_RenderFlush failed: %s", SDL_GetError());
    return false;
  }
  if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) {
    Warn("gfx: locking the frame failed: %s", SDL_GetError());
    return false;
  }
  // `bands` may read these texels after this call returns, which is why the methods here that
  // change or free texels flush the bands first.
  bands->Blend(frame, *texels, {dst, rotationDeg, flipX, mode != SDL_ScaleModeNearest, tint.a, modulated});
  if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
  return true;
}

// Packs the three colour bytes into a single int and mixes the fields in one after another, so the
// same numbers in another order generally give another hash. Alpha is no part of the key, and so
// not of the hash either.
size_t Renderer::SizedKeyHash::operator()(const SizedKey& k) const {
  size_t h = std::hash<const void*>()(k.texture);
  for (int v : {k.x, k.y, k.w, k.h, k.toW, k.toH, k.r << 16 | k.g << 8 | k.b})
    h = h * 1000003u ^ std::hash<int>()(v);
  return h;
}

// Finds or makes the copy of a source rectangle at the size and colour it is drawn with. Null
// means too large, empty or failed, and CopyTexels then leaves the drawing to SDL. The pointer
// leads into the cache, so it must not be used after the cache is emptied.
const Texels* Renderer::SizedTexels(const TextureSlot& slot, const SDL_Rect& src, int w, int h, SDL_Color tint) {
  // A picture kept on the CPU is stretched there, so a panel's middle stretched across a 4K
  // screen is blended in bands too; one read back from SDL keeps to the smaller size.
  const long long most = slot.whole ? kLargestStretchedCopy : kSizedCopyTexels;
  // Multiplied as long long, since two large int sides could overflow before the comparison.
  if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > most) return nullptr;
  const SizedKey key{slot.texture, src.x, src.y, src.w, src.h, w, h, tint.r, tint.g, tint.b};
  if (const auto it = sizedCopies.find(key); it != sizedCopies.end()) return &it->second;
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  // When the count or the bytes would pass their limit, the whole cache is emptied rather than its
  // oldest entries picked out. Copies still in use are made again at their next draw. The flush
  // comes first because queued blends may still read the old ones.
  if (sizedCopies.size() >= kSizedCopies || sizedBytes + bytes > kSizedCopyBytes) {
    bands->Flush();
    sizedCopies.clear();
    sizedBytes = 0;
  }
  Texels texels;
  // A failure is not remembered, so the next draw tries again.
  if (!MakeSizedTexels(slot, src, w, h, tint, texels)) return nullptr;
  sizedBytes += bytes;
  return &sizedCopies.emplace(key, std::move(texels)).first->second;
}

// Fills `out` with the source rectangle at w x h, tinted but not faded. It works on the CPU when
// the slot's texels are complete; otherwise SDL draws the texture into a temporary target and the
// pixels are read back.
bool Renderer::MakeSizedTexels(const TextureSlot& slot, const SDL_Rect& src, int w, int h, SDL_Color tint,
                               Texels& out) {
  if (slot.whole) {
    // From the texels kept on the CPU: at its own size a copy is the texels themselves, and
    // stretched it is what SDL's own stretch into a target makes, without a round trip through one.
    if (w == src.w && h == src.h) {
      out.width = w;
      out.height = h;
      out.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
      for (int y = 0; y < h; ++y) {
        // The source steps by the picture's full width and the copy by its own, so the rows of a
        // piece end up side by side without gaps.
        const std::uint32_t* from = slot.texels.pixels.data() + static_cast<ptrdiff_t>(src.y + y) * slot.width + src.x;
        std::copy(from, from + w, out.pixels.data() + static_cast<ptrdiff_t>(y) * w);
      }
    } else {
      SDL_ScaleMode mode = SDL_ScaleModeLinear;
      SDL_GetTextureScaleMode(slot.texture, &mode);
      StretchTexels(slot.texels, src, w, h, mode != SDL_ScaleModeNearest, out);
    }
    TintTexels(out, tint);
    out.MapBlocks();
    return true;
  }
  // The bands must be done before the render target changes and SDL draws.
  bands->Flush();
  SDL_Texture* sized = SDL_CreateTexture(renderer, TextureFormat(), SDL_TEXTUREACCESS_TARGET, w, h);
  if (!sized) {
    Warn("gfx: making a sized copy failed: %s", SDL_GetError());
    return false;
  }
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  SDL_GetTextureScaleMode(slot.texture, &mode);
  // Kept so that whatever was being drawn into before is the target again afterwards.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  // Untinted and unblended, scaled as SDL scales inside its turned copy; switching the target
  // back runs the copy before the picture's own settings return.
  SDL_SetTextureColorMod(slot.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(slot.texture, 255);
  SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_NONE);
  out.width = w;
  out.height = h;
  out.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  const SDL_Rect to{0, 0, w, h};
  // The chain stops at the first step that fails, so pixels are read back only after the copy was
  // accepted.
  bool ok = SDL_SetTextureScaleMode(sized, mode) == 0 && SDL_SetRenderTarget(renderer, sized) == 0 &&
            SDL_RenderCopy(renderer, slot.texture, &src, &to) == 0 &&
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), w * 4) == 0;
  // The switch stands left of the && so that it runs even after a failure; otherwise later drawing
  // would go into the temporary texture destroyed below.
  ok = SDL_SetRenderTarget(renderer, previous) == 0 && ok;
  SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
  // The settings go back on success and failure alike, as the caller may still fall back to
  // drawing this texture with SDL and needs its tint and alpha in place.
  SDL_SetTextureColorMod(slot.texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(slot.texture, tint.a);
  SDL_DestroyTexture(sized);
  if (!ok) {
    Warn("gfx: making a sized copy failed: %s", SDL_GetError());
    return false;
  }
  TintTexels(out, tint);
  out.MapBlocks();
  return true;
}

// Drops the copies made from one texture, or all of them for null. The byte count goes down by
// each copy's size, the same amount SizedTexels added, so the limit stays true.
void Renderer::DropSizedCopies(SDL_Texture* of) {
  bands->Flush();
  std::erase_if(sizedCopies, [this, of](const auto& entry) {
    if (of && entry.first.texture != of) return false;
    sizedBytes -= entry.second.pixels.size() * 4;
    return true;
  });
}

// Draws the picture centred on (cx, cy). In software this goes to Copy; on a GPU the four corners
// are turned here and sent as two triangles.
bool Renderer::DrawTexture(TextureId id, float cx, float cy, float w, float h, float rotationDeg,
                           Color color, bool flipX) {
  if (Holding())
    return Hold(Call(DrawCall::Kind::Texture, id, {cx, cy, w, h, rotationDeg}, color, flipX ? 1 : 0), "DrawTexture");
  if (!Ready("DrawTexture")) return false;
  FlushClear();
  if (id == 0) return true;
  const TextureSlot* slot = Find(id, "DrawTexture");
  // On a GPU the colour travels with the vertices, so the texture itself is set to white.
  if (!slot || !Tint(slot->texture, software ? color : Color::White())) return false;
  if (software) {
    // Turns the centre into a top-left corner: centre 100 with width 40 starts at 80.
    return Copy(*slot, 0, 0, slot->width, slot->height, {cx - w * 0.5f, cy - h * 0.5f, w, h},
                rotationDeg, flipX);
  }
  const float angle = rotationDeg * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(angle), s = std::sin(angle);
  const float hw = w * 0.5f, hh = h * 0.5f;
  // A flip exchanges the left and right texture coordinates and leaves the corners where they are,
  // so it acts before the turn, along the picture's own width.
  const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
  const SDL_Color tint = ToSdl(color);
  // With y pointing down this standard rotation turns clockwise on screen.
  auto corner = [&](float x, float y, float u, float v) {
    // At 90 degrees the corner (10, 0) lands at (0, 10), below the centre.
    return MakeVertex(cx + x * c - y * s, cy + x * s + y * c, tint, u, v);
  };
  const SDL_Vertex quad[4] = {corner(-hw, -hh, u0, 0.0f), corner(hw, -hh, u1, 0.0f),
                              corner(hw, hh, u1, 1.0f), corner(-hw, hh, u0, 1.0f)};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  return Submit(slot->texture, quad, 4, indices, 6);
}

// The source is given as fractions of the picture, 0 to 1, and the target by its top-left corner.
bool Renderer::DrawTextureRegion(TextureId id, float u0, float v0, float u1, float v1,
                                 const RectF& dst, Color color) {
  if (Holding())
    return Hold(Call(DrawCall::Kind::Region, id, {u0, v0, u1, v1, dst.x, dst.y, dst.w, dst.h}, color),
                "DrawTextureRegion");
  if (!Ready("DrawTextureRegion")) return false;
  FlushClear();
  if (id == 0) return true;
  const TextureSlot* slot = Find(id, "DrawTextureRegion");
  if (!slot || !Tint(slot->texture, software ? color : Color::White())) return false;
  // Written as !(a > b) so that NaN coordinates are refused too. Swapped coordinates draw nothing
  // rather than a mirrored piece.
  if (!(u1 > u0) || !(v1 > v0) || dst.w <= 0.0f || dst.h <= 0.0f) return true;
  if (software) {
    const float tw = static_cast<float>(slot->width), th = static_cast<float>(slot->height);
    return Copy(*slot, u0 * tw, v0 * th, (u1 - u0) * tw, (v1 - v0) * th, dst);
  }
  const SDL_Color tint = ToSdl(color);
  const SDL_Vertex quad[4] = {MakeVertex(dst.x, dst.y, tint, u0, v0),
                              MakeVertex(dst.x + dst.w, dst.y, tint, u1, v0),
                              MakeVertex(dst.x + dst.w, dst.y + dst.h, tint, u1, v1),
                              MakeVertex(dst.x, dst.y + dst.h, tint, u0, v1)};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  return Submit(slot->texture, quad, 4, indices, 6);
}

// Draws the backdrop with the ordinary methods. PutBackdrop uses it both to fill the cached board
// and, when no board can be made, to draw directly. For the sliced form the key's centre is turned
// back into a corner.
bool Renderer::DrawBackdropPicture(const BackdropKey& key) {
  if (key.sliced)
    return DrawNineSlice(key.id, {key.cx - key.w * 0.5f, key.cy - key.h * 0.5f, key.w, key.h}, key.border,
                         key.borderScale, key.color);
  return BackdropCache::ForEachRepeat(key, [&](float cx, float cy, float w, float h, float rotationDeg, bool flipX) {
    return DrawTexture(key.id, cx, cy, w, h, rotationDeg, key.color, flipX);
  });
}

// Puts a whole-frame backdrop down by the cheapest way that works: a board already held, straight
// into the software frame, a newly made board, or plain drawing. A held or new board may then be
// left to `deferred`, which paints its parts as drawing reaches them.
bool Renderer::PutBackdrop(const BackdropKey& key) {
  if (key.width <= 0 || key.height <= 0) return false;
  // The board is drawn, kept and put down straight into the frame, over what came before it.
  bands->Flush();
  const bool settled = backdrop->Settled(key);
  if (!backdrop->Holds(key)) {
    // The frame is drawn over whole.
    deferred->Drop();
    // Null on a GPU or while a texture is the target, which leads on to Make.
    SDL_Surface* frame = SoftwareFrame();
    if (frame && !key.sliced) {
      // Everything queued so far lands first; the clear only where the picture's repeats leave
      // some of the frame uncovered (a view dragged far off), as the opaque board hides it.
      const bool clearHidden = pendingClear && BackdropCache::Covers(key);
      // The clear is dropped before it is certain that the straight drawing works, so a failure
      // below has to bring it back.
      if (clearHidden)
        pendingClear = false;
      else
        FlushClear();
      SDL_ScaleMode mode = SDL_ScaleModeLinear;
      if (const TextureSlot* slot = Find(key.id, "DrawBackdrop")) SDL_GetTextureScaleMode(slot->texture, &mode);
      const bool straight = SDL_RenderFlush(renderer) == 0 &&
                            backdrop->DrawStraight(frame, key, mode != SDL_ScaleModeNearest,
                                                   [&](Texels& out) { return BackdropTexels(key.id, out); });
      if (!straight && clearHidden) {
        // The fallback does not promise to cover the frame, so the clear set aside above is done
        // after all.
        pendingClear = true;
        FlushClear();
      }
      if (straight) {
        // Once the view rests the frame, holding only the backdrop yet, becomes the copy.
        if (settled) backdrop->Keep(renderer, frame, key);
        return true;
      }
    }
    // When the board cannot be made, the picture is drawn directly, and that result is the answer.
    if (!backdrop->Make(renderer, key, [&] { return DrawBackdropPicture(key); })) return DrawBackdropPicture(key);
  }
  // Opaque over the whole frame: whatever the clear would have put there is covered.
  if (!SDL_GetRenderTarget(renderer)) pendingClear = false;
  SDL_Surface* frame = SoftwareFrame();
  if (const std::vector<std::uint32_t>* pixels = backdrop->Pixels(); frame && pixels) {
    // Drawing queued before lands first, under the backdrop's tiles as they go down.
    if (SDL_RenderFlush(renderer) == 0) {
      // Without access to the frame's pixels nothing can be deferred, so the whole board is put
      // down at once.
      if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) {
        deferred->Drop();
        return backdrop->Put(renderer, frame);
      }
      deferred->Start(frame, *pixels, backdrop->Version());
      if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
      // `deferred` may not have taken the job; in that case the board is put down whole below.
      if (deferred->Active()) return true;
    }
  }
  deferred->Drop();
  return backdrop->Put(renderer, frame);
}

// Gives the picture at its own size and in its own colours; the white tint means the key's colour
// is not applied here.
bool Renderer::BackdropTexels(TextureId id, Texels& out) {
  const TextureSlot* slot = Find(id, "DrawBackdrop");
  return slot && MakeSizedTexels(*slot, {0, 0, slot->width, slot->height}, slot->width, slot->height,
                                 SDL_Color{255, 255, 255, 255}, out);
}

// Unlike the other drawing methods it does not call FlushClear, because PutBackdrop works out
// whether the clear would be seen at all.
bool Renderer::DrawBackdrop(TextureId id, float cx, float cy, float w, float h, Color color) {
  if (Holding()) return Hold(Call(DrawCall::Kind::Backdrop, id, {cx, cy, w, h}, color), "DrawBackdrop");
  if (!Ready("DrawBackdrop")) return false;
  if (id == 0) return true;
  if (!Find(id, "DrawBackdrop")) return false;
  // The key gathers whatever changes the finished board, the clear colour and the frame's size
  // included, so a board is reused only while all of it stays the same.
  BackdropKey key;
  key.id = id;
  key.cx = cx;
  key.cy = cy;
  key.w = w;
  key.h = h;
  key.color = color;
  key.under = clearColor;
  key.width = PixelWidth();
  key.height = PixelHeight();
  return PutBackdrop(key);
}

bool Renderer::DrawNineSliceBackdrop(TextureId id, const RectF& dst, const NineSliceBorder& border,
                                     float borderScale, Color color) {
  if (Holding())
    return Hold(Call(DrawCall::Kind::NineSliceBackdrop, id,
                     {dst.x, dst.y, dst.w, dst.h, border.left, border.right, border.top, border.bottom, borderScale},
                     color),
                "DrawNineSliceBackdrop");
  if (!Ready("DrawNineSliceBackdrop")) return false;
  if (id == 0) return true;
  if (!Find(id, "DrawNineSliceBackdrop")) return false;
  BackdropKey key;
  key.id = id;
  // The key stores a centre for both kinds of backdrop; DrawBackdropPicture subtracts half the
  // size again.
  key.cx = dst.x + dst.w * 0.5f;
  key.cy = dst.y + dst.h * 0.5f;
  key.w = dst.w;
  key.h = dst.h;
  key.color = color;
  key.under = clearColor;
  key.width = PixelWidth();
  key.height = PixelHeight();
  key.sliced = true;
  key.border = border;
  key.borderScale = borderScale;
  return PutBackdrop(key);
}

// Cuts picture and target into three columns and three rows, so that the corners keep their scaled
// size while the edges and the middle stretch. In software each of the nine pieces is a Copy; on a
// GPU they form one mesh.
bool Renderer::DrawNineSlice(TextureId id, const RectF& dst, const NineSliceBorder& border,
                             float borderScale, Color color) {
  if (Holding())
    return Hold(Call(DrawCall::Kind::NineSlice, id,
                     {dst.x, dst.y, dst.w, dst.h, border.left, border.right, border.top, border.bottom, borderScale},
                     color),
                "DrawNineSlice");
  if (!Ready("DrawNineSlice")) return false;
  FlushClear();
  if (id == 0) return true;
  const TextureSlot* slot = Find(id, "DrawNineSlice");
  if (!slot || !Tint(slot->texture, software ? color : Color::White())) return false;
  float left = border.left * borderScale, right = border.right * borderScale;
  float top = border.top * borderScale, bottom = border.bottom * borderScale;
  // Borders too wide for the target shrink in proportion so that they meet without crossing: 30
  // and 10 in a width of 20 are halved to 15 and 5, leaving no middle. The second test avoids
  // dividing by zero when there are no borders and the width is negative.
  if (left + right > dst.w && left + right > 0.0f) {
    const float k = dst.w / (left + right);
    left *= k;
    right *= k;
  }
  if (top + bottom > dst.h && top + bottom > 0.0f) {
    const float k = dst.h / (top + bottom);
    top *= k;
    bottom *= k;
  }
  const float tw = static_cast<float>(slot->width), th = static_cast<float>(slot->height);
  const float xs[4] = {dst.x, dst.x + left, dst.x + dst.w - right, dst.x + dst.w};
  const float ys[4] = {dst.y, dst.y + top, dst.y + dst.h - bottom, dst.y + dst.h};
  // Taken from the unscaled borders, since these are places in the picture: a left border of 16 in
  // a width of 64 is 0.25 whatever `borderScale` is.
  const float us[4] = {0.0f, border.left / tw, 1.0f - border.right / tw, 1.0f};
  const float vs[4] = {0.0f, border.top / th, 1.0f - border.bottom / th, 1.0f};
  if (software) {
    bool ok = true;
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        // The Copy stands left of the && so that the remaining pieces are still drawn after one
        // has failed. Pieces with no width or height are passed over by Copy itself.
        ok = Copy(*slot, us[i] * tw, vs[j] * th, (us[i + 1] - us[i]) * tw, (vs[j + 1] - vs[j]) * th,
                  {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}) &&
             ok;
      }
    }
    return ok;
  }
  const SDL_Color tint = ToSdl(color);
  // Sixteen shared corners, four to a row, serve all nine pieces.
  SDL_Vertex grid[16];
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) grid[j * 4 + i] = MakeVertex(xs[i], ys[j], tint, us[i], vs[j]);
  }
  // Nine pieces of two triangles each: 9 * 6 = 54.
  int indices[54];
  int n = 0;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // With four corners to a row, the corner below `a` is a + 4 and the one diagonally across is
      // a + 5.
      const int a = j * 4 + i, b = a + 1, c = a + 5, d = a + 4;
      for (int k : {a, b, c, a, c, d}) indices[n++] = k;
    }
  }
  return Submit(slot->texture, grid, 16, indices, 54);
}

// Shows a share of the picture, as for a gauge or cooldown, by cutting it and not by squeezing it.
// Straight cuts are a smaller rectangle; the radial one is a fan of triangles, in software too.
bool Renderer::DrawTexturePart(TextureId id, const RectF& dst, FillMethod method, float amount,
                               Color color, bool reversed) {
  if (Holding())
    return Hold(Call(DrawCall::Kind::Part, id, {dst.x, dst.y, dst.w, dst.h, amount}, color,
                     static_cast<std::uint32_t>(method) | (reversed ? 1u << 8 : 0u)),
                "DrawTexturePart");
  if (!Ready("DrawTexturePart")) return false;
  FlushClear();
  if (id == 0) return true;
  const TextureSlot* slot = Find(id, "DrawTexturePart");
  // The radial fan carries its colour in the vertices even in software, so its texture is set to
  // white like on a GPU.
  const bool copy = software && method != FillMethod::Radial;
  if (!slot || !Tint(slot->texture, copy ? color : Color::White())) return false;
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f || dst.w <= 0.0f || dst.h <= 0.0f) return true;
  const SDL_Color tint = ToSdl(color);
  // Texture coordinates come from the position within the full target, so a cut piece shows the
  // same part of the picture it would show when whole.
  auto at = [&](float x, float y) {
    return MakeVertex(x, y, tint, (x - dst.x) / dst.w, (y - dst.y) / dst.h);
  };
  if (method != FillMethod::Radial) {
    RectF r = dst;
    // Horizontal keeps the left part and `reversed` the right. Otherwise the part grows from the
    // bottom, or from the top when reversed: a height of 100 at 0.3 keeps the lowest 30, starting
    // at 70.
    if (method == FillMethod::Horizontal) {
      r.w = dst.w * amount;
      if (reversed) r.x = dst.x + dst.w - r.w;
    } else {
      r.h = dst.h * amount;
      if (!reversed) r.y = dst.y + dst.h - r.h;
    }
    if (copy) {
      const float sx = (r.x - dst.x) / dst.w * slot->width,
                  sy = (r.y - dst.y) / dst.h * slot->height;
      return Copy(*slot, sx, sy, r.w / dst.w * slot->width, r.h / dst.h * slot->height, r);
    }
    const SDL_Vertex quad[4] = {at(r.x, r.y), at(r.x + r.w, r.y), at(r.x + r.w, r.y + r.h),
                                at(r.x, r.y + r.h)};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    return Submit(slot->texture, quad, 4, indices, 6);
  }
  // A fan from the centre through the rectangle's edge, breaking at each corner passed.
  const float sweep = amount * 2.0f * std::numbers::pi_v<float>;
  // The angle from 12 o'clock to the top-right corner: 45 degrees for a square, about 63 for a
  // target twice as wide as high. The other three corners follow by symmetry.
  const float corner = std::atan2(dst.w, dst.h);
  const float pi = std::numbers::pi_v<float>;
  std::vector<float> angles = {0.0f};
  // The corners are listed in rising order and kept only if the sweep passes them. For a square at
  // 0.5 the angles are 0, 45, 135 and 180 degrees, which makes three triangles. Without the
  // corners the fan would cut straight across them.
  for (float a : {corner, pi - corner, pi + corner, 2.0f * pi - corner}) {
    if (a < sweep) angles.push_back(a);
  }
  angles.push_back(sweep);
  std::vector<SDL_Vertex> fan = {at(dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f)};
  std::vector<int> indices;
  for (size_t i = 0; i < angles.size(); ++i) {
    const auto edge = RadialEdge(dst, angles[i], reversed);
    fan.push_back(at(edge[0], edge[1]));
    // The centre is vertex 0, so the point for angle i is vertex i + 1, and each triangle joins
    // the centre to the previous point and this one.
    if (i > 0) indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
  }
  return Submit(slot->texture, fan.data(), static_cast<int>(fan.size()), indices.data(),
                static_cast<int>(indices.size()));
}

// The surface the engine may write to itself, or null when it must leave the drawing to SDL: on a
// GPU, while a texture is the target, or for another pixel format. The window's surface is asked
// for each time because SDL replaces it when the window is resized.
SDL_Surface* Renderer::SoftwareFrame() {
  if (!software || SDL_GetRenderTarget(renderer)) return nullptr;
  SDL_Surface* frame = target ? target : (window ? SDL_GetWindowSurface(window) : nullptr);
  if (!frame || !frame->format || frame->format->format != SDL_PIXELFORMAT_RGB888) return nullptr;
  return frame;
}

// Blends one colour over a rectangle of the frame in one of three ways: through `deferred` while a
// backdrop waits, queued in `bands` if they keep this frame, or at once.
bool Renderer::BlendFill(SDL_Surface* frame, const RectF& rect, SDL_Color c) {
  // Everything queued so far must land first.
  if (SDL_RenderFlush(renderer) != 0) {
    Warn("gfx: blending a fill failed: %s", SDL_GetError());
    return false;
  }
  if (!deferred->Active()) {
    if (!bands->Keeps(frame)) return hm::BlendFill(frame, rect, c);
    bands->Fill(frame, FillArea(rect, frame->w, frame->h), c);
    return true;
  }
  if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) {
    Warn("gfx: blending a fill failed: %s", SDL_GetError());
    return false;
  }
  // The fill is given to the waiting backdrop, so the area under it need not be reached first.
  deferred->Fill(frame, FillArea(rect, frame->w, frame->h), c);
  if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
  return true;
}

// Has the waiting backdrop painted under an area that is about to be drawn on. It must come before
// that drawing, or the backdrop would later land on top of it. Without a waiting backdrop it costs
// one test.
void Renderer::Reach(const RectF& area, double rotationDeg) {
  if (!deferred->Active()) return;
  SDL_Surface* frame = SoftwareFrame();
  if (!frame) return;
  // Generous by a pixel or two: SDL cuts places to whole pixels, and a turned copy reaches as
  // far as its corners can.
  float x0 = area.x, y0 = area.y, x1 = area.x + area.w, y1 = area.y + area.h;
  if (rotationDeg != 0.0) {
    // A turned rectangle stays within the circle through its corners, whatever the angle: 30x40
    // has a radius of 25.
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, r = std::hypot(area.w, area.h) * 0.5f;
    x0 = cx - r;
    x1 = cx + r;
    y0 = cy - r;
    y1 = cy + r;
  }
  // Clamped first, because converting a float beyond the range of int is undefined.
  const auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
  if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) {
    // Drawing that cannot wait on the backdrop gets all of it.
    FinishBackdrop();
    return;
  }
  deferred->Reach(frame, {whole(std::floor(x0)) - 2, whole(std::floor(y0)) - 2, whole(std::ceil(x1)) + 2,
                          whole(std::ceil(y1)) + 2});
  if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
}

// Paints whatever parts of the backdrop nothing has reached yet, before the frame is shown or
// read. FrameBands may still hold that work afterwards, so callers that need the pixels flush it
// next.
void Renderer::FinishBackdrop() {
  if (!deferred->Active()) return;
  // Drawing into a texture leaves the frame as it is, and deferred.
  SDL_Surface* frame = SoftwareFrame();
  if (!frame) return;
  if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) {
    deferred->Drop();
    return;
  }
  deferred->Finish(frame);
  if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
}

// Handles a source piece of a single colour as a plain fill, which needs neither a sized copy nor
// a read of texels. The tint is the one Tint left on the texture.
bool Renderer::CopyFlat(SDL_Surface* frame, const TextureSlot& slot, std::uint32_t rgba, const RectF& dst) {
  // SDL puts a copy down on whole pixels, cutting the fraction off.
  if (static_cast<int>(dst.w) <= 0 || static_cast<int>(dst.h) <= 0) return true;
  SDL_Color tint{255, 255, 255, 255};
  SDL_GetTextureColorMod(slot.texture, &tint.r, &tint.g, &tint.b);
  SDL_GetTextureAlphaMod(slot.texture, &tint.a);
  const SDL_Color c = TintedTexel(rgba, tint);
  if (c.a == 0) return true;
  return BlendFill(frame, dst, c);
}

bool Renderer::FillRect(const RectF& rect, Color color) {
  if (Holding()) return Hold(Call(DrawCall::Kind::Fill, 0, {rect.x, rect.y, rect.w, rect.h}, color), "FillRect");
  if (!Ready("FillRect")) return false;
  FlushClear();
  const SDL_Color c = ToSdl(color);
  if (c.a == 0) return true;
  // SDL's software blend works a pixel at a time; a whole-screen dimmer costs milliseconds.
  if (c.a < 255)
    if (SDL_Surface* frame = SoftwareFrame()) return BlendFill(frame, rect, c);
  const SDL_Vertex quad[4] = {MakeVertex(rect.x, rect.y, c, 0, 0),
                              MakeVertex(rect.x + rect.w, rect.y, c, 0, 0),
                              MakeVertex(rect.x + rect.w, rect.y + rect.h, c, 0, 0),
                              MakeVertex(rect.x, rect.y + rect.h, c, 0, 0)};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  return Submit(nullptr, quad, 4, indices, 6);
}

// Draws the line as a rectangle with flat ends, reaching half the thickness to each side.
bool Renderer::DrawLine(float x0, float y0, float x1, float y1, float thickness, Color color) {
  if (Holding()) return Hold(Call(DrawCall::Kind::Line, 0, {x0, y0, x1, y1, thickness}, color), "DrawLine");
  if (!Ready("DrawLine")) return false;
  FlushClear();
  const float length = std::hypot(x1 - x0, y1 - y0);
  // A line without length has no direction, and the division below would be by zero.
  if (length <= 0.0f || thickness <= 0.0f) return true;
  // The normal, scaled to half the thickness: from (0, 0) to (10, 0) at thickness 4 it is (0, 2),
  // so the rectangle spans y from -2 to 2.
  const float nx = -(y1 - y0) / length * thickness * 0.5f;
  const float ny = (x1 - x0) / length * thickness * 0.5f;
  const SDL_Color c = ToSdl(color);
  const SDL_Vertex quad[4] = {
      MakeVertex(x0 + nx, y0 + ny, c, 0, 0), MakeVertex(x1 + nx, y1 + ny, c, 0, 0),
      MakeVertex(x1 - nx, y1 - ny, c, 0, 0), MakeVertex(x0 - nx, y0 - ny, c, 0, 0)};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  return Submit(nullptr, quad, 4, indices, 6);
}

// Each vertex after the second makes a triangle with the two before it. Id 0 draws the vertex
// colours without a picture, unlike the picture methods, where it draws nothing.
bool Renderer::DrawTriangleStrip(const std::vector<Vertex>& vertices, TextureId id) {
  if (Holding()) {
    if (!Ready("DrawTriangleStrip")) return false;
    DrawCall call;
    call.kind = DrawCall::Kind::Strip;
    call.texture = id;
    if (id != 0) {
      const TextureSlot* slot = Find(id, "DrawTriangleStrip");
      if (!slot) return false;
      call.version = slot->version;
    }
    // A strip has any number of vertices, too many for a DrawCall's own numbers, so the record
    // makes room for them and they are written straight into it.
    float* to = kept->AddStrip(call, vertices.size() * kVertexFloats);
    for (const Vertex& v : vertices) {
      // DrawHeld rebuilds the vertices from this order, and kVertexFloats counts these eight; a
      // new field has to be added in all three places.
      for (float f : {v.x, v.y, v.color.r, v.color.g, v.color.b, v.color.a, v.u, v.v}) *to++ = f;
    }
    return true;
  }
  if (!Ready("DrawTriangleStrip")) return false;
  FlushClear();
  SDL_Texture* texture = nullptr;
  if (id != 0) {
    const TextureSlot* slot = Find(id, "DrawTriangleStrip");
    if (!slot || !Tint(slot->texture, Color::White())) return false;
    texture = slot->texture;
  }
  // Fewer than three vertices make no triangle, and nothing is drawn.
  if (vertices.size() < 3) return true;
  std::vector<SDL_Vertex>& converted = stripVertices;
  converted.clear();
  for (const Vertex& v : vertices)
    converted.push_back(MakeVertex(v.x, v.y, ToSdl(v.color), v.u, v.v));
  std::vector<int>& indices = stripIndices;
  indices.clear();
  // Five vertices give (0, 1, 2), (1, 2, 3) and (2, 3, 4). The winding alternates, which does not
  // matter as SDL draws both sides.
  for (int i = 0; i + 2 < static_cast<int>(vertices.size()); ++i) {
    indices.insert(indices.end(), {i, i + 1, i + 2});
  }
  return Submit(texture, converted.data(), static_cast<int>(converted.size()), indices.data(),
                static_cast<int>(indices.size()));
}

// Returns the frame as drawn so far, so everything that waits has to land first: held calls, the
// clear, the backdrop and the bands, in that order.
bool Renderer::ReadPixels(Image& out) {
  if (!Ready("ReadPixels")) return false;
  if (Holding() && keptDrawn < kept->Size()) {
    DrawHeld();
    // The held calls are painted but not yet on screen, so the next Present must not skip this
    // frame.
    mustShow = true;
  }
  FlushClear();
  FinishBackdrop();
  bands->Flush();
  // Read into a picture of its own, so `out` stays as it was when reading fails.
  Image frame(PixelWidth(), PixelHeight());
  if (frame.Empty()) return false;
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame.Data(),
                           frame.Width() * 4) != 0) {
    Warn("gfx: SDL_RenderReadPixels failed: %s", SDL_GetError());
    return false;
  }
  // The screen has no meaningful alpha; make every reader see an opaque frame.
  for (int i = 0; i < frame.Width() * frame.Height(); ++i) frame.Data()[i * 4 + 3] = 255;
  out = std::move(frame);
  return true;
}

void Renderer::UseBands(BandPool& pool) {
  // Work queued so far is finished before the bands change to the new pool.
  bands->Flush();
  bands->UseBands(pool);
  backdrop->UseBands(pool);
}

// ReadPixels also draws any held calls, so the file shows the current frame up to this point.
bool Renderer::Screenshot(const std::string& path, std::string& error) {
  Image frame;
  if (!ReadPixels(frame)) {
    error = "the frame could not be read";
    return false;
  }
  return SavePng(frame, path, error);
}

}  // namespace hm
