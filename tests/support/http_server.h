#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace hm::test {

/// A small HTTP/1.0 server on 127.0.0.1 for download tests, benchmarks and fuzzing. Each path
/// answers with a fixed reply; "hang" accepts the connection and never answers; or every request
/// gets the same raw bytes. Runs on its own thread until destroyed.
class HttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    bool hang = false;           ///< accept, read the request, never answer
    bool sendLength = true;      ///< false: the body ends when the connection closes
  };

  HttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back for Url.
    addr.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, once the socket listens, port_ is set and every member the thread uses has
    // been built.
    thread_ = std::thread([this] { Serve(); });
  }
  ~HttpServer() {
    stop_ = true;
    thread_.join();
    for (int fd : held_) ::close(fd);
    ::close(listener_);
  }
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  void Set(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path] = std::move(reply);
  }
  /// From now on every request, whatever its path, is answered with exactly these bytes (status
  /// line, headers and body, well formed or not), then the connection closes.
  void SetRaw(std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    raw_ = std::move(bytes);
  }
  int Port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return hits_[path];
  }

  /// A port on which nothing listens: connecting to it is refused.
  static int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The 20 ms timeout brings the loop back to check stop_ even when no client connects.
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      Answer(fd);
    }
  }

  void Answer(int fd) {
    std::string request;
    char buf[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 1000) <= 0) break;
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    size_t start = request.find(' ') + 1;
    std::string path = request.substr(start, request.find_first_of(" ?", start) - start);
    Reply reply;
    std::optional<std::string> raw;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      raw = raw_;
      // Raw answers go to any path a fuzzed redirect names: counting them would grow without end.
      if (!raw) ++hits_[path];
      auto it = replies_.find(path);
      reply = it == replies_.end() ? Reply{404, "missing"} : it->second;
    }
    if (raw) {
      Send(fd, *raw);
      Close(fd);
      return;
    }
    if (reply.hang) {
      held_.push_back(fd);  // closed when the server goes
      return;
    }
    std::string head = "HTTP/1.0 " + std::to_string(reply.status) + (reply.status == 200 ? " OK" : " Error") +
                       "\r\nContent-Type: application/zip\r\n";
    if (reply.sendLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    Send(fd, head);
    Send(fd, reply.body);
    Close(fd);
  }

  /// The request was read up to its blank line, so closing never resets what was sent.
  static void Close(int fd) {
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
  }

  static void Send(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
      // SIGPIPE that would end the test process. One call may take only part of the data, hence
      // the loop.
      ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;  // the client gave up: fine for a refused download
      sent += static_cast<size_t>(n);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::map<std::string, int> hits_;
  std::optional<std::string> raw_;
  // Needs no lock: the server thread appends to it, and the destructor reads it after the join.
  std::vector<int> held_;
};

}  // namespace hm::test
