// The command line: the input split at NUL bytes is argv after the program name. A parse
// either fails with a message and leaves the options alone or yields values in range.
#include <vector>

#include "FuzzTarget.h"
#include "app/Options.h"

HM_FUZZ_TARGET(options) {
  std::vector<std::string> words(1, "hackmire");
  std::string word;
  for (size_t i = 0; i < size && words.size() < 64; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word.push_back(static_cast<char>(data[i]));
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  hm::Options options;
  options.scene = "untouched";
  std::string error;
  if (!hm::ParseOptions(static_cast<int>(words.size()), argv.data(), options, error)) {
    HM_FUZZ_CHECK(!error.empty());
    HM_FUZZ_CHECK(options.scene == "untouched");
    return;
  }
  const hm::Options::Size s = options.ResolvedSize();
  HM_FUZZ_CHECK(s.width >= 16 && s.width <= 16384 && s.height >= 16 && s.height <= 16384);
  HM_FUZZ_CHECK(options.frames >= -1);
  for (const auto& shot : options.screenshots) HM_FUZZ_CHECK(shot.frame >= 0 && !shot.path.empty());
}
