#pragma once
#include "platform/gfx/Image.h"

namespace hm::pictures {

/// Frames of the built-in promotion bundle, drawn at build time: the logo of our other game,
/// a saw blade spinning through a stickman on a glowing panel. The animation loops seamlessly.
inline constexpr int kPromoFrames = 24;
inline constexpr int kPromoWidth = 480;
inline constexpr int kPromoHeight = 240;
Image PromoFrame(int frame);

}  // namespace hm::pictures
