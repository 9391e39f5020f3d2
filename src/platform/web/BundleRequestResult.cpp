// The half of a bundle download that does not depend on how the bytes travel: both the
// libcurl transfer and the browser's fetch end here.
#include "platform/web/BundleRequest.h"

#include "platform/services/Config.h"

namespace hm {

bool BundleRequest::IsDone() const {
  const_cast<BundleRequest*>(this)->Poll();
  return done_;
}

void BundleRequest::Finish(const std::string& error) {
  done_ = true;
  error_ = error.empty() ? "" : Config::LoggableAddress(address_) + ": " + error;
}

}  // namespace hm
