#pragma once
#include "platform/gfx/Image.h"
#include "platform/gfx/Painting.h"

namespace hm::pictures {

/// Every picture of the game is drawn here at start; nothing is loaded from files.
/// Pictures are drawn at `kPixelsPerUnit` pixels per world unit so they stay
/// crisp on a phone's screen.
inline constexpr float kPixelsPerUnit = 200;

/// A limb or torso segment: a rounded bar with a darker rim, light enough that
/// a sprite colour tints it and the darkening of a cut reads clearly.
Image Segment(float widthUnits, float lengthUnits);
/// A round head with a rim; the face overlay sits on top during a big head.
Image Head(float radiusUnits);
/// Big-head faces: wide eyes and a screaming mouth, a few expressions.
inline constexpr int kFaceCount = 4;
Image Face(int variant, float radiusUnits);
/// The bone showing through an infected limb or torso segment: a shaft with knobbed ends.
Image Bone(float widthUnits, float lengthUnits);
/// The skull showing through an infected head: a cranium with dark eye holes and teeth.
Image Skull(float radiusUnits);
/// The red cut overlay shown on a part once it has been cut.
Image SlicedOverlay(float widthUnits, float lengthUnits);

/// A blood splash droplet (white: tinted by the blood colour).
Image Droplet();
/// A flat blood decal, irregular; seed picks the shape.
Image Splat(int seed);
/// A soft round spot, for glows and particles.
Image SoftDot(int sizePx);

/// The cutting board behind the play field: wooden planks with knife marks.
Image Board(int widthPx, int heightPx);
/// The same board a band of a plank at a time (under a millisecond each), for painting across frames.
Painting BoardPainting(int widthPx, int heightPx);
/// Rows of a board-sized picture painted between pauses by a stroke over all of it.
inline constexpr int kRowsPerStretch = 24;

// Widgets
Image Panel();        ///< rounded dark panel for nine-slice
Image ButtonFace();   ///< rounded light button for nine-slice
Image Bar();          ///< a plain rounded bar for fills
Image Heart();        ///< a life icon
Image SawIcon();      ///< the circular-saw power-up
/// The circular saw's disk with hooked teeth, in the world.
Image SawBlade(int sizePx);
/// The same disk in a few stretches of a few milliseconds, for painting across frames.
Painting SawBladePainting(int sizePx);
Image GhostIcon();    ///< a sheet-ghost, white for tinting
inline constexpr int kGlowRingSize = 192;
Image GlowRing();     ///< a white halo around a button, clear in the middle
Painting GlowRingPainting();  ///< the same halo a fraction of a millisecond at a time
Image PauseIcon();
Image DropIcon();     ///< the blood-colour button
Image VideoIcon();    ///< a film camera: the reward video
Image SoundStrike();  ///< the red bar laid over the note while sound is off
Image EdgeGlow();     ///< a red glow rising from a bottom edge: a life lost there
Image White();        ///< a plain white square

}  // namespace hm::pictures
