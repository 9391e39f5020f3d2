// The promotion bundle as a download may deliver it: the input is the archive. Opening and
// loading every picture either works within the bundle's limits or reports why.
#include <vector>

#include "FuzzTarget.h"
#include "platform/web/AssetBundle.h"

HM_FUZZ_TARGET(bundle) {
  hm::BundleLimits limits;
  // Small enough that pictures over budget are found in a short run too.
  limits.maxPixelBytes = 4u << 20;
  limits.maxSide = 512;
  std::string error;
  auto bundle = hm::AssetBundle::Open(std::vector<unsigned char>(data, data + size), limits, error);
  if (!bundle) {
    HM_FUZZ_CHECK(!error.empty());
    return;
  }
  for (const std::string& name : bundle->GetAllAssetNames()) {
    hm::AssetBundle::Load load = bundle->LoadAsset(name);
    if (load.sprite) continue;
    HM_FUZZ_CHECK(!load.error.empty());
    if (load.refusesBundle) break;
  }
}
