// The promotion bundle's download as a server, or whatever stands in its way, may answer it: the
// input is the whole HTTP response (status line, headers, body), which a local responder sends
// to every request, the redirects it asks for included. It stands in as the proxy of every
// address, so no request leaves the machine. The download ends within its limits, and either
// opens a bundle or fails with one line that names the address without its query.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "FuzzTarget.h"
#include "platform/web/AssetBundle.h"
#include "platform/web/BundleRequest.h"

namespace {

/// Answers every connection on a loopback port with the same bytes, then closes it.
class Responder {
 public:
  Responder() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 16);
    socklen_t length = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~Responder() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }

  int Port() const { return port_; }
  void Answer(std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = std::move(bytes);
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      // The request is read up to its blank line, so that closing never resets what was sent.
      std::string request;
      char buffer[2048];
      while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd in{fd, POLLIN, 0};
        if (::poll(&in, 1, 200) <= 0) break;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      std::string answer;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        answer = answer_;
      }
      for (size_t sent = 0; sent < answer.size();) {
        const ssize_t n = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      ::shutdown(fd, SHUT_RDWR);
      ::close(fd);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::string answer_;
};

Responder& TheResponder() {
  static Responder responder;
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
  Responder& responder = TheResponder();
  responder.Answer(std::string(reinterpret_cast<const char*>(data), size));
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
