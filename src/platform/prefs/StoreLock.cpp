#include "platform/prefs/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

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

bool SameFile(int fd, const std::string& path) {
  struct stat held {}, named {};
  return fd >= 0 && fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// Follows symbolic links to where the store is or will be: a link that leads
// nowhere yet still names the file a game would create through it.
fs::path Resolve(fs::path path) {
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
    fs::path target = fs::read_symlink(path, ec);
    if (ec) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  fs::path resolved = fs::weakly_canonical(path, ec);
  return ec ? path : resolved;
}

}  // namespace

StoreLock::~StoreLock() { Release(); }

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
  const std::string resolved = Resolve(store).string();
  // Close-on-exec: a browser started from the menu must not keep the lock
  // after the game has gone.
  Locked byName = LockFile(resolved + ".lock", O_RDWR | O_CREAT, lockFd_);
  if (byName == Locked::NotPossible) byName = LockFile(resolved + ".lock", O_RDONLY, lockFd_);
  // flock() locks are independent of SQLite's own record locks, so the
  // store file can carry one too; it is what a hard link shares. A lock
  // file that leads to the store itself already is that lock.
  const Locked byFile = byName == Locked::HeldElsewhere || SameFile(lockFd_, resolved)
                            ? Locked::NotPossible
                            : LockFile(resolved, O_RDONLY, storeFd_);
  if (byName == Locked::HeldElsewhere || byFile == Locked::HeldElsewhere) {
    Release();
    error = "another copy of the game is using " + store.string() + "; close it first";
    return false;
  }
  return true;
}

}  // namespace hm
