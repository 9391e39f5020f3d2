// Draws the game's icon as a PNG of one size, for the desktop's icon theme and the web app.
// Usage: make_icon OUT.png SIZE [--full-bleed]
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "content/IconPictures.h"
#include "platform/gfx/Renderer.h"

int main(int argc, char** argv) {
  const bool fullBleed = argc == 4 && std::string(argv[3]) == "--full-bleed";
  const std::string_view sizeText = argc >= 3 ? argv[2] : "";
  int size = 0;
  const auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
  const bool sized = error == std::errc{} && end == sizeText.data() + sizeText.size();
  if ((argc != 3 && !fullBleed) || !sized || size < 16 || size > 4096) {
    std::fprintf(stderr, "usage: make_icon OUT.png SIZE [--full-bleed]  (SIZE 16..4096)\n");
    return 2;
  }
  return hm::Renderer::SavePng(hm::pictures::GameIcon(size, fullBleed), argv[1]) ? 0 : 1;
}
