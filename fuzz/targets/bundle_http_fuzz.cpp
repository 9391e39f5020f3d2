// The promotion bundle's download as a server, or whatever stands in its way, may answer it: the
// input is the whole HTTP response (status line, headers, body), which a local responder sends
// to every request, the redirects it asks for included. It stands in as the proxy of every
// address, so no request leaves the machine. The download ends within its limits, and either
// opens a bundle or fails with one line that names the address without its query.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "FuzzTarget.h"
#include "platform/web/AssetBundle.h"
#include "platform/web/BundleRequest.h"
#include "support/http_server.h"

namespace {

hm::test::HttpServer& TheResponder() {
  static hm::test::HttpServer responder;
  static const bool proxied = [] {
    // libcurl takes its proxy from these; every address, and every redirect, comes here.
    const std::string proxy = "http://127.0.0.1:" + std::to_string(responder.Port());
    setenv("http_proxy", proxy.c_str(), 1);
    setenv("https_proxy", proxy.c_str(), 1);
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    return true;
  }();
  (void)proxied;
  return responder;
}

constexpr const char* kAddress = "http://bundle.example/promo.zip";

}  // namespace

HM_FUZZ_TARGET(bundle_http) {
  hm::test::HttpServer& responder = TheResponder();
  responder.SetRaw(std::string(reinterpret_cast<const char*>(data), size));
  hm::BundleLimits limits;
  limits.connectTimeoutSeconds = 2;
  limits.totalTimeoutSeconds = 3;
  limits.lowSpeedSeconds = 1;
  limits.maxRedirects = 3;
  // Small enough that the refusal of a long body is reached with short inputs.
  limits.maxDownloadBytes = 2048;
  const auto start = std::chrono::steady_clock::now();
  auto request = hm::BundleRequest::Start(std::string(kAddress) + "?token=secret", false, limits);
  while (!request->IsDone()) {
    HM_FUZZ_CHECK(std::chrono::steady_clock::now() - start < std::chrono::seconds(limits.totalTimeoutSeconds + 2));
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (request->Succeeded()) {
    HM_FUZZ_CHECK(request->Bundle());
    return;
  }
  const std::string& error = request->Error();
  HM_FUZZ_CHECK(error.rfind(std::string(kAddress) + ": ", 0) == 0);
  HM_FUZZ_CHECK(error.find("secret") == std::string::npos);
  for (char c : error) HM_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
}
