#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gfx/FlatAreas.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Texels.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Color;
struct SDL_Rect;

namespace hm {

class BackdropCache;
class BandPool;
class DeferredBackdrop;
class FrameBands;
class TexelMemory;
class FrameRecord;
struct BackdropKey;
struct DrawCall;

/// Handle of a texture owned by a Renderer; 0 is "no texture". Ids are never reused.
using TextureId = std::uint32_t;

/// A rectangle in screen pixels, origin top-left, y down.
struct RectF {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
};

/// Size of a texture in texture pixels; 0 x 0 for an unknown id.
struct TextureSize {
  int width = 0;
  int height = 0;
};

/// A corner of a triangle strip: screen pixels, colour, and texture coordinates in 0..1.
struct Vertex {
  float x = 0.0f;
  float y = 0.0f;
  Color color = Color::White();
  float u = 0.0f;
  float v = 0.0f;
};

/// Border widths of a nine-slice picture, in texture pixels.
struct NineSliceBorder {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  bool operator==(const NineSliceBorder&) const = default;
};

/// How a partly filled picture grows with its amount.
enum class FillMethod {
  Horizontal,  ///< from the left edge (from the right when reversed)
  Vertical,    ///< from the bottom edge (from the top when reversed)
  Radial,      ///< a sweep from 12 o'clock, clockwise (anticlockwise when reversed)
};

/// The SDL window and renderer, and the textures made on it. Coordinates are screen pixels
/// (the drawable size, so high-DPI screens get their full resolution), origin top-left, y down.
/// Colours are multiplied with the texture; alpha is straight. Every call made before a
/// successful Create... logs one line and fails. Not copyable; one per process in practice.
/// Which renderer a window draws with. Auto takes the GPU one unless OpenGL here is a
/// software rasteriser (llvmpipe, softpipe, swrast), which costs several times the game's own
/// software renderer a frame; Gpu and Software are the player's override.
enum class RendererChoice { Auto, Gpu, Software };

/// True for an OpenGL renderer name (GL_RENDERER) that is drawn by the processor.
bool IsSoftwareRasteriser(const std::string& glRenderer);

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Opens a resizable, high-DPI aware window (desktop fullscreen if asked) with the renderer
  /// `choice` asks for, the software one when a GPU renderer cannot be had. Width and height are
  /// window points. Initialises SDL video.
  bool CreateWindow(const std::string& title, int width, int height, bool fullscreen, bool vsync,
                    RendererChoice choice = RendererChoice::Auto);
  /// Which renderer the window draws with and why, for the start's one line: "gpu (opengl)",
  /// "software (OpenGL here is llvmpipe ...)"; empty headless.
  const std::string& ChoiceText() const { return choiceText; }
  /// The window's icon, for taskbars and switchers (_NET_WM_ICON on X11); nothing headless.
  void SetWindowIcon(const Image& icon);
  /// A software renderer drawing into memory: no window, no display, no video driver needed.
  bool CreateHeadless(int width, int height);
  /// Frees textures, renderer and window; every TextureId becomes unknown. Safe to repeat.
  void Destroy();
  /// True between a successful Create... and Destroy.
  bool IsCreated() const { return renderer != nullptr; }
  /// The window, for input and window events; null when headless or not created.
  SDL_Window* Window() const { return window; }

  /// Drawable size in pixels, read live, so it follows resizes; 0 before creation.
  int PixelWidth() const;
  int PixelHeight() const;
  /// Drawable pixels per window point (2 on a typical high-DPI screen, 1 headless).
  float PixelsPerPoint() const;
  /// The largest texture the renderer takes, as it reports it; the software renderer reports
  /// no limit and gets kSoftwareLargestSide on each side. 0 x 0 before creation.
  TextureSize LargestTexture() const;
  /// The software renderer's side limit: its frame, and the screen-sized pictures drawn on
  /// it, stay within a few hundred megabytes.
  static constexpr int kSoftwareLargestSide = 8192;
  /// How many mirrored copies of a backdrop picture, each way, fill a view reaching past it.
  static constexpr float kBackdropRepeats = 16.0f;

  /// Fills the whole frame, ignoring blending (done by the next drawing, or made moot by a
  /// backdrop).
  void Clear(Color color);
  /// Shows the frame. Read pixels before this: the frame's content is undefined afterwards.
  /// In software the backdrop may be put down as late as here, so a frame is whole only once
  /// shown or read. False when a held-back frame was like the shown one (HoldUnchangedFrames):
  /// then nothing was drawn or shown, and the screen still shows that frame.
  bool Present();

  /// Holds back frames that would look exactly like the one on screen. While on, drawing calls
  /// are kept instead of drawn, and Present draws and shows them only when they differ from the
  /// shown frame's: in any argument, in a picture's contents since, or in the frame's size.
  /// What a read, or a change to a picture a kept call draws, needs is drawn at once, and that
  /// frame is shown. Off by default; turning it off draws what is kept.
  void HoldUnchangedFrames(bool on);
  /// Whether the frame drawn so far is the one on screen, so that Present would hold it back.
  bool Unchanged() const;
  /// The next Present draws and shows its frame whatever it holds: the screen no longer shows
  /// the last one (a window uncovered, a page's cover gone).
  void ForgetShownFrame();

  /// Uploads a picture. `smooth` filters when scaled; off keeps pixel edges. 0 on failure.
  TextureId CreateTexture(const Image& image, bool smooth = true);
  /// Replaces a texture's pixels with a picture of the same size.
  bool UpdateTexture(TextureId id, const Image& image);
  /// A texture of that size whose texels are filled later with UpdateTextureRows, a band at a
  /// time, so that a large picture is uploaded over several frames. 0 on failure.
  TextureId CreateBlankTexture(int width, int height, bool smooth = true);
  /// Makes ready, up to `bytes` more of it a call, the memory CreateBlankTexture will take for
  /// a texture of that size, so that making it does not meet all of that memory fresh in one
  /// frame (the software renderer clears every texel of a new texture). True once ready, at
  /// once where the renderer keeps no texels of its own; one size is prepared at a time.
  bool PrepareTexture(int width, int height, std::size_t bytes);
  /// Replaces rows [firstRow, firstRow + rows) of a texture with the same rows of a picture of
  /// its size; the texture is whole once its last row is in.
  bool UpdateTextureRows(TextureId id, const Image& image, int firstRow, int rows);
  /// Texture size in texture pixels; 0 x 0 for an unknown id, silently.
  TextureSize Size(TextureId id) const;
  /// Frees the texture; an unknown id logs and does nothing.
  void DestroyTexture(TextureId id);

  /// Draws the texture as a w x h quad centred on (cx, cy), turned `rotationDeg` clockwise on
  /// screen about its centre, mirrored left-right when `flipX`. Id 0 draws nothing and succeeds.
  bool DrawTexture(TextureId id, float cx, float cy, float w, float h, float rotationDeg = 0.0f,
                   Color color = Color::White(), bool flipX = false);
  /// Draws the part of the texture between texture coordinates (u0, v0) and (u1, v1), 0..1 with
  /// u0 < u1 and v0 < v1, over `dst` upright; a plain copy of a texel rectangle in software.
  bool DrawTextureRegion(TextureId id, float u0, float v0, float u1, float v1, const RectF& dst,
                         Color color = Color::White());
  /// DrawTexture unturned for a picture that covers the whole frame from behind: drawn once over
  /// the latest Clear colour into a frame-sized copy, which is then put down opaque, 1:1, each
  /// time; the copy is made again when any argument, the clear colour or the frame size changes.
  /// Where the frame reaches past the picture, it is repeated, mirrored at each edge.
  bool DrawBackdrop(TextureId id, float cx, float cy, float w, float h, Color color = Color::White());
  /// DrawNineSlice for such a picture, the same way.
  bool DrawNineSliceBackdrop(TextureId id, const RectF& dst, const NineSliceBorder& border,
                             float borderScale = 1.0f, Color color = Color::White());
  /// Stretches the middle of the texture over `dst` while the corners keep their size (borders
  /// times `borderScale`); borders that do not fit are shrunk in proportion.
  bool DrawNineSlice(TextureId id, const RectF& dst, const NineSliceBorder& border,
                     float borderScale = 1.0f, Color color = Color::White());
  /// Draws only `amount` (0..1) of the texture over `dst`, cropped rather than squeezed.
  bool DrawTexturePart(TextureId id, const RectF& dst, FillMethod method, float amount,
                       Color color = Color::White(), bool reversed = false);
  /// Untextured rectangle, blended.
  bool FillRect(const RectF& rect, Color color);
  /// Untextured segment `thickness` pixels wide with square ends.
  bool DrawLine(float x0, float y0, float x1, float y1, float thickness, Color color);
  /// Triangles (0,1,2), (1,2,3), ...; textured with the vertices' u, v unless id is 0.
  bool DrawTriangleStrip(const std::vector<Vertex>& vertices, TextureId id = 0);

  /// The threads a large software frame's drawing is shared with, in bands of rows (the shared
  /// pool unless a test gives its own, with as many workers as it likes).
  void UseBands(BandPool& pool);

  /// Copies the frame drawn so far into `out` (replaced; alpha is 255).
  bool ReadPixels(Image& out);
  /// ReadPixels then SavePng (platform/gfx/ImageFile.h); false with the reason in `error`.
  bool Screenshot(const std::string& path, std::string& error);

 private:
  struct TextureSlot {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    /// Software renderer only: a stretched rectangle of one colour is drawn as a fill.
    FlatAreas flat;
    /// Software renderer only, for pictures of up to kSizedCopyTexels: the texels as uploaded,
    /// which copies at their own size blend straight from (once `whole`, the last rows in).
    Texels texels;
    bool whole = false;
    /// Changes with every upload of the texels, so a held-back frame sees new contents.
    std::uint32_t version = 0;
  };

  /// Makes a kept picture's texels those of its software texture, where SDL lets them be seen.
  void SeeTexels(TextureSlot& slot);
  /// Bytes of a software texture's texels (4 a texel, rows unpadded).
  static std::size_t TexelBytes(int width, int height);
  /// The pixel format of the textures made from pictures.
  std::uint32_t TextureFormat() const;
  /// Puts rows of a picture's pixels into a texture of TextureFormat.
  bool Upload(TextureSlot& slot, const Image& image, int firstRow, int rows);
  /// The software renderer for the window, on the video driver's own framebuffer.
  SDL_Renderer* CreateSoftwareRenderer();
  /// Settings every new renderer gets.
  void Configure();
  bool Ready(const char* operation) const;
  /// The slot of a known id, or null after logging; id 0 is null without logging.
  const TextureSlot* Find(TextureId id, const char* operation) const;
  bool Submit(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
              int indexCount);
  /// Sets the texture's own tint: `color` for copies, white for geometry, whose vertices carry it.
  bool Tint(SDL_Texture* texture, Color color);
  /// Copies a texel rectangle of the texture onto `dst` (the software renderer's path).
  bool Copy(const TextureSlot& slot, float sx, float sy, float sw, float sh, const RectF& dst,
            double rotationDeg = 0.0, bool flipX = false);

  void ClearNow(Color color);
  /// Does a Clear still owed to the frame (not while drawing into a texture).
  void FlushClear();
  /// Makes the copy again if the key changed, then puts it down.
  bool PutBackdrop(const BackdropKey& key);
  /// A backdrop picture's texels, read back from its texture.
  bool BackdropTexels(TextureId id, Texels& out);
  /// Draws the picture a backdrop key describes, straight.
  bool DrawBackdropPicture(const BackdropKey& key);
  /// A turned, mirrored, tinted or faded copy straight into the software frame from a kept copy
  /// of the texels at the size drawn; false, having drawn nothing, where SDL's copy is to do it.
  bool CopyTexels(SDL_Surface* frame, const TextureSlot& slot, const SDL_Rect& src, const RectF& dst,
                  double rotationDeg, bool flipX);
  /// A texel rectangle of a picture scaled to w x h by SDL, with the tint's colour in it, kept for
  /// CopyTexels; null when too big to keep (or it could not be made).
  const Texels* SizedTexels(const TextureSlot& slot, const SDL_Rect& src, int w, int h, SDL_Color tint);
  bool MakeSizedTexels(const TextureSlot& slot, const SDL_Rect& src, int w, int h, SDL_Color tint, Texels& out);
  /// Frees the sized copies of one texture, or all of them for null.
  void DropSizedCopies(SDL_Texture* of);
  /// The software renderer's frame when it is ours to write into (32-bit RGB, no render
  /// target); null otherwise.
  SDL_Surface* SoftwareFrame();
  /// A copy of a texel rectangle of one colour, as a fill of that colour.
  bool CopyFlat(SDL_Surface* frame, const TextureSlot& slot, std::uint32_t rgba, const RectF& dst);
  /// A translucent fill straight into the frame, after what SDL has queued.
  bool BlendFill(SDL_Surface* frame, const RectF& rect, SDL_Color color);
  /// Before drawing into the software frame within `area` (about its centre turned by
  /// `rotationDeg`): puts down the part of a deferred backdrop it lands on.
  void Reach(const RectF& area, double rotationDeg = 0.0);
  /// Puts down what is left of a deferred backdrop: the frame is about to be read or shown.
  void FinishBackdrop();
  /// While frames are held back (and not while drawing them): keeps the call and returns
  /// true, or logs and returns false as the call would have for an unknown picture.
  bool Hold(const DrawCall& call, const char* operation);
  /// Draws the kept calls not drawn yet.
  void DrawHeld();
  /// Before a picture the frame's kept calls draw changes or goes: those calls are drawn first,
  /// with the contents they were asked for.
  void DrawHeldUsing(TextureId id);
  bool Holding() const { return holding && !drawingHeld; }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  /// The colour of the latest Clear, under a backdrop.
  Color clearColor = Color::Black();
  /// A Clear of the frame not yet done: the next drawing does it, a backdrop drops it.
  bool pendingClear = false;
  std::unique_ptr<BackdropCache> backdrop;
  /// The memory PrepareTexture readies for the next blank texture of its size.
  std::unique_ptr<TexelMemory> prepared;
  /// The software frame's kept backdrop, put down as drawing reaches it.
  std::unique_ptr<DeferredBackdrop> deferred;
  /// Held-back frames: this frame's calls, and the shown frame's.
  bool holding = false;
  bool drawingHeld = false;
  std::unique_ptr<FrameRecord> kept;
  std::unique_ptr<FrameRecord> shownFrame;
  /// The engine's own drawing into a large software frame, kept to be done in bands.
  std::unique_ptr<FrameBands> bands;
  int shownWidth = 0;
  int shownHeight = 0;
  size_t keptDrawn = 0;   ///< this frame's kept calls drawn already
  bool mustShow = true;   ///< the next Present shows, whatever it holds
  std::uint32_t contentVersion = 0;
  std::vector<Vertex> heldStrip;
  /// Headless frames land here.
  SDL_Surface* target = nullptr;
  bool videoInitialised = false;
  /// SDL 2.26's software renderer samples textured triangles one texel short and turns pairs
  /// that form an upright rectangle into a copy that ignores their texture coordinates. There,
  /// pictures go through SDL's copy calls instead, and the remaining textured triangles are
  /// kept from pairing up.
  bool software = false;
  std::string choiceText;
  std::unordered_map<TextureId, TextureSlot> textures;
  TextureId nextId = 1;
  /// Sized copies: picture, texel rectangle, size drawn and tint. Limbs keep their size on screen, so a
  /// few dozen serve a whole game; past kSizedCopies all are dropped and made again as needed.
  struct SizedKey {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, w = 0, h = 0, toW = 0, toH = 0;
    std::uint8_t r = 255, g = 255, b = 255;
    bool operator==(const SizedKey&) const = default;
  };
  struct SizedKeyHash {
    size_t operator()(const SizedKey& key) const;
  };
  static constexpr size_t kSizedCopies = 256;
  static constexpr int kSizedCopyTexels = 512 * 512;
  /// The largest stretched copy of a picture kept on the CPU, and all the sized copies' bytes
  /// together, past which they are all dropped.
  static constexpr long long kLargestStretchedCopy = 1024 * 1024;
  static constexpr size_t kSizedCopyBytes = 64u << 20;
  std::unordered_map<SizedKey, Texels, SizedKeyHash> sizedCopies;
  size_t sizedBytes = 0;
  /// Kept between strips so that drawing one does not allocate.
  std::vector<SDL_Vertex> stripVertices;
  std::vector<int> stripIndices;
  /// The software path's triangles of one call, kept between calls so frames do not allocate.
  std::vector<SDL_Vertex> softwareTriangles;
};

}  // namespace hm
