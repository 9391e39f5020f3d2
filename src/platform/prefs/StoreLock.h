#pragma once
#include <string>

namespace hm {

/// Keeps a second copy of the game off a preference store that one copy is
/// using: two games saving key by key into one file would each lose the
/// other's progress. The lock is an flock() on "<store>.lock" beside the file
/// the path leads to (through symbolic links), and one on the store file
/// itself, made empty when it is not there yet, which a hard link under
/// another name shares. The system releases both when the process ends,
/// however it ends.
class StoreLock {
 public:
  StoreLock() = default;
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  /// Takes the lock for the store at storePath, creating its folder and lock
  /// file if needed. False only when another holder has either lock (error
  /// then says so in one line); a lock file that cannot be made (read-only
  /// folder, full disk) leaves the store file's own lock, and with no file at
  /// all there is nothing another game could overwrite, so it succeeds.
  bool Acquire(const std::string& storePath, std::string& error);
  /// After the store was opened: when the file at the store's name is no
  /// longer the one locked (a damaged store moved aside for a fresh one),
  /// locks the new one. False (error set) when another holder has it.
  bool Follow(std::string& error);
  /// Lets go of the lock; Acquire() may be called again. Call it only after
  /// the store on storePath is closed.
  void Release();
  bool Held() const { return lockFd_ >= 0 || storeFd_ >= 0; }
  /// The lock file kept for the store at storePath.
  static std::string LockFileOf(const std::string& storePath);

 private:
  /// Locks the store file itself; true only when another holder has it.
  bool StoreFileHeldElsewhere();
  std::string Refusal() const;
  std::string resolved_;  ///< the store's file, through every link
  std::string shown_;     ///< the store as the player named it
  int lockFd_ = -1;   ///< "<store>.lock"
  int storeFd_ = -1;  ///< the store file; closing it drops SQLite's own locks on it too
};

}  // namespace hm
