#include "platform/prefs/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/services/OutputFile.h"

namespace hm {

namespace {

namespace fs = std::filesystem;

enum class Locked { Yes, HeldElsewhere, NotPossible };

// Non-blocking open: a pipe planted under the name must not hold up the
// start. Only a regular file is locked.
Locked LockFile(const std::string& path, int flags, int& fd) {
  fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return Locked::NotPossible;
  struct stat info {};
  bool held = false;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return Locked::Yes;
    held = errno == EWOULDBLOCK;
  }
  close(fd);
  fd = -1;
  // Otherwise a file system without locks cannot tell us; go on rather than refuse to play.
  return held ? Locked::HeldElsewhere : Locked::NotPossible;
}

bool SameAsHeld(int fd, const std::string& path) {
  struct stat held {}, named {};
  return fd >= 0 && fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

StoreLock::~StoreLock() { Release(); }

std::string StoreLock::LockFileOf(const std::string& storePath) { return ResolvedPath(storePath) + ".lock"; }

void StoreLock::Release() {
  if (lockFd_ >= 0) close(lockFd_);
  if (storeFd_ >= 0) close(storeFd_);
  lockFd_ = storeFd_ = -1;
}

bool StoreLock::Acquire(const std::string& storePath, std::string& error) {
  Release();
  if (storePath.empty()) return true;
  std::error_code ec;
  fs::path store = fs::absolute(storePath, ec);
  if (ec) store = storePath;
  fs::create_directories(store.parent_path(), ec);
  resolved_ = ResolvedPath(store.string());
  shown_ = store.string();
  // Close-on-exec: a browser started from the menu must not keep the lock
  // after the game has gone.
  Locked byName = LockFile(resolved_ + ".lock", O_RDWR | O_CREAT, lockFd_);
  if (byName == Locked::NotPossible) byName = LockFile(resolved_ + ".lock", O_RDONLY, lockFd_);
  if (byName == Locked::HeldElsewhere || StoreFileHeldElsewhere()) {
    Release();
    error = Refusal();
    return false;
  }
  return true;
}

bool StoreLock::StoreFileHeldElsewhere() {
  // flock() locks are independent of SQLite's own record locks, so the
  // store file can carry one too; it is what a hard link shares. A store
  // not there yet is made here, empty (SQLite takes that for a new store),
  // so that a name made for it later finds it held. A lock file that leads
  // to the store itself already is that lock.
  if (SameAsHeld(lockFd_, resolved_)) return false;
  Locked byFile = LockFile(resolved_, O_RDWR | O_CREAT, storeFd_);
  if (byFile == Locked::NotPossible) byFile = LockFile(resolved_, O_RDONLY, storeFd_);
  return byFile == Locked::HeldElsewhere;
}

std::string StoreLock::Refusal() const { return "another copy of the game is using " + shown_ + "; close it first"; }

bool StoreLock::Follow(std::string& error) {
  if (resolved_.empty() || (storeFd_ >= 0 && SameAsHeld(storeFd_, resolved_))) return true;
  // The store was moved aside (found damaged) and a fresh one made in its
  // place: the lock goes with the name, to the file now there.
  const int old = storeFd_;
  storeFd_ = -1;
  const bool heldElsewhere = StoreFileHeldElsewhere();
  if (old >= 0) close(old);
  if (!heldElsewhere) return true;
  error = Refusal();
  return false;
}

}  // namespace hm
