#pragma once
#include "platform/gfx/Image.h"
#include "platform/gfx/Painting.h"

namespace hm::pictures {

/// The coin board: dark planks inside a gold-lined frame with a coin in each corner. The frame
/// lies within kCoinFrame pixels of every edge, so the picture nine-slices without stretching
/// a coin.
inline constexpr int kCoinFrame = 84;
Image CoinBoard(int widthPx, int heightPx);
/// The cave board: a rocky cave floor with pebbles, cracks and puddles of shadow.
Image CaveBoard(int widthPx, int heightPx);
/// The same boards a few milliseconds of strokes at a time, for painting across frames.
Painting CoinBoardPainting(int widthPx, int heightPx);
Painting CaveBoardPainting(int widthPx, int heightPx);
/// A cave stake: a stone spike pointing down, with its shadow cast down-right.
inline constexpr int kCaveStakeWidth = 120, kCaveStakeHeight = 360;
Image CaveStake();
/// The same stake a stroke at a time, for painting across frames.
Painting CaveStakePainting();
/// A gold coin, for the coin board's notice and the shops' coin labels.
Image Coin(int sizePx);

}  // namespace hm::pictures
