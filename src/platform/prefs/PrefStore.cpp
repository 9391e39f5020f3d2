#include "platform/prefs/PrefStore.h"

#include "platform/core/Log.h"

#include "platform/services/BrowserStorage.h"
#include "platform/services/FileKind.h"
#include "platform/services/OutputFile.h"
#include "platform/services/TextFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace hm {

namespace {

namespace fs = std::filesystem;

// How many Retry() calls (frames) pass between two tries at a store another
// program holds: a few a second, so the wait ends soon after the lock does.
constexpr int kRetryEvery = 15;
constexpr int kKindInt = 0;
constexpr int kKindText = 1;
// SQLite keeps these beside the database; a damaged file's leftovers must
// never be replayed into the fresh file that replaces it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
// The one table the store keeps, exactly as SQLite records it. A file whose
// table differs (another CHECK, other columns) would refuse every save, so it
// is treated like a damaged file.
constexpr const char* kTableSql =
    "CREATE TABLE prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL CHECK(kind IN (0, 1)), "
    "ivalue INTEGER, tvalue TEXT)";
constexpr const char* kTableIndex = "sqlite_autoindex_prefs_1";

// SQLite's own reports (the integrity check's) can span lines; Warn keeps them on one.
void Log(const std::string& line) { Warn("prefs: %s", line.c_str()); }

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY; }

bool HasBytes(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0 && !ec;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

// Never replaces an existing file, even one that appeared since we looked.
bool MoveNoReplace(const std::string& from, const std::string& to, int& err) {
#if defined(__EMSCRIPTEN__)
  // The browser has no renameat2 and no hard links; it also has one process
  // and one thread, so nothing can create `to` between this look and the rename.
  if (access(to.c_str(), F_OK) == 0) {
    err = EEXIST;
    return false;
  }
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  err = errno;
  return false;
#else
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  err = errno;
  if (err != EINVAL && err != ENOSYS) return false;
  // The file system cannot refuse to replace, so a hard link has to.
  if (link(from.c_str(), to.c_str()) != 0) {
    err = errno;
    return false;
  }
  if (unlink(from.c_str()) != 0) {
    err = errno;
    return false;
  }
  return true;
#endif
}

// Returns the new name of path, or empty with err set.
std::string MoveAside(const std::string& path, std::string& err) {
  std::string base = path + ".damaged-" + UtcStamp();
  for (int n = 0; n < 1000; ++n) {
    std::string name = n == 0 ? base : base + "-" + std::to_string(n);
    bool taken = Exists(name);
    for (const char* c : kCompanions) taken = taken || Exists(name + c);
    if (taken) continue;
    int code = 0;
    if (!MoveNoReplace(path, name, code)) {
      if (code == EEXIST) continue;
      err = std::strerror(code);
      return {};
    }
    for (const char* c : kCompanions) {
      if (Exists(path + c) && !MoveNoReplace(path + c, name + c, code)) {
        err = "moved the file but not its " + std::string(c) + " file: " + std::strerror(code);
      }
    }
    return name;
  }
  err = "no free name beside it";
  return {};
}

// A path as the body of a "file:" URI: everything but plain characters escaped.
std::string UriPath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Copies the file and the logs SQLite keeps beside it into a new folder of
// their own, where SQLite may finish what the logs hold. Returns the copy's
// path, or empty with err set; folder is to be removed either way.
std::string CopyWithLogs(const std::string& path, std::string& folder, std::string& err) {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "hackmire-store-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) {
    err = "making a folder for a copy: " + (ec ? ec.message() : std::string(std::strerror(errno)));
    return {};
  }
  folder = pattern;
  const std::string copy = folder + "/prefs.sqlite";
  for (std::string suffix : {"", "-wal", "-journal"}) {
    if (!suffix.empty() && !Exists(path + suffix)) continue;
    fs::copy_file(path + suffix, copy + suffix, ec);
    if (ec) {
      err = "copying " + path + suffix + ": " + ec.message();
      return {};
    }
  }
  return copy;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return text ? std::string(text, sqlite3_column_bytes(stmt, col)) : std::string();
}


// The side file of changes a held store could not take: a header, then one
// record a change, each length-prefixed so that any bytes survive exactly,
// then "end", without which the file is not whole.
constexpr std::string_view kUnsavedHeader = "hackmire unsaved changes 1\n";
constexpr size_t kMaxUnsavedBytes = size_t{64} << 20;
// How long the end of a run waits for a held store between two tries.
constexpr auto kSettleStep = std::chrono::milliseconds(50);

std::string UnsavedText(bool clear, const std::map<std::string, std::optional<PrefStore::Value>>& changes) {
  std::string out(kUnsavedHeader);
  if (clear) out += "clear\n";
  for (const auto& [key, change] : changes) {
    if (!change) {
      out += "delete " + std::to_string(key.size()) + "\n" + key + "\n";
    } else if (const int* number = std::get_if<int>(&*change)) {
      out += "int " + std::to_string(key.size()) + " " + std::to_string(*number) + "\n" + key + "\n";
    } else {
      const std::string& text = std::get<std::string>(*change);
      out += "text " + std::to_string(key.size()) + " " + std::to_string(text.size()) + "\n" + key + text + "\n";
    }
  }
  return out + "end\n";
}

bool ReadNumber(std::string_view& rest, long long& value) {
  const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (result.ec != std::errc() || result.ptr == rest.data()) return false;
  rest.remove_prefix(static_cast<size_t>(result.ptr - rest.data()));
  return true;
}

// False, with what set, for anything but a whole side file.
bool ParseUnsaved(std::string_view text, bool& clear, std::map<std::string, std::optional<PrefStore::Value>>& changes,
                  std::string& what) {
  if (!text.starts_with(kUnsavedHeader)) {
    what = "not a file of unsaved changes";
    return false;
  }
  text.remove_prefix(kUnsavedHeader.size());
  while (true) {
    const size_t eol = text.find('\n');
    if (eol == std::string_view::npos) break;
    std::string_view head = text.substr(0, eol);
    std::string_view rest = text.substr(eol + 1);
    if (head == "end") {
      if (!rest.empty()) break;
      return true;
    }
    if (head == "clear") {
      clear = true;
      text = rest;
      continue;
    }
    const size_t space = head.find(' ');
    const std::string_view kind = head.substr(0, space);
    std::string_view numbers = space == std::string_view::npos ? std::string_view() : head.substr(space + 1);
    long long keySize = -1, second = 0;
    if (!ReadNumber(numbers, keySize) || keySize < 0) break;
    const bool hasSecond = kind == "int" || kind == "text";
    if (hasSecond && (!numbers.starts_with(' ') || (numbers.remove_prefix(1), !ReadNumber(numbers, second)))) break;
    if (!numbers.empty() || (kind != "delete" && !hasSecond)) break;
    const long long bodySize = keySize + (kind == "text" ? second : 0);
    if (kind == "text" && second < 0) break;
    if (static_cast<unsigned long long>(bodySize) + 1 > rest.size() || rest[static_cast<size_t>(bodySize)] != '\n') break;
    const std::string key(rest.substr(0, static_cast<size_t>(keySize)));
    if (kind == "delete") {
      changes[key] = std::nullopt;
    } else if (kind == "int") {
      if (second < INT_MIN || second > INT_MAX) break;
      changes[key] = PrefStore::Value(static_cast<int>(second));
    } else {
      changes[key] = PrefStore::Value(std::string(rest.substr(static_cast<size_t>(keySize), static_cast<size_t>(second))));
    }
    text = rest.substr(static_cast<size_t>(bodySize) + 1);
  }
  what = "cut short or damaged";
  return false;
}

// Writes a whole new file in path's place: a kill at any moment leaves the
// old one or the new one, never part of either.
bool WriteAtomically(const std::string& path, const std::string& bytes, std::string& why) {
  // One game holds the store at a time, so the temporary name is its alone.
  const std::string temp = path + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = temp + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  const int err = errno;
  ok = close(fd) == 0 && ok;
  if (ok && std::rename(temp.c_str(), path.c_str()) == 0) {
    // The new name itself is durable only once the folder is.
    const int folder = open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      fsync(folder);
      close(folder);
    }
    return true;
  }
  why = temp + ": " + std::strerror(ok ? errno : err);
  unlink(temp.c_str());
  return false;
}

}  // namespace

void PrefStore::DbCloser::operator()(sqlite3* db) const {
  int rc = sqlite3_close(db);
  if (rc != SQLITE_OK) Log(std::string("could not close the file: ") + sqlite3_errstr(rc));
}

void PrefStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

PrefStore::PrefStore() = default;
PrefStore::~PrefStore() { Close(); }

void PrefStore::Close() {
  upsert_.reset();
  erase_.reset();
  db_.reset();
  path_.clear();
}

std::string PrefStore::DbError() const {
  return db_ ? sqlite3_errmsg(db_.get()) : "no file";
}

bool PrefStore::Open(const std::string& path) {
  const bool opened = OpenFile(path);
  // Before anything reads the store: what an earlier run could not save is the newest progress.
  if (db_ || waiting_) ApplyUnsaved();
  return opened;
}

bool PrefStore::OpenFile(const std::string& path) {
  OpenInMemory();
  if (path.empty()) return FallBack("no file name given; keeping progress in memory only", false);
  // An absolute name can never be read as a "file:" URI or ":memory:".
  std::error_code ec;
  fs::path abs = fs::absolute(path, ec);
  std::string full = ec ? "./" + path : abs.string();
  for (const std::string& file : {full, full + kCompanions[0], full + kCompanions[1], full + kCompanions[2]}) {
    std::string kind;
    if (!UsableKind(file, FileUse::Store, kind)) {
      return FallBack("cannot use " + full + " (" + file + " " + kind + "); keeping progress in memory only", false);
    }
  }
  fs::create_directories(fs::path(full).parent_path(), ec);

  std::string why;
  switch (Load(full, why)) {
    case LoadResult::Ok:
      return true;
    case LoadResult::Busy:
      // Nothing is lost by waiting: the values are in, and Retry() writes
      // what the player does meanwhile once the other program lets go.
      Close();
      path_ = full;
      waiting_ = busy_ = true;
      Log(full + " is held by another program (" + why +
          "); loaded it, and new progress is saved once it is free");
      return false;
    case LoadResult::BusyUnread:
      return FallBack("cannot read " + full + ", which another program holds (" + why +
                          "); keeping progress in memory only",
                      false);
    case LoadResult::ReadOnly:
      // The player still sees their progress; only new changes are at risk.
      return FallBack("cannot write " + full + " (" + why +
                          "); loaded it, but new progress is kept in memory only",
                      true);
    case LoadResult::Unusable:
      if (ec) why += "; creating its folder: " + ec.message();
      return FallBack("cannot use " + full + " (" + why + "); keeping progress in memory only",
                      false);
    case LoadResult::Damaged:
      break;
  }
  return ReplaceDamaged(full, why);
}

bool PrefStore::ReplaceDamaged(const std::string& path, const std::string& why) {
  OpenInMemory();
  std::string moveErr;
  std::string aside = MoveAside(path, moveErr);
  std::string damaged = path + " is damaged (" + why + ")";
  if (aside.empty()) {
    return FallBack(damaged + " and could not be moved aside (" + moveErr +
                        "); keeping progress in memory only",
                    false);
  }
  std::string moved = damaged + "; moved it to " + aside + (moveErr.empty() ? "" : " (" + moveErr + ")");
  std::string freshWhy;
  if (Load(path, freshWhy) != LoadResult::Ok) {
    return FallBack(moved + " but cannot start a fresh file (" + freshWhy +
                        "); keeping progress in memory only",
                    false);
  }
  Log(moved + " and started a fresh file");
  return false;
}

bool PrefStore::FallBack(const std::string& line, bool keepValues) {
  Log(line);
  if (keepValues) {
    Close();
  } else {
    OpenInMemory();
  }
  fellBack_ = true;
  return false;
}

void PrefStore::OpenInMemory() {
  Close();
  unsavedChanges_ = -1;
  saveCount_ = 0;
  values_.clear();
  pending_.clear();
  pendingClear_ = false;
  fellBack_ = false;
  waiting_ = busy_ = false;
  retryCalls_ = 0;
}

PrefStore::LoadResult PrefStore::Load(const std::string& path, std::string& why) {
  LoadResult result = LoadWith(path, Access::ReadWrite, why);
  if (result == LoadResult::BusyUnread) {
    // Held against readers too (a rollback journal's write lock): the file
    // as it stands, with its journal undone in a copy, is the last whole save.
    std::string readWhy;
    if (ReadSnapshot(path, readWhy)) return LoadResult::Busy;
    if (readWhy != why) why += "; " + readWhy;
    OpenInMemory();
    return result;
  }
  if (result != LoadResult::Unusable || !Exists(path)) return result;
  // A WAL file in a folder we cannot write, or on a full disk, cannot even be
  // read the usual way: its shared-memory index cannot be made. Reading it
  // read-only (or, failing that, as it stands) still gives the player their
  // career.
  std::string readWhy;
  if (LoadWith(path, Access::ReadOnly, readWhy) == LoadResult::ReadOnly) return LoadResult::ReadOnly;
  if (ReadSnapshot(path, readWhy)) return LoadResult::ReadOnly;
  // What a read-only look says about damage is not trusted: it may have
  // skipped the log that completes the file.
  if (readWhy != why) why += "; " + readWhy;
  OpenInMemory();
  return LoadResult::Unusable;
}

bool PrefStore::ReadSnapshot(const std::string& path, std::string& why) {
  // Read as an unchanging file, SQLite never looks at the log beside it, and
  // a career saved since the last checkpoint lives only there: then only a
  // copy that SQLite may complete gives the career, or nothing does.
  if (!HasBytes(path + "-wal") && !HasBytes(path + "-journal")) {
    return LoadWith(path, Access::Immutable, why) == LoadResult::ReadOnly;
  }
  std::string folder;
  const std::string copy = CopyWithLogs(path, folder, why);
  const bool read = !copy.empty() && LoadWith(copy, Access::Copy, why) == LoadResult::ReadOnly;
  Close();
  std::error_code ec;
  if (!folder.empty()) fs::remove_all(folder, ec);
  if (!read) why = "reading it with its log: " + why;
  return read;
}

PrefStore::LoadResult PrefStore::LoadWith(const std::string& path, Access access, std::string& why) {
  sqlite3* raw = nullptr;
  int rc = SQLITE_OK;
  if (access == Access::ReadWrite) {
    rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  } else if (access == Access::ReadOnly) {
    rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  } else if (access == Access::Copy) {
    rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  } else {
    std::string uri = "file:" + UriPath(path) + "?immutable=1";
    rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  }
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return LoadResult::Unusable;
  }
  // No busy handler: waiting for another program's lock would stall the
  // frame that saves. A busy file is tried again on later frames instead.
  sqlite3_extended_result_codes(db_.get(), 1);
  auto fail = [&](int code, const std::string& what) {
    why = what + ": " + DbError();
    if (IsBusy(code)) return LoadResult::BusyUnread;
    return IsDamage(code) ? LoadResult::Damaged : LoadResult::Unusable;
  };

  std::string verdict;
  rc = FirstText("PRAGMA integrity_check(1)", verdict);
  if (rc != SQLITE_OK) return fail(rc, "integrity check");
  if (verdict != "ok") {
    why = "integrity check: " + verdict;
    return LoadResult::Damaged;
  }

  // Read before changing anything, so that a file found damaged is kept
  // aside exactly as it was.
  bool hasTable = false;
  rc = CheckTable(hasTable, why);
  if (IsBusy(rc)) return LoadResult::BusyUnread;
  if (rc != SQLITE_OK) return IsDamage(rc) || (rc & 0xff) == SQLITE_ERROR ? LoadResult::Damaged : LoadResult::Unusable;
  std::map<std::string, Value> loaded;
  if (hasTable) {
    rc = ReadAll(loaded);
    if (rc != SQLITE_OK) return fail(rc, "reading");
  }
  values_ = std::move(loaded);
  if (access != Access::ReadWrite || sqlite3_db_readonly(db_.get(), "main") == 1) {
    why = "the file is read-only";
    return LoadResult::ReadOnly;
  }

  // From here on the values are in; a failure to get the file ready for
  // writing (a full disk, say) keeps them for the player.
  auto cannotWrite = [&](int code, const std::string& what) {
    why = what + ": " + DbError();
    if (IsBusy(code)) return LoadResult::Busy;
    return IsDamage(code) ? LoadResult::Damaged : LoadResult::ReadOnly;
  };
  // WAL with synchronous=FULL syncs the log on every commit, so a commit is
  // durable once it returns and a torn write is simply ignored on recovery.
  std::string mode;
  rc = FirstText("PRAGMA journal_mode=WAL", mode);
  if (rc != SQLITE_OK) return cannotWrite(rc, "journal mode");
  // Without WAL the commit is the journal's unlink, which only EXTRA syncs.
  const char* sync = mode == "wal" ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=EXTRA";
  rc = sqlite3_exec(db_.get(), sync, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return cannotWrite(rc, "synchronous");
  if (!hasTable) {
    rc = sqlite3_exec(db_.get(), kTableSql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return cannotWrite(rc, "creating the table");
  }
  if (!Prepare()) return cannotWrite(sqlite3_errcode(db_.get()), "preparing");
  path_ = path;
  return LoadResult::Ok;
}

int PrefStore::CheckTable(bool& hasTable, std::string& why) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_.get(),
                              "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = 'prefs' COLLATE NOCASE",
                              -1, &raw, nullptr);
  Stmt stmt(raw);
  if (rc != SQLITE_OK) {
    why = "reading the schema: " + DbError();
    return rc;
  }
  hasTable = false;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    std::string type = ColumnText(raw, 0);
    std::string name = ColumnText(raw, 1);
    bool ours = (type == "table" && name == "prefs" && ColumnText(raw, 2) == kTableSql) ||
                (type == "index" && name == kTableIndex && sqlite3_column_type(raw, 2) == SQLITE_NULL);
    if (!ours) {
      // A trigger, index or table shape of someone else's can refuse saves.
      why = "the prefs table is not ours (" + type + " " + name + ")";
      return SQLITE_ERROR;
    }
    if (type == "table") hasTable = true;
  }
  if (rc != SQLITE_DONE) {
    why = "reading the schema: " + DbError();
    return rc;
  }
  return SQLITE_OK;
}

int PrefStore::FirstText(const char* sql, std::string& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
  Stmt stmt(raw);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(raw);
  if (rc == SQLITE_ROW) {
    out = ColumnText(raw, 0);
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int PrefStore::ReadAll(std::map<std::string, Value>& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_.get(), "SELECT key, kind, ivalue, tvalue FROM prefs", -1, &raw,
                              nullptr);
  Stmt stmt(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    std::string key = ColumnText(raw, 0);
    int kind = sqlite3_column_int(raw, 1);
    if (kind == kKindText) {
      out[key] = ColumnText(raw, 3);
      continue;
    }
    // A value that no longer fits an int was not written by us; skip it
    // rather than hand back a silently wrapped number.
    sqlite3_int64 v = sqlite3_column_int64(raw, 2);
    if (kind == kKindInt && v >= INT_MIN && v <= INT_MAX) out[key] = static_cast<int>(v);
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool PrefStore::Prepare() {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_.get(),
                         "INSERT OR REPLACE INTO prefs(key, kind, ivalue, tvalue) VALUES(?1, ?2, ?3, ?4)",
                         -1, &raw, nullptr) != SQLITE_OK) {
    return false;
  }
  upsert_.reset(raw);
  if (sqlite3_prepare_v2(db_.get(), "DELETE FROM prefs WHERE key = ?1", -1, &raw, nullptr) !=
      SQLITE_OK) {
    return false;
  }
  erase_.reset(raw);
  return true;
}

std::string PrefStore::DefaultPath() {
#if defined(__EMSCRIPTEN__)
  return std::string(kBrowserSaveFolder) + "/prefs.sqlite";
#endif
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid for XDG and would follow the working folder.
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "hackmire" / "prefs.sqlite").string();
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') {
    return (fs::path(home) / ".local" / "share" / "hackmire" / "prefs.sqlite").string();
  }
  return "prefs.sqlite";
}

int PrefStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

void PrefStore::SetInt(const std::string& key, int value) { Set(key, value); }

void PrefStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void PrefStore::Set(const std::string& key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  ++changes_;
  pending_[key] = value;
  values_[key] = std::move(value);
}

bool PrefStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) == 0) return;
  ++changes_;
  pending_[key] = std::nullopt;
}

void PrefStore::DeleteAll() {
  ++changes_;
  values_.clear();
  pending_.clear();
  if (!db_) {
    pendingClear_ = waiting_;
    return;
  }
  pendingClear_ = true;
  const int rc = sqlite3_exec(db_.get(), "DELETE FROM prefs", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    pendingClear_ = false;
    return;
  }
  if (IsBusy(rc)) busy_ = true;
  Log("could not clear " + path_ + " (" + DbError() + "); will retry on the next save");
}

void PrefStore::BeginBatch() { ++batchDepth_; }

bool PrefStore::EndBatch() {
  if (batchDepth_ == 0) return true;
  if (--batchDepth_ > 0 || !batchSave_) return true;
  batchSave_ = false;
  return Save();
}

bool PrefStore::Save() {
  if (batchDepth_ > 0) {
    batchSave_ = true;
    return true;
  }
  ++saveCount_;
  if (!db_ && !waiting_) {
    pending_.clear();
    pendingClear_ = false;
    return !fellBack_;
  }
  if (pending_.empty() && !pendingClear_) return true;
  return Write();
}

void PrefStore::Retry() {
  if (!busy_ || batchDepth_ > 0 || ++retryCalls_ < kRetryEvery) return;
  retryCalls_ = 0;
  Write();
}

bool PrefStore::Write() {
  if (waiting_ && !Reconnect()) {
    if (waiting_) KeepUnsaved();
    return false;
  }
  const int rc = WritePending();
  if (rc == SQLITE_OK) {
    if (busy_ && (!pending_.empty() || pendingClear_)) Log("saved the progress kept while " + path_ + " was held");
    busy_ = false;
    pending_.clear();
    pendingClear_ = false;
    DropUnsaved();
    PersistBrowserStorage();
    return true;
  }
  const std::string error = DbError();
  if (!sqlite3_get_autocommit(db_.get())) {
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  const std::string changes = std::to_string(pending_.size()) + " changes";
  if (IsBusy(rc)) {
    // Said once per wait, not once per try.
    if (!busy_) Log(path_ + " is held by another program (" + error + "); " + changes + " wait and are saved once it is free");
    busy_ = true;
    KeepUnsaved();
    return false;
  }
  busy_ = false;
  Log("could not save " + changes + " to " + path_ + " (" + error + "); will retry on the next save");
  return false;
}

bool PrefStore::Settle(double seconds) {
  if (!busy_) return pending_.empty() && !pendingClear_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (busy_ && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kSettleStep);
    Write();
  }
  if (!busy_) return true;
  const std::string changes = std::to_string(pending_.size()) + " changes";
  if (unsavedChanges_ == changes_) {
    Log(path_ + " is still held by another program; " + changes + " are kept in " + UnsavedPath() +
        " and saved at the next start");
  } else {
    Log(path_ + " is still held by another program, and " + changes + " could not be kept beside it; they are lost");
  }
  return false;
}

void PrefStore::KeepUnsaved() {
  if (unsavedChanges_ == changes_ || path_.empty()) return;
  std::string why;
  if (WriteAtomically(UnsavedPath(), UnsavedText(pendingClear_, pending_), why)) {
    unsavedChanges_ = changes_;
    return;
  }
  // Said once per change that could not be kept; the store itself may still take it later.
  Log("could not keep the unsaved changes beside " + path_ + " (" + why + ")");
}

void PrefStore::DropUnsaved() {
  if (unsavedChanges_ < 0) return;
  if (unlink(UnsavedPath().c_str()) != 0 && errno != ENOENT)
    Log("could not remove " + UnsavedPath() + ", now saved (" + std::strerror(errno) + ")");
  unsavedChanges_ = -1;
}

void PrefStore::ApplyUnsaved() {
  const std::string side = UnsavedPath();
  if (!Exists(side)) return;
  std::string text, why;
  bool clear = false;
  std::map<std::string, std::optional<Value>> changes;
  if (!ReadTextFile(side, "unsaved changes", kMaxUnsavedBytes, text, why) ||
      !ParseUnsaved(text, clear, changes, why)) {
    std::string moveErr;
    const std::string aside = MoveAside(side, moveErr);
    Log("cannot apply " + side + " (" + why + "); " +
        (aside.empty() ? "left it (" + moveErr + ")" : "moved it to " + aside));
    return;
  }
  if (clear) DeleteAll();
  for (const auto& [key, change] : changes) {
    if (change) Set(key, *change);
    else DeleteKey(key);
  }
  // The file holds exactly what is pending now; it goes once the store has it.
  unsavedChanges_ = changes_;
  const bool saved = Save();
  // Already in the file (a run stopped between the save and the removal) is saved as well.
  if (saved) DropUnsaved();
  Log(std::to_string(changes.size() + (clear ? 1 : 0)) + " changes an earlier run could not save " +
      (saved ? "are now saved to " + path_ : "wait in " + side + " until " + path_ + " is free"));
}

std::vector<std::string> PrefStore::FilesOf(const std::string& path) {
  std::error_code ec;
  const fs::path abs = fs::absolute(path, ec);
  const std::string full = ec ? path : abs.string();
  std::vector<std::string> files;
  // SQLite keeps its logs beside the file a link leads to; the game's names follow the name given.
  for (const std::string& base : {full, ResolvedPath(full)}) {
    if (!files.empty() && base == full) continue;
    files.push_back(base);
    for (const char* c : kCompanions) files.push_back(base + c);
    files.push_back(base + kUnsavedSuffix);
  }
  return files;
}

bool PrefStore::Reconnect() {
  const std::string path = path_;
  std::map<std::string, Value> kept = values_;
  std::string why;
  const LoadResult result = LoadWith(path, Access::ReadWrite, why);
  if (result == LoadResult::Ok) {
    // Another program may have changed the file meanwhile; this game's own
    // changes go over what it left.
    waiting_ = false;
    if (pendingClear_) values_.clear();
    for (const auto& [key, change] : pending_) {
      if (change) {
        values_[key] = *change;
      } else {
        values_.erase(key);
      }
    }
    return true;
  }
  Close();
  values_ = std::move(kept);
  if (result == LoadResult::Busy || result == LoadResult::BusyUnread) {
    path_ = path;
    return false;
  }
  waiting_ = busy_ = false;
  fellBack_ = true;
  Log("cannot write " + path + " (" + why + ") now that it is free; new progress is kept in memory only");
  return false;
}

int PrefStore::WritePending() {
  sqlite3* db = db_.get();
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  if (pendingClear_ && (rc = sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return rc;
  }
  for (const auto& [key, change] : pending_) {
    sqlite3_stmt* stmt = change ? upsert_.get() : erase_.get();
    sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (change) {
      if (const int* i = std::get_if<int>(&*change)) {
        sqlite3_bind_int(stmt, 2, kKindInt);
        sqlite3_bind_int(stmt, 3, *i);
      } else {
        const std::string& text = std::get<std::string>(*change);
        sqlite3_bind_int(stmt, 2, kKindText);
        sqlite3_bind_text64(stmt, 4, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    rc = sqlite3_step(stmt);
    // The bound texts point into pending_, which may not outlive this save.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) return rc;
  }
  return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

}  // namespace hm
