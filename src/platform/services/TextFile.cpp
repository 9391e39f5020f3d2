#include "platform/services/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace hm {

bool ReadTextFile(const std::string& path, const char* what, size_t maxBytes, std::string& text,
                  std::string& error) {
  const std::string named = std::string(what) + " \"" + path + "\"";
  // A pipe with no writer would block a plain open until one comes; opened
  // without waiting, it is turned away below like any other non-file.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + named + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    error = named + " is not a regular file";
    return false;
  }
  std::FILE* file = fdopen(fd, "rb");
  if (!file) {
    error = "cannot open " + named + ": " + std::strerror(errno);
    close(fd);
    return false;
  }
  const std::string tooBig = named + " is larger than " +
                             (maxBytes >= (1u << 20) ? std::to_string(maxBytes >> 20) + " MB"
                                                     : std::to_string(maxBytes) + " bytes");
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    std::fclose(file);
    error = tooBig;
    return false;
  }
  std::string read;
  char buffer[4096];
  size_t got = 0;
  // The file may still grow while it is read.
  while (read.size() <= maxBytes && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) read.append(buffer, got);
  bool failed = std::ferror(file) != 0;
  int readErrno = errno;
  std::fclose(file);
  if (failed) {
    error = "cannot read " + named + ": " + std::strerror(readErrno);
    return false;
  }
  if (read.size() > maxBytes) {
    error = tooBig;
    return false;
  }
  text = std::move(read);
  return true;
}

}  // namespace hm
