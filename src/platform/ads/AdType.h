#pragma once
#include <cstdint>

namespace hm {

/// Ad types with the mediation SDK's own numbers; a mask is their bitwise or.
struct AdType {
  static constexpr int32_t interstitial = 3;
  static constexpr int32_t banner = 4;
  /// A banner strip along the top of the screen; asked for with `banner` in the mask.
  static constexpr int32_t bannerTop = 16;
  static constexpr int32_t nonSkippableVideo = 128;
};

}  // namespace hm
