/*
 * Opens files for a run's results without waiting on pipes and without overwriting the files the
 * game keeps. GuardFromOutputs fills one process-wide list, which GuardedFileAt checks by name and
 * OpenOutput checks again by the identity of the file it has opened. Set the list before opening
 * an output. WriteAndClose then takes over the stream OpenOutput returned and closes it whether or
 * not the write worked.
 */
#include "platform/services/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace hm {

namespace {

namespace fs = std::filesystem;

std::vector<std::string>& Guarded() {
  static std::vector<std::string> paths;
  return paths;
}

bool SameIdentity(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "is a pipe";
  if (S_ISSOCK(mode)) return "is a socket";
  if (S_ISDIR(mode)) return "is a folder";
  return "is not a file";
}

}  // namespace

std::string ResolvedPath(const std::string& given) {
  std::error_code ec;
  fs::path path = fs::absolute(given, ec);
  if (ec) path = given;
  // A link that leads nowhere yet still names the file a write through it would make.
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
    fs::path target = fs::read_symlink(path, ec);
    if (ec) break;
    // A relative target counts from the link's own folder: /a/link leading to ../b/x becomes
    // /a/../b/x, which is tidied to /b/x below.
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  fs::path resolved = fs::weakly_canonical(path, ec);
  return (ec ? path : resolved).lexically_normal().string();
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  const bool firstThere = stat(a.c_str(), &first) == 0, secondThere = stat(b.c_str(), &second) == 0;
  if (firstThere && secondThere) return SameIdentity(first, second);
  if (firstThere != secondThere) return false;
  return ResolvedPath(a) == ResolvedPath(b);
}

void GuardFromOutputs(std::vector<std::string> paths) { Guarded() = std::move(paths); }

std::string GuardedFileAt(const std::string& path) {
  for (const std::string& guarded : Guarded())
    if (SameFile(path, guarded)) return guarded;
  return {};
}

std::FILE* OpenOutput(const std::string& path, std::string& why) {
  // No O_TRUNC yet: what the name leads to is only known once it is open.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return nullptr;
  }
  // The reason is already a string before close() runs, so close() cannot change the errno it came
  // from. Every refusal after the open must come through here, or the descriptor leaks.
  auto refuse = [&](const std::string& reason) -> std::FILE* {
    why = reason;
    close(fd);
    return nullptr;
  };
  struct stat opened {};
  if (fstat(fd, &opened) != 0) return refuse(std::strerror(errno));
  if (!S_ISREG(opened.st_mode) && !S_ISCHR(opened.st_mode)) return refuse(KindOf(opened.st_mode));
  for (const std::string& guarded : Guarded()) {
    struct stat kept {};
    if (stat(guarded.c_str(), &kept) == 0 && SameIdentity(opened, kept))
      return refuse("is " + guarded + ", which the game keeps its progress in");
  }
  // The old content may go only after the kind and guard checks have passed; a character device
  // has no length to cut.
  if (S_ISREG(opened.st_mode) && ftruncate(fd, 0) != 0) return refuse(std::strerror(errno));
  // Once open, a slow device may make the writes wait; that is its nature, not a trap.
  const int flags = fcntl(fd, F_GETFL);
  // Left non-blocking, a write to a busy device could fail instead of waiting.
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return refuse(std::strerror(errno));
  std::FILE* file = fdopen(fd, "wb");
  if (!file) return refuse(std::strerror(errno));
  return file;
}

bool WriteAndClose(std::FILE* file, const std::string& bytes, std::string& why) {
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  // fclose() may change errno, so the write's own reason is kept first.
  const int writeErrno = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  why = std::strerror(written ? errno : writeErrno);
  return false;
}

}  // namespace hm
