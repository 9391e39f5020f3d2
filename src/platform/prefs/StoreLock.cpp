#include "platform/prefs/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace hm {

StoreLock::~StoreLock() { Release(); }

void StoreLock::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool StoreLock::Acquire(const std::string& storePath, std::string& error) {
  Release();
  if (storePath.empty()) return true;
  std::error_code ec;
  std::filesystem::path store = std::filesystem::absolute(storePath, ec);
  if (ec) store = storePath;
  std::filesystem::create_directories(store.parent_path(), ec);
  // Close-on-exec: a browser started from the menu must not keep the lock
  // after the game has gone.
  std::string lockPath = store.string() + ".lock";
  int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // flock() locks are independent of SQLite's own record locks, so the
    // store file itself can carry ours. Closing this descriptor would drop
    // SQLite's locks on the file too, so the lock must outlive the store's
    // connection (it does: here the store can only be read, and reading
    // closes the connection at once).
    lockPath = store.string();
    fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    fd_ = fd;
    return true;
  }
  int err = errno;
  close(fd);
  if (err == EWOULDBLOCK) {
    error = "another copy of the game is using " + store.string() + "; close it first";
    return false;
  }
  // A file system without locks cannot tell us; go on rather than refuse to play.
  return true;
}

}  // namespace hm
