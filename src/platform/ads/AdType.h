#pragma once
#include <cstdint>

namespace hm {

/// Ad types with the mediation SDK's own numbers; a mask is their bitwise or.
struct AdType {
  static constexpr int32_t kInterstitial = 3;
  static constexpr int32_t kBanner = 4;
  /// A banner strip along the top of the screen; asked for with `kBanner` in the mask.
  static constexpr int32_t kBannerTop = 16;
  static constexpr int32_t kNonSkippableVideo = 128;
};

}  // namespace hm
