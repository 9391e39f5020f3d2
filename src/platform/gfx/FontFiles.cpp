#include "platform/gfx/FontFiles.h"

#include <filesystem>

#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif

namespace hm {

namespace {

#if !defined(__EMSCRIPTEN__)
/// fontconfig's best face for the family at that weight: its file, and whether the face is
/// of the family asked for rather than a stand-in.
struct Match {
  std::string file;
  bool sameFamily = false;
};

Match FindFace(FcConfig* config, const char* family, int weight) {
  Match found;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return found;
  const auto* familyName = reinterpret_cast<const FcChar8*>(family);
  FcPatternAddString(pattern, FC_FAMILY, familyName);
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) found.file = reinterpret_cast<char*>(file);
    found.sameFamily = FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                       FcStrCmpIgnoreCase(matchedFamily, familyName) == 0;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}

std::string Choose(FcConfig* config, int weight, const std::string& fixedPath) {
  const Match match = config ? FindFace(config, HACKMIRE_FONT_FAMILY, weight) : Match{};
  std::error_code error;
  if (match.sameFamily && !match.file.empty()) return match.file;
  if (std::filesystem::is_regular_file(fixedPath, error) || match.file.empty()) return fixedPath;
  return match.file;
}
#endif

FontFiles Find() {
#if defined(__EMSCRIPTEN__)
  return {HACKMIRE_FONT_PATH, HACKMIRE_FONT_BOLD_PATH};
#else
  // A configuration of our own, freed once both faces are found: fontconfig's shared one is
  // never freed, which a leak checker counts against the game.
  FcConfig* config = FcInitLoadConfigAndFonts();
  FontFiles files{Choose(config, FC_WEIGHT_REGULAR, HACKMIRE_FONT_PATH),
                  Choose(config, FC_WEIGHT_BOLD, HACKMIRE_FONT_BOLD_PATH)};
  if (config) FcConfigDestroy(config);
  return files;
#endif
}

}  // namespace

const FontFiles& GameFontFiles() {
  static const FontFiles files = Find();
  return files;
}

}  // namespace hm
