#pragma once

#include <string>

namespace hm {

/// The regular and bold files of the family every label is set in.
struct FontFiles {
  std::string regular;
  std::string bold;
};

/// The game's family (HACKMIRE_FONT_FAMILY) as the desktop's fontconfig finds it, looked up once
/// per process. Where fontconfig knows no face of that family, the files at the paths fixed at
/// build time are used if they exist, and otherwise fontconfig's nearest face, since any text
/// beats none. The browser build has no fontconfig: it preloads the files at the fixed paths.
const FontFiles& GameFontFiles();

}  // namespace hm
