#pragma once
#include <string>

namespace hm {

/// Keeps a second copy of the game off a preference store that one copy is
/// using: two games saving key by key into one file would each lose the
/// other's progress. The lock is an flock() on "<store>.lock" beside the
/// store, released by the system when the process ends, however it ends.
class StoreLock {
 public:
  StoreLock() = default;
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  /// Takes the lock for the store at storePath, creating its folder and lock
  /// file if needed. False only when another process holds it (error then
  /// says so in one line); a lock file that cannot be made (read-only folder,
  /// full disk) falls back to locking the store file itself, and with no file
  /// at all there is nothing another game could overwrite, so it succeeds.
  bool Acquire(const std::string& storePath, std::string& error);
  /// Lets go of the lock; Acquire() may be called again. Call it only after
  /// the store on storePath is closed.
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace hm
