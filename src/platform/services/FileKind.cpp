#include "platform/services/FileKind.h"

#include <sys/stat.h>

namespace hm {

bool UsableKind(const std::string& path, FileUse use, std::string& why) {
  struct stat info {};
  // stat() never opens the file; whatever it cannot see, the open that
  // follows reports in its own words.
  if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
  if (S_ISFIFO(info.st_mode)) {
    why = "is a pipe";
  } else if (S_ISSOCK(info.st_mode)) {
    why = "is a socket";
  } else if (use == FileUse::Output) {
    return true;
  } else if (S_ISDIR(info.st_mode)) {
    why = "is a folder";
  } else {
    why = "is a device";
  }
  return false;
}

}  // namespace hm
