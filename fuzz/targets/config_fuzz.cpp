// The configuration loader: any text is a configuration or one message naming the file, and
// a refused one changes nothing.
#include "FuzzTarget.h"
#include "platform/services/Config.h"

HM_FUZZ_TARGET(config) {
  hm::Config config;
  config.adAppKey = "before";
  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (config.Parse(text, "fuzz.json", error)) {
    for (const std::string* address : {&config.privacyPolicyUrl, &config.promotedGameUrl, &config.promoBundleUrl})
      HM_FUZZ_CHECK(address->empty() || hm::Config::IsWebAddress(*address));
    return;
  }
  HM_FUZZ_CHECK(error.rfind("fuzz.json", 0) == 0);
  HM_FUZZ_CHECK(config.adAppKey == "before");
}
