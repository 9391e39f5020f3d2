#pragma once
#include <string>

namespace hm {

/// What the game means to do with a path it is handed.
enum class FileUse {
  /// Keep a SQLite store there (the store file and the files SQLite keeps beside it).
  Store,
  /// Write a result there once (a picture, an account of the run).
  Output,
};

/// Looks at what path names, without opening it, so that it can be turned
/// away before anything would wait on it: opening a pipe blocks until another
/// program opens its other end, which may never happen. A missing path
/// passes (it is made when needed), and so does a regular file, through
/// symbolic links too. Pipes and sockets never pass; a store also refuses
/// folders and devices, which can hold none, while an output may be a device
/// such as /dev/null (a folder is left to the write to refuse). On false, why
/// says what the path is instead ("is a pipe").
bool UsableKind(const std::string& path, FileUse use, std::string& why);

}  // namespace hm
