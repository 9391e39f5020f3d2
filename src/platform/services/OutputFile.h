#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace hm {

/// Where path leads through symbolic links, as an absolute path, even when
/// the file (or the last links' target) is not there yet: the name a file
/// made through path would get.
std::string ResolvedPath(const std::string& path);

/// Whether a and b name one file: the same device and inode when both exist,
/// else the same resolved name (a file one of them would create).
bool SameFile(const std::string& a, const std::string& b);

/// The files a run must never write a result over (its store and the files
/// kept beside it), looked at again at every OpenOutput(): a store's log
/// appears only once it is written. Replaces the earlier list; empty clears it.
void GuardFromOutputs(std::vector<std::string> paths);

/// The first guarded file that path names, or empty.
std::string GuardedFileAt(const std::string& path);

/// Opens path to write a result into, replacing what it held, without ever
/// waiting: a pipe or socket planted under the name at any moment, even
/// after every earlier look, is refused on the opened file itself, as is a
/// guarded file (under any of its names). A regular file or a device (such as
/// /dev/null) passes. Null with why set ("is a pipe", the system's reason)
/// otherwise; nothing is truncated then.
std::FILE* OpenOutput(const std::string& path, std::string& why);

/// Writes bytes to the already opened output and closes it; false with why
/// set when any write, the flush or the close failed.
bool WriteAndClose(std::FILE* file, const std::string& bytes, std::string& why);

}  // namespace hm
