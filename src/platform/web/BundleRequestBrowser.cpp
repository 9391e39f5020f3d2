// The promotion bundle's download in the browser build: the browser's own
// fetch instead of libcurl, with the same limits and the same failures. The
// page never blocks on it; the routine that waits asks IsDone() once a frame.
#include "platform/web/BundleRequest.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/services/Config.h"
#include "platform/web/AssetBundle.h"

namespace hm {

namespace {

bool IsFileAddress(const std::string& address) { return address.rfind("file://", 0) == 0; }

// The path of a file:// address, its %XX escapes decoded; empty when malformed.
std::string FilePath(const std::string& address) {
  std::string path;
  for (size_t i = 7; i < address.size(); ++i) {
    char c = address[i];
    if (c != '%') {
      path += c;
      continue;
    }
    if (i + 2 >= address.size()) return {};
    auto hex = [](char h) -> int {
      if (h >= '0' && h <= '9') return h - '0';
      if (h >= 'A' && h <= 'F') return h - 'A' + 10;
      if (h >= 'a' && h <= 'f') return h - 'a' + 10;
      return -1;
    };
    int hi = hex(address[i + 1]), lo = hex(address[i + 2]);
    if (hi < 0 || lo < 0) return {};
    path += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return path;
}

// Callbacks find their request through this table, never through a pointer:
// a request dropped mid-transfer closes its fetch, and a late callback then
// finds nothing and leaves the freed fetch alone.
std::unordered_map<uint64_t, BundleRequest*>& Live() {
  static std::unordered_map<uint64_t, BundleRequest*> live;
  return live;
}
uint64_t nextId = 1;

}  // namespace

struct BundleRequest::Transfer {
  uint64_t id = 0;
  emscripten_fetch_t* fetch = nullptr;
  double startedMs = 0;
  double windowStartMs = 0;  ///< start of the current low-speed window
  uint64_t windowStartBytes = 0;
  uint64_t bytes = 0;        ///< received so far
  bool headers = false;      ///< the server has answered
  bool finished = false;     ///< a callback ended the transfer
  bool succeeded = false;
  unsigned short status = 0;
  std::vector<unsigned char> body;
  ~Transfer() {
    Live().erase(id);
    // Closing a running fetch aborts it.
    if (fetch) emscripten_fetch_close(fetch);
  }
};

std::shared_ptr<BundleRequest> BundleRequest::Start(const std::string& address, bool allowFile,
                                                    const BundleLimits& limits) {
  std::shared_ptr<BundleRequest> request(new BundleRequest(address, limits));
  const bool file = IsFileAddress(address);
  if (!Config::IsWebAddress(address) && !(allowFile && file)) {
    request->Finish("refused: only http and https addresses are fetched");
    return request;
  }
  // The game's own files sit beside the page on its server, not in the data the page waits
  // for before the first frame: the built-in bundle arrives like any other, a frame at a time.
  std::string fetched = address;
  if (file) {
    const std::string path = FilePath(address);
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
      request->Finish("malformed file address");
      return request;
    }
    fetched = address.substr(address.rfind('/') + 1);  // still escaped as the address has it
  }

  auto t = std::make_unique<Transfer>();
  t->id = nextId++;
  t->startedMs = t->windowStartMs = emscripten_get_now();
  Live()[t->id] = request.get();

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(limits.totalTimeoutSeconds * 1000);
  attr.userData = reinterpret_cast<void*>(static_cast<uintptr_t>(t->id));
  // Which request a callback is for, or null when that request is gone.
  static constexpr auto Owner = [](emscripten_fetch_t* f) -> BundleRequest* {
    auto it = Live().find(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(f->userData)));
    return it == Live().end() || !it->second->transfer_ ? nullptr : it->second;
  };
  attr.onsuccess = [](emscripten_fetch_t* f) {
    if (BundleRequest* owner = Owner(f)) {
      Transfer* tr = owner->transfer_.get();
      tr->finished = tr->succeeded = true;
      tr->status = f->status;
      tr->body.assign(f->data, f->data + f->numBytes);
    }
  };
  attr.onerror = [](emscripten_fetch_t* f) {
    if (BundleRequest* owner = Owner(f)) {
      Transfer* tr = owner->transfer_.get();
      tr->finished = true;
      tr->status = f->status;
    }
  };
  attr.onprogress = [](emscripten_fetch_t* f) {
    if (BundleRequest* owner = Owner(f)) {
      Transfer* tr = owner->transfer_.get();
      tr->headers = true;
      tr->bytes = f->dataOffset + f->numBytes;
      tr->status = f->status;
      // A promised length over the limit is refused before it arrives.
      if (f->totalBytes > owner->limits_.maxDownloadBytes) owner->tooBig_ = true;
    }
  };
  t->fetch = emscripten_fetch(&attr, fetched.c_str());
  if (!t->fetch) {
    request->Finish("the browser could not start the download");
    return request;
  }
  request->transfer_ = std::move(t);
  return request;
}

// Here, not with the shared half: both need the complete transfer type.
BundleRequest::BundleRequest(const std::string& address, const BundleLimits& limits)
    : address_(address), limits_(limits) {}

BundleRequest::~BundleRequest() = default;

void BundleRequest::Poll() {
  if (done_ || !transfer_) return;
  Transfer& t = *transfer_;
  const double now = emscripten_get_now();
  std::string failure;
  if (t.bytes > limits_.maxDownloadBytes || tooBig_) {
    failure = "larger than " + std::to_string(limits_.maxDownloadBytes) + " bytes";
  } else if (t.finished) {
    if (t.succeeded) {
      if (t.body.size() > limits_.maxDownloadBytes) {
        failure = "larger than " + std::to_string(limits_.maxDownloadBytes) + " bytes";
      } else {
        std::string why;
        bundle_ = AssetBundle::Open(std::move(t.body), limits_, why);
        if (!bundle_) failure = why;
      }
    } else if (t.status != 0) {
      failure = "the server answered " + std::to_string(t.status);
    } else {
      failure = "the download failed (no answer, refused or timed out)";
    }
  } else if (now - t.startedMs > limits_.totalTimeoutSeconds * 1000.0) {
    failure = "no complete answer within " + std::to_string(limits_.totalTimeoutSeconds) + " s";
  } else if (!t.headers && t.fetch && t.fetch->readyState < 2 &&
             now - t.startedMs > limits_.connectTimeoutSeconds * 1000.0) {
    failure = "no answer within " + std::to_string(limits_.connectTimeoutSeconds) + " s";
  } else if (now - t.windowStartMs > limits_.lowSpeedSeconds * 1000.0) {
    const double rate = (t.bytes - t.windowStartBytes) / static_cast<double>(limits_.lowSpeedSeconds);
    if (t.headers && rate < limits_.lowSpeedBytesPerSecond) {
      failure = "slower than " + std::to_string(limits_.lowSpeedBytesPerSecond) + " bytes/s for " +
                std::to_string(limits_.lowSpeedSeconds) + " s";
    }
    t.windowStartMs = now;
    t.windowStartBytes = t.bytes;
  } else {
    return;  // still running
  }
  const bool ok = failure.empty() && bundle_;
  transfer_.reset();
  Finish(ok ? "" : failure);
}

}  // namespace hm
