#pragma once
#include <memory>
#include <string>

#include "platform/gfx/Image.h"
#include "platform/render/Sprite.h"

namespace hm {
class World;
}

namespace hm::pictures {

/// The pictures of the cut effects, drawn in greys and whites so that a sprite colour gives
/// them the chosen blood colour; the darker rims keep them readable on the wooden board.
inline constexpr int kDecalShapes = 3;
inline constexpr int kSprayFrames = 4;
inline constexpr int kFlashFrames = 3;
/// Their sizes in pixels (square), known before they are painted.
inline constexpr int kDecalSize = 96;
inline constexpr int kSpraySize = 160;
inline constexpr int kFlashSize = 128;
inline constexpr int kPuffSize = 160;
/// Pixels per world unit of the effect pictures.
inline constexpr float kDecalPixelsPerUnit = 270;
inline constexpr float kSprayPixelsPerUnit = 72;
inline constexpr float kFlashPixelsPerUnit = 80;
inline constexpr float kPuffPixelsPerUnit = 90;

/// A wet blood spot with a drip running down from its centre; seed picks the shape.
Image BloodDecal(int seed);
/// Frame of a blood burst: a core that thins out while droplets fly out along streaks.
Image SprayBurst(int frame);
/// Frame of the blade's glint: a cold white star over a soft glow, already coloured.
Image BladeFlash(int frame);
/// The green cloud of the defilement blade's burst, already coloured.
Image DefilementPuff();

}  // namespace hm::pictures

namespace hm::content {

/// Adds the effect pictures ("decal0".., "spray0".., "flash0".., "puff") once per world to its
/// pictures (GetSprite in Sprites.h), painted when first shown or by the world's warm-up.
void RegisterEffectSprites(World& world);

}  // namespace hm::content
