// The kinds of file the game may find where it expects its store, the files SQLite keeps beside
// it, its lock and a script: for each of those six names in turn the input gives a kind byte
// (mod 6: nothing, a regular file, a pipe, a folder, a symbolic link to another of the names,
// a link to nowhere), followed for a regular file by a 4-byte little-endian length and its
// bytes, and for a link by the number of the name it leads to. Nothing waits on a pipe (the
// fuzzer's time-out catches one that does), a lone game always gets its lock, the store is
// usable and reopens holding a save it took, only regular files are read as a script, and
// every pipe and folder is still there afterwards.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/StoreLock.h"
#include "platform/services/FileKind.h"
#include "platform/services/TextFile.h"

namespace {

namespace fs = std::filesystem;

enum Kind { kNothing, kFile, kPipe, kFolder, kLink, kDangling, kKinds };
constexpr const char* kNames[] = {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm", "prefs.sqlite-journal",
                                  "prefs.sqlite.lock", "script.txt"};
constexpr int kCount = 6;
constexpr std::size_t kMaxScript = 4096;

struct Input {
  const std::uint8_t* data;
  std::size_t size;

  int Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::string Chunk() {
    std::size_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<std::size_t>(Byte()) << (8 * i);
    n = n < size ? n : size;
    std::string out(reinterpret_cast<const char*>(data), n);
    data += n;
    size -= n;
    return out;
  }
};

bool IsKind(const fs::path& path, Kind kind) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return false;
  return kind == kPipe ? S_ISFIFO(info.st_mode) : S_ISDIR(info.st_mode);
}

}  // namespace

HM_FUZZ_TARGET(file_kinds) {
  Input in{data, size};
  const fs::path folder = hm::fuzz::FreshFolder("file_kinds");
  Kind kinds[kCount];
  bool linkedTo[kCount] = {};
  std::string scriptBytes;
  for (int i = 0; i < kCount; ++i) {
    const fs::path path = folder / kNames[i];
    kinds[i] = static_cast<Kind>(in.Byte() % kKinds);
    std::error_code ec;
    switch (kinds[i]) {
      case kFile: {
        const std::string bytes = in.Chunk();
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (i == kCount - 1) scriptBytes = bytes;
        break;
      }
      case kPipe: mkfifo(path.c_str(), 0600); break;
      case kFolder: fs::create_directory(path, ec); break;
      case kLink: {
        const int target = in.Byte() % kCount;
        linkedTo[target] = true;
        fs::create_symlink(kNames[target], path, ec);
        break;
      }
      case kDangling: fs::create_symlink("nowhere", path, ec); break;
      default: break;
    }
  }
  const std::string store = (folder / kNames[0]).string();
  const std::string script = (folder / kNames[kCount - 1]).string();

  {
    hm::StoreLock lock;
    std::string error;
    HM_FUZZ_CHECK(lock.Acquire(store, error));
    bool saved = false;
    {
      hm::PrefStore prefs;
      prefs.Open(store);
      prefs.SetInt("coins", 4242);
      HM_FUZZ_CHECK(prefs.GetInt("coins") == 4242);
      saved = prefs.Save() && !prefs.Path().empty();
    }
    if (saved) {
      hm::PrefStore reopened;
      reopened.Open(store);
      HM_FUZZ_CHECK(reopened.GetInt("coins") == 4242);
    }
  }

  std::string text = "untouched", error;
  const bool read = hm::ReadTextFile(script, "script", kMaxScript, text, error);
  const Kind scriptKind = kinds[kCount - 1];
  if (scriptKind == kPipe || scriptKind == kFolder) {
    HM_FUZZ_CHECK(!read && text == "untouched");
    HM_FUZZ_CHECK(error == "script \"" + script + "\" is not a regular file");
  }
  // A store that leads to the script through a link may have written it.
  if (scriptKind == kFile && !linkedTo[kCount - 1]) HM_FUZZ_CHECK(read == (scriptBytes.size() <= kMaxScript) && (!read || text == scriptBytes));
  std::string why;
  if (scriptKind == kPipe) HM_FUZZ_CHECK(!hm::UsableKind(script, hm::FileUse::Output, why) && why == "is a pipe");

  for (int i = 0; i < kCount; ++i)
    if (kinds[i] == kPipe || kinds[i] == kFolder) HM_FUZZ_CHECK(IsKind(folder / kNames[i], kinds[i]));
}
