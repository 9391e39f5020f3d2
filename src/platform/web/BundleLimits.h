#pragma once
#include <cstddef>

namespace hm {

/// What a downloaded bundle may cost before it is refused. The defaults suit a phone on a
/// poor network: a stalled or huge download must never hold the menu or exhaust memory.
struct BundleLimits {
  long connectTimeoutSeconds = 5;     ///< to open the connection
  long totalTimeoutSeconds = 30;      ///< the whole transfer
  long lowSpeedBytesPerSecond = 1024; ///< slower than this ...
  long lowSpeedSeconds = 10;          ///< ... for this long aborts
  long maxRedirects = 5;
  std::size_t maxDownloadBytes = 16u << 20;    ///< the archive itself
  long maxEntries = 600;                       ///< entries in the archive
  std::size_t maxEntryBytes = 16u << 20;       ///< one entry unpacked
  int maxSide = 2048;                          ///< pixels, either side of one picture
  std::size_t maxPixelBytes = 64u << 20;       ///< all pictures decoded, 4 bytes a pixel
};

}  // namespace hm
