// The store file as a crash, a disk or another program may have left it: the input is the
// file. Opening never fails to give a usable store; a store that took a save reopens holding
// it; a damaged file is kept aside, never deleted.
#include <filesystem>
#include <fstream>

#include "StoreCareer.h"

namespace fs = std::filesystem;

HM_FUZZ_TARGET(store_file) {
  const fs::path folder = hm::fuzz::FreshFolder("store_file");
  std::error_code ec;
  const fs::path path = folder / "prefs.sqlite";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  bool saved = false;
  {
    hm::PrefStore store;
    store.Open(path.string());
    saved = hm::fuzz::SaveTheCareer(store) && !store.Path().empty();
  }
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder, ec)) ++files;
  HM_FUZZ_CHECK(files >= 1);  // the file, or its copy kept aside
  hm::fuzz::CheckTheCareerKept(path.string(), saved);
}
