// Draws the built-in promotion bundle: a zip archive of PNG frames, in animation order.
// Usage: make_promo_bundle OUT.zip
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "content/MenuPictures.h"
#include "platform/gfx/ImageFile.h"

// Returns 2 for wrong usage and 1 when a frame or the archive cannot be written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_promo_bundle OUT.zip\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path out = argv[1];
  const fs::path frames = out.parent_path() / "promo_frames";
  fs::create_directories(frames);
  fs::remove(out);
  int err = 0;
  zip_t* zip = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!zip) {
    std::fprintf(stderr, "make_promo_bundle: cannot create %s (libzip error %d)\n", out.c_str(), err);
    return 1;
  }
  for (int i = 0; i < hm::pictures::kPromoFrames; ++i) {
    char name[32];
    // Zero padding makes name order match frame order: frame_02.png sorts before frame_10.png.
    std::snprintf(name, sizeof name, "frame_%02d.png", i);
    const fs::path png = frames / name;
    if (!hm::SavePng(hm::pictures::PromoFrame(i), png.string())) return 1;
    // Length -1 means up to the file's end. libzip reads the file when the archive is closed, so
    // the PNG must stay on disk until then.
    zip_source_t* source = zip_source_file(zip, png.c_str(), 0, -1);
    if (!source || zip_file_add(zip, name, source, ZIP_FL_OVERWRITE) < 0) {
      std::fprintf(stderr, "make_promo_bundle: cannot add %s: %s\n", name, zip_strerror(zip));
      // A successful add hands the source to the archive, so it is freed here only because the add
      // failed.
      if (source) zip_source_free(source);
      zip_discard(zip);
      return 1;
    }
  }
  if (zip_close(zip) != 0) {
    std::fprintf(stderr, "make_promo_bundle: cannot write %s: %s\n", out.c_str(), zip_strerror(zip));
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    zip_discard(zip);
    return 1;
  }
  return 0;
}
