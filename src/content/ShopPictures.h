#pragma once
#include "platform/gfx/Image.h"

namespace hm::pictures {

/// How a shop blade looks: its steel, the swoosh it leaves in play, and its quirks.
struct BladeLook {
  Color steel{0.86f, 0.88f, 0.92f, 1};
  Color swoosh{1, 1, 1, 0.95f};  ///< the trail colour of the blade in play
  Color grip{0.25f, 0.16f, 0.1f, 1};
  bool serrated = false;  ///< the slicer's teeth
  bool cloud = false;     ///< the defilement blade's stink
};

/// A blade as the shop shows it: the knife across its own swoosh, kBladeIconSize square.
inline constexpr int kBladeIconSize = 256;
Image BladeIcon(const BladeLook& look);
/// A light rounded card for nine-slice; the shop tints it by the item's state.
inline constexpr int kItemCardBorder = 36;
Image ItemCard();
/// The level badge of the shops' top bar.
Image StarIcon();

}  // namespace hm::pictures
