#pragma once

namespace hm {

/// Tag of a stickman's part the blade can still cut.
inline constexpr const char* kMeatTag = "MEAT";
/// Tag of a part already cut loose; no blade cuts it again and the lose zone lets it pass.
inline constexpr const char* kUsedTag = "USED";
/// Layer a stickman's parts move to once it is cut: its pieces then pass through whole stickmen.
inline constexpr const char* kSlicedLayer = "SLICED";

}  // namespace hm
