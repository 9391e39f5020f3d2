#pragma once

namespace hm {

/// The drawable size of the screen in pixels. The app sets it (and the RenderSystem keeps it
/// in step with its Renderer); headless logic tests keep the default.
struct Screen {
  int width = 1920;   ///< pixels
  int height = 1080;  ///< pixels
};

}  // namespace hm
