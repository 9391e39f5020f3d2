#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/web/BundleLimits.h"

namespace hm {

class AssetBundle;

/// Downloads a promotion bundle with libcurl's multi interface. The transfer advances only
/// when IsDone() is asked (a routine's Await asks once per frame), never blocks, and ends at
/// once when the request is dropped: destroying it cancels the transfer.
class BundleRequest final : public AsyncOperation {
 public:
  /// Starts the download. A configured address must be http or https; allowFile admits the
  /// game's own file:// default too (in the browser that file is fetched from beside the
  /// page). A refused address gives a request that is done and failed.
  static std::shared_ptr<BundleRequest> Start(const std::string& address, bool allowFile,
                                              const BundleLimits& limits = {});
  ~BundleRequest() override;
  BundleRequest(const BundleRequest&) = delete;
  BundleRequest& operator=(const BundleRequest&) = delete;

  /// Advances the transfer without waiting; true once it succeeded or failed.
  bool IsDone() const override;
  bool Succeeded() const { return done_ && error_.empty(); }
  /// Why it failed, naming the address without its query; empty while running or on success.
  const std::string& Error() const { return error_; }
  /// The opened bundle after a success, else null.
  std::shared_ptr<AssetBundle> Bundle() const { return bundle_; }

 private:
  struct Transfer;
  BundleRequest(const std::string& address, const BundleLimits& limits);
  void Poll();
  void Finish(const std::string& error);

  std::string address_;
  BundleLimits limits_;
  std::unique_ptr<Transfer> transfer_;
  std::vector<unsigned char> body_;
  bool tooBig_ = false;
  bool done_ = false;
  std::string error_;
  std::shared_ptr<AssetBundle> bundle_;
};

}  // namespace hm
