// Draws the game's icons as PNG files: make_icons OUT_DIR SIZE... where a size ending in "m"
// is a maskable icon (the web app's), e.g. make_icons icons 48 128 192 512 512m writes
// icons/icon-48.png ... icons/icon-maskable-512.png.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/AppIcon.h"
#include "platform/gfx/ImageFile.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_icons OUT_DIR SIZE[m]...\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path out = argv[1];
  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "make_icons: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    std::string word = argv[i];
    const bool maskable = !word.empty() && word.back() == 'm';
    if (maskable) word.pop_back();
    char* end = nullptr;
    const long size = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || size < 16 || size > 4096) {
      std::fprintf(stderr, "make_icons: bad size %s (16 to 4096, \"m\" after it for maskable)\n", argv[i]);
      return 2;
    }
    const std::string name = std::string(maskable ? "icon-maskable-" : "icon-") + word + ".png";
    if (!hm::SavePng(hm::pictures::AppIcon(static_cast<int>(size), maskable), (out / name).string()))
      return 1;
  }
  return 0;
}
