/*
 * Runs a bundle download through libcurl, a step at a time. Start checks the address, sets up a
 * transfer and queues it, but bytes move only when Poll drives the multi handle. The write
 * callback gathers them in body_, and once libcurl reports the end, Poll hands them to
 * AssetBundle::Open. Success, failure and refusal all end in Finish; a request that could not
 * start holds no transfer_, so Poll leaves it alone.
 */
#include "platform/web/BundleRequest.h"

#include <curl/curl.h>

#include <cstdio>

#include "platform/services/Config.h"
#include "platform/web/AssetBundle.h"

namespace hm {

namespace {

void GlobalInit() {
  static const bool once = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)once;
}

bool IsFileAddress(const std::string& address) { return address.rfind("file://", 0) == 0; }

}  // namespace

struct BundleRequest::Transfer {
  CURLM* multi = nullptr;  ///< one per request, so no request reads another's news
  CURL* easy = nullptr;
  bool added = false;
  char errorText[CURL_ERROR_SIZE] = {};
  // The easy handle must leave the multi handle before either is cleaned up. The null checks let
  // Start drop a half-built transfer on its early returns.
  ~Transfer() {
    // Removing a live transfer closes its connection without waiting for the peer.
    if (added) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
  }
};

std::shared_ptr<BundleRequest> BundleRequest::Start(const std::string& address, bool allowFile,
                                                    const BundleLimits& limits) {
  std::shared_ptr<BundleRequest> request(new BundleRequest(address, limits));
  bool file = IsFileAddress(address);
  if (!Config::IsWebAddress(address) && !(allowFile && file)) {
    request->Finish("refused: only http and https addresses are fetched");
    return request;
  }
  GlobalInit();
  auto t = std::make_unique<Transfer>();
  t->multi = curl_multi_init();
  t->easy = curl_easy_init();
  if (!t->multi || !t->easy) {
    request->Finish("libcurl could not start a transfer");
    return request;
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, address.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, file ? "file" : "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);  // file hosts answer with a redirect
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
  // Makes a status of 400 or above an error, so that a server's error page is not handed to
  // AssetBundle::Open as an archive.
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
  curl_easy_setopt(e, CURLOPT_TIMEOUT, limits.totalTimeoutSeconds);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxDownloadBytes));
  // libcurl writes here until the easy handle is cleaned up, so the buffer lives in Transfer;
  // moving the unique_ptr does not change its address.
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Hackmire");
  curl_easy_setopt(e, CURLOPT_WRITEDATA, request.get());
  // The plus turns the lambda into a plain function pointer, which the variadic curl_easy_setopt
  // needs.
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
    auto* self = static_cast<BundleRequest*>(user);
    size_t n = size * count;
    // A server that sends no length, or lies about it, is stopped here.
    if (self->body_.size() + n > self->limits_.maxDownloadBytes) {
      // Taking fewer bytes than offered makes libcurl abort with a general write error; the flag
      // lets Poll name the real cause. With a limit of 16777216 and 16777000 bytes held, a chunk
      // of 216 still fits and one of 217 ends the transfer.
      self->tooBig_ = true;
      return 0;
    }
    self->body_.insert(self->body_.end(), data, data + n);
    return n;
  });
  t->added = curl_multi_add_handle(t->multi, e) == CURLM_OK;
  if (!t->added) {
    request->Finish("libcurl could not queue the transfer");
    return request;
  }
  request->transfer_ = std::move(t);
  return request;
}

BundleRequest::BundleRequest(const std::string& address, const BundleLimits& limits)
    : address_(address), limits_(limits) {}

BundleRequest::~BundleRequest() = default;

void BundleRequest::Poll() {
  if (done_ || !transfer_) return;
  int running = 0;
  curl_multi_perform(transfer_->multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(transfer_->multi, &left)) {
    if (msg->msg != CURLMSG_DONE || msg->easy_handle != transfer_->easy) continue;
    CURLcode code = msg->data.result;
    if (code == CURLE_OK) {
      std::string why;
      bundle_ = AssetBundle::Open(std::move(body_), limits_, why);
      Finish(bundle_ ? "" : why);
    } else if (tooBig_ || code == CURLE_FILESIZE_EXCEEDED) {
      Finish("larger than " + std::to_string(limits_.maxDownloadBytes) + " bytes");
    } else {
      std::string detail = transfer_->errorText[0] ? transfer_->errorText : curl_easy_strerror(code);
      // Error texts may quote the address; keep its query out of the log.
      if (detail.find('?') != std::string::npos) detail = Config::LoggableAddress(detail);
      Finish(detail);
    }
    // Frees the message and both handles, so the loop must not go round again; the code and error
    // text were copied before this.
    transfer_.reset();
    body_.clear();
    body_.shrink_to_fit();
    return;
  }
}

}  // namespace hm
