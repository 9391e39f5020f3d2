#pragma once

namespace hm {

/// Where content sits in a widget's rect: row (upper, middle, lower) × column (left, centre, right).
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// 0 for left, 0.5 for centre, 1 for right.
inline float AnchorColumn(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
/// 0 for upper, 0.5 for middle, 1 for lower: the fraction of free space above the content.
inline float AnchorRowFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace hm
