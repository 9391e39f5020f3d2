// The store file as a crash, a disk or another program may have left it: the input is the
// file. Opening never fails to give a usable store; a store that took a save reopens holding
// it; a damaged file is kept aside, never deleted.
#include <filesystem>
#include <fstream>

#include "FuzzTarget.h"
#include "platform/prefs/PrefStore.h"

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
    // Whatever was there is readable without a crash.
    (void)store.GetInt("coins");
    (void)store.GetString("blades");
    store.SetInt("coins", 4242);
    store.SetString("blades", "True;False;True;False;");
    saved = store.Save() && !store.Path().empty();
  }
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder, ec)) ++files;
  HM_FUZZ_CHECK(files >= 1);  // the file, or its copy kept aside
  hm::PrefStore reopened;
  const bool clean = reopened.Open(path.string());
  if (saved) {
    HM_FUZZ_CHECK(clean);
    HM_FUZZ_CHECK(reopened.GetInt("coins") == 4242);
    HM_FUZZ_CHECK(reopened.GetString("blades") == "True;False;True;False;");
  }
}
