// The store with the files SQLite keeps beside it, as a crash, a copy or another program may
// leave them. The input is a flags byte, then the store file and its log, each after a 4-byte
// little-endian length, and the rest is the log's index (-shm). Flag 1 makes the log a
// rollback journal rather than a -wal; flag 2 has another connection hold the file in a
// transaction while the store opens and saves. Opening never fails to give a usable store,
// and once nothing holds the file any more, a store that kept a file takes the save and
// reopens holding it.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "StoreCareer.h"

namespace {

namespace fs = std::filesystem;

struct Input {
  const std::uint8_t* data;
  std::size_t size;

  std::string Take(std::size_t n) {
    n = n < size ? n : size;
    std::string out(reinterpret_cast<const char*>(data), n);
    data += n;
    size -= n;
    return out;
  }
  std::string Chunk() {
    const std::string length = Take(4);
    std::size_t n = 0;
    for (std::size_t i = length.size(); i-- > 0;) n = n << 8 | static_cast<unsigned char>(length[i]);
    return Take(n);
  }
};

// An empty text is no file at all.
void Put(const fs::path& path, const std::string& bytes) {
  if (!bytes.empty()) std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

HM_FUZZ_TARGET(store_log) {
  Input in{data, size};
  const std::string flags = in.Take(1);
  const bool journal = !flags.empty() && (flags[0] & 1);
  const bool held = !flags.empty() && (flags[0] & 2);
  const std::string file = in.Chunk();
  const std::string log = in.Chunk();
  const std::string index = in.Take(in.size);

  const fs::path path = hm::fuzz::FreshFolder("store_log") / "prefs.sqlite";
  Put(path, file);
  Put(path.string() + (journal ? "-journal" : "-wal"), log);
  Put(path.string() + "-shm", index);

  sqlite3* other = nullptr;
  if (held) {
    sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
    if (sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_close(other);
      other = nullptr;
    }
  }
  bool saved = false;
  {
    hm::PrefStore store;
    store.Open(path.string());
    saved = hm::fuzz::SaveTheCareer(store);
    if (other) {
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
      // What waited for the file goes in at the next try.
      saved = store.Save();
    }
    saved = saved && !store.Path().empty();
  }
  hm::fuzz::CheckTheCareerKept(path.string(), saved);
}
