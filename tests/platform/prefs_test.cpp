/*
 * Exercises the preference store, and the lock that guards its file, against a real file system
 * and a real SQLite library. The usual path is to write through one PrefStore, let its scope end,
 * then open a second one on the same path and check what it loads. Where the store's own answer is
 * not enough, files are compared byte by byte or read through a separate SQLite connection.
 * Damaged, read-only, oddly typed and locked files are prepared first, and the store is then
 * judged by its return values, its lines on stderr and the files left behind. Cases that need
 * another user, a file size limit, an alarm or a sudden kill run the store in a forked child.
 */
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/StoreLock.h"
#include "support/case_name.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace hm::test {
namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, not as a failure, so
// callers that compare contents must first make the file readable.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes it, so
  // the bytes are in the file when the caller goes on.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Counts newline characters, so text without a final newline is one short: "a\nb" counts as 1. The
// tests use it to hold the store to a fixed number of log lines.
int CountLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Runs SQL on the file through a connection of its own, the way another
// program (or a broken older build) would.
void RawExec(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // A fatal assertion in a helper only returns from the helper. A caller that must not go on after
  // a failed setup has to wrap the call in ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  // The message is copied before sqlite3_free releases it; err stays null when nothing went wrong.
  // The connection is closed before rc is asserted, so a failed statement does not leave a handle
  // open on the file.
  std::string message = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The keys in the file, sorted and joined by ",", read past any store logic.
std::string RawKeys(const fs::path& path) {
  sqlite3* db = nullptr;
  std::string keys;
  // Opened read-only so that looking at a missing file does not create one. If the open fails, the
  // result is an empty string, and the close below still runs because SQLite may hand out a handle
  // even for a failed open.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "SELECT key FROM prefs ORDER BY key",
        [](void* out, int, char** row, char**) {
          auto& text = *static_cast<std::string*>(out);
          // SQLite calls this once per row. The first key gets no comma, so rows "a" and "b"
          // become "a,b". Returning 0 lets the query continue; another value would abort it.
          text += (text.empty() ? "" : ",") + std::string(row[0]);
          return 0;
        },
        &keys, nullptr);
  }
  sqlite3_close(db);
  return keys;
}

// Gives each test a folder of its own, with path_ naming a store file that does not exist until
// the test makes it. Tests may therefore leave files, links and changed permissions without
// meeting those of another test.
class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "hm-prefs-XXXXXX").string();
    // mkdtemp overwrites the X characters inside the buffer it is given, so pattern holds the real
    // folder name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    dir_ = pattern;
    path_ = dir_ / "prefs.sqlite";
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code keeps a failed cleanup from throwing out of the teardown.
    fs::remove_all(dir_, ec);
  }

  // Lists the stores that were moved aside, recognised by ".damaged-" in the file name. Files that
  // SQLite keeps beside a database are skipped, so one damaged store counts once even if its log
  // moved along with it.
  std::vector<fs::path> DamagedCopies() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
      if (name.find(".damaged-") != std::string::npos && !companion) out.push_back(entry.path());
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_;
  fs::path path_;
};

using Value = std::variant<int, std::string>;
// The alternative held by the variant decides the kind: Apply picks the setter from it, and
// ExpectHolds picks the getter that must answer.
struct Entry {
  std::string key;
  Value value;
};

// Values at the edges: both int limits, zero and the empty string, which a careless store could
// take for "not set", non-ASCII text in a key and in a value, and a text with a zero byte inside.
// That last one passes its length of 3 explicitly, because a string built from the literal alone
// would stop after "a".
const std::vector<Entry>& SampleEntries() {
  static const std::vector<Entry> entries = {
      {"coins", 1250},
      {"min", INT_MIN},
      {"max", INT_MAX},
      {"zero", 0},
      {"owned", std::string("True|False|False")},
      {"name", std::string("Стикмен Иванович")},
      {"empty", std::string()},
      {"nul", std::string("a\0b", 3)},
      {"Ключ", 7},
  };
  return entries;
}

void Apply(PrefStore& store, const Entry& e) {
  if (const int* i = std::get_if<int>(&e.value)) {
    store.SetInt(e.key, *i);
  } else {
    store.SetString(e.key, std::get<std::string>(e.value));
  }
}

// Asks through both getters: the one of the right kind must return the value, the other must
// return its fallback. The fallbacks 99 and "wrong kind" do not occur among the sample values, so
// a fallback cannot pass for a stored value.
void ExpectHolds(const PrefStore& store, const Entry& e) {
  SCOPED_TRACE("key " + e.key);
  ASSERT_TRUE(store.HasKey(e.key));
  if (const int* i = std::get_if<int>(&e.value)) {
    EXPECT_EQ(store.GetInt(e.key, 99), *i);
    EXPECT_EQ(store.GetString(e.key, "wrong kind"), "wrong kind");
  } else {
    EXPECT_EQ(store.GetString(e.key, "wrong kind"), std::get<std::string>(e.value));
    EXPECT_EQ(store.GetInt(e.key, 99), 99);
  }
}

TEST_F(PrefStoreTest, ValuesSurviveSaveAndReopenWithTheirKind) {
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(path_.string()));
    for (const Entry& e : SampleEntries()) Apply(store, e);
    // Checked before any save: a value must be readable from the open store as soon as it is set.
    // The same check after reopening then covers the trip through the file.
    for (const Entry& e : SampleEntries()) ExpectHolds(store, e);
    ASSERT_TRUE(store.Save());
  }
  PrefStore reopened;
  ASSERT_TRUE(reopened.Open(path_.string()));
  for (const Entry& e : SampleEntries()) ExpectHolds(reopened, e);
  EXPECT_FALSE(reopened.HasKey("missing"));
  EXPECT_EQ(reopened.GetInt("missing", -3), -3);
  EXPECT_EQ(reopened.GetString("missing", "dflt"), "dflt");
}

TEST_F(PrefStoreTest, ChangingAKeysKindReplacesTheOldValue) {
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(path_.string()));
    store.SetInt("level", 3);
    // Saving here puts the int into the file, so the later text has to replace an existing row and
    // not just a pending change.
    ASSERT_TRUE(store.Save());
    store.SetString("level", "boss");
    ASSERT_TRUE(store.Save());
  }
  PrefStore reopened;
  ASSERT_TRUE(reopened.Open(path_.string()));
  // ExpectHolds also asks for the int and expects its fallback 99, so a leftover 3 would be
  // caught.
  ExpectHolds(reopened, {"level", std::string("boss")});
}

TEST_F(PrefStoreTest, ReopeningShowsOnlyWhatWasSaved) {
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(path_.string()));
    store.SetInt("coins", 10);
    store.SetInt("gone", 1);
    store.SetString("owned", "True|False");
    ASSERT_TRUE(store.Save());
    store.DeleteKey("gone");
    ASSERT_TRUE(store.Save());
    // An overwrite, a new key and a delete, none of them saved. The scope then ends, and the
    // destructor must not save them: coins has to come back as 10, fresh must be absent and owned
    // must still be there.
    store.SetInt("coins", 999);
    store.SetInt("fresh", 5);
    store.DeleteKey("owned");
  }
  PrefStore reopened;
  ASSERT_TRUE(reopened.Open(path_.string()));
  EXPECT_EQ(reopened.GetInt("coins"), 10);
  EXPECT_FALSE(reopened.HasKey("gone"));
  EXPECT_FALSE(reopened.HasKey("fresh"));
  EXPECT_EQ(reopened.GetString("owned"), "True|False");
}

// Each key is stored with itself as value, so the hostile text passes through both columns. Pasted
// into a statement instead of bound, it could end the string early and run as SQL.
TEST_F(PrefStoreTest, KeysAndValuesThatLookLikeSqlAreJustData) {
  const std::vector<std::string> keys = {
      "x'); DROP TABLE prefs;--", "\"quoted\"", "a' OR '1'='1", "?1", "k; DELETE FROM prefs"};
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(path_.string()));
    store.SetInt("coins", 42);
    for (const std::string& k : keys) store.SetString(k, k);
    ASSERT_TRUE(store.Save());
    // If this key were pasted into a DELETE, its OR clause would match all rows. That coins and
    // the other keys survive shows that one row was deleted.
    store.DeleteKey("a' OR '1'='1");
    ASSERT_TRUE(store.Save());
  }
  PrefStore reopened;
  ASSERT_TRUE(reopened.Open(path_.string()));
  EXPECT_EQ(reopened.GetInt("coins"), 42);
  EXPECT_FALSE(reopened.HasKey("a' OR '1'='1"));
  for (const std::string& k : keys) {
    if (k != "a' OR '1'='1") {
      EXPECT_EQ(reopened.GetString(k), k);
    }
  }
}

TEST_F(PrefStoreTest, DeleteAllEmptiesTheFileWithoutASave) {
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(path_.string()));
    store.SetInt("coins", 10);
    ASSERT_TRUE(store.Save());
    store.SetInt("unsaved", 1);
    // There is no Save after this call, yet the file must be empty at the next opening: DeleteAll
    // writes through at once and drops pending changes too.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_FALSE(store.HasKey("unsaved"));
  }
  {
    PrefStore reopened;
    ASSERT_TRUE(reopened.Open(path_.string()));
    EXPECT_FALSE(reopened.HasKey("coins"));
    EXPECT_FALSE(reopened.HasKey("unsaved"));
    // A store that was emptied must still accept and save new values, so the table itself has to
    // survive DeleteAll or be made again.
    reopened.SetInt("after", 2);
    ASSERT_TRUE(reopened.Save());
  }
  PrefStore again;
  ASSERT_TRUE(again.Open(path_.string()));
  EXPECT_EQ(again.GetInt("after"), 2);
}

TEST_F(PrefStoreTest, FailedSaveChangesNothingAndRetriesLater) {
  {
    PrefStore seed;
    ASSERT_TRUE(seed.Open(path_.string()));
    seed.SetInt("keep", 1);
    ASSERT_TRUE(seed.Save());
  }
  PrefStore store;
  ASSERT_TRUE(store.Open(path_.string()));
  store.DeleteKey("keep");
  store.SetInt("new", 2);
  // Added only after the store has opened and accepted the file. Deletes still pass while inserts
  // abort, so the save fails halfway through, with its delete already done inside the transaction.
  RawExec(path_, "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END");

  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.Save());
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountLines(log), 1) << log;
  EXPECT_NE(log.find(path_.string()), std::string::npos) << log;
  // The delete ran before the insert failed; it must not have landed alone.
  // (Another store would see the trigger as a foreign schema, so look raw.)
  EXPECT_EQ(RawKeys(path_), "keep");

  RawExec(path_, "DROP TRIGGER refuse");
  // Nothing is set again before this call: the failed save must have kept both the delete of
  // "keep" and the insert of "new" pending.
  EXPECT_TRUE(store.Save());
  PrefStore reopened;
  ASSERT_TRUE(reopened.Open(path_.string()));
  EXPECT_FALSE(reopened.HasKey("keep"));
  EXPECT_EQ(reopened.GetInt("new"), 2);
}

// One way to spoil the store: make leaves a file at path that the store must refuse to use.
struct Damage {
  const char* name;
  void (*make)(const fs::path& path);
};

// Builds the same 5000 bytes on each run, starting 7, 138, 13. Since 131 is odd, the low byte runs
// through all 256 values before it repeats. The start does not match the header of an SQLite
// database.
void MakeGarbage(const fs::path& path) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) & 0xff));
  WriteBytes(path, bytes);
}

// A valid database with a table of the expected name but other columns, so checking that the table
// exists is not enough to recognise the store.
void MakeForeignTable(const fs::path& path) {
  RawExec(path, "CREATE TABLE prefs(name TEXT); INSERT INTO prefs VALUES('x')");
}

// Our table with another shape, or with something of someone else's on it:
// each would refuse the saves of a store that accepted it.
void MakeOtherCheck(const fs::path& path) {
  // The columns match, but the check allows kinds 0 and 2: a row of kind 1 would be refused only
  // when it is saved, long after the opening.
  RawExec(path,
          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK(kind IN (0, 2)), "
          "ivalue INTEGER, tvalue TEXT); INSERT INTO prefs VALUES('x', 0, 1, NULL)");
}

void MakeExtraColumn(const fs::path& path) {
  // The added column is NOT NULL and has no default, so an insert that names just the other four
  // columns would fail.
  RawExec(path,
          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK(kind IN (0, 1)), "
          "ivalue INTEGER, tvalue TEXT, stamp INTEGER NOT NULL); INSERT INTO prefs VALUES('x', 0, 1, NULL, 5)");
}

// Lets the store create the table itself, so it fits what the store expects and whatever a caller
// adds afterwards is the only foreign part. The store closes on return, before the caller opens
// its own connection.
void MakeOurTable(const fs::path& path) {
  PrefStore store;
  ASSERT_TRUE(store.Open(path.string()));
  store.SetInt("x", 1);
  ASSERT_TRUE(store.Save());
}

void MakeForeignTrigger(const fs::path& path) {
  MakeOurTable(path);
  RawExec(path, "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END");
}

void MakeForeignIndex(const fs::path& path) {
  MakeOurTable(path);
  // A unique index on kind allows one row of each kind, so a second int key could not be saved.
  RawExec(path, "CREATE UNIQUE INDEX one_kind ON prefs(kind)");
}

void MakeBrokenPage(const fs::path& path) {
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(path.string()));
    // 400 texts of 100 bytes make about 40 KB, which needs many pages. Closing the store at the
    // end of the scope moves the log into the main file, so the bytes read below are the whole
    // table.
    for (int i = 0; i < 400; ++i) store.SetString("k" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(store.Save());
  }
  // Page 2 is the table's root; an invalid b-tree page type breaks it.
  std::string bytes = ReadBytes(path);
  // More than two pages of 4096 bytes must exist, so that offset 4096, the first byte of page 2,
  // lies inside the file and the write below really hits the table.
  ASSERT_GT(bytes.size(), 8192u);
  bytes[4096] = '\x7f';
  WriteBytes(path, bytes);
}

class DamagedFileTest : public PrefStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, IsKeptAsideAndAFreshFileTakesItsPlace) {
  // A fatal failure inside make would only return from that helper; the wrapper stops this test
  // too, instead of going on with a file that is not damaged as intended.
  ASSERT_NO_FATAL_FAILURE(GetParam().make(path_));
  // Read before the store opens, because Open moves this file away.
  const std::string original = ReadBytes(path_);

  PrefStore store;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.Open(path_.string()));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountLines(log), 1) << log;
  EXPECT_NE(log.find(path_.string()), std::string::npos) << log;

  std::vector<fs::path> copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1u);
  // Compared with == inside EXPECT_TRUE, so a mismatch prints the short message and not thousands
  // of binary bytes.
  EXPECT_TRUE(ReadBytes(copies[0]) == original) << "the copy differs from the damaged file";
  // "x" and "k1" are keys the makers put into their files. Neither may show up in the fresh store.
  EXPECT_FALSE(store.HasKey("x"));
  EXPECT_FALSE(store.HasKey("k1"));

  store.SetInt("coins", 7);
  // Open returned false, yet this save must reach the disk: after damage the store goes on with a
  // new file, unlike the fallback to memory, where Save fails.
  ASSERT_TRUE(store.Save());
  PrefStore reopened;
  ASSERT_TRUE(reopened.Open(path_.string()));
  EXPECT_EQ(reopened.GetInt("coins"), 7);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFileTest,
                         ::testing::Values(Damage{"Garbage", MakeGarbage},
                                           Damage{"ForeignTable", MakeForeignTable},
                                           Damage{"OtherCheck", MakeOtherCheck},
                                           Damage{"ExtraColumn", MakeExtraColumn},
                                           Damage{"ForeignTrigger", MakeForeignTrigger},
                                           Damage{"ForeignIndex", MakeForeignIndex},
                                           Damage{"BrokenPage", MakeBrokenPage}),
                         CaseName());

// Two openings in quick succession must give the copies different names, or the second would
// replace the first.
TEST_F(PrefStoreTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
  const std::vector<std::string> contents = {"first garbage, not a database at all....",
                                             "second garbage, still not a database..."};
  for (const std::string& bytes : contents) {
    WriteBytes(path_, bytes);
    PrefStore store;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Open(path_.string()));
    // The capture has to end in each pass, since googletest allows only one stderr capture at a
    // time.
    testing::internal::GetCapturedStderr();
  }
  std::vector<fs::path> copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 2u);
  std::vector<std::string> kept = {ReadBytes(copies[0]), ReadBytes(copies[1])};
  // Copies are listed by name, which need not be the order they were made in. Their contents are
  // sorted instead; contents is already in that order.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, contents);
}

TEST_F(PrefStoreTest, UnusablePathFallsBackToMemory) {
  const fs::path blocker = dir_ / "not-a-folder";
  // A plain file stands where the path needs a folder. That stops even root, which permission bits
  // would not.
  WriteBytes(blocker, "plain file");
  const fs::path path = blocker / "prefs.sqlite";

  PrefStore store;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.Open(path.string()));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountLines(log), 1) << log;
  EXPECT_NE(log.find(path.string()), std::string::npos) << log;

  store.SetInt("coins", 3);
  EXPECT_EQ(store.GetInt("coins"), 3);
  // The values stay readable, but Save has to report that nothing reached a file.
  EXPECT_FALSE(store.Save());
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("coins"));
  EXPECT_EQ(ReadBytes(blocker), "plain file");
}

// Runs body in a child process (as an unprivileged user when asked and we are
// root, since root may write anywhere) and hands back what it wrote to
// stderr, and the text it returned.
struct ChildRun {
  // Stays -1 if the pipes could not be made; WIFEXITED is false for that value, so the callers'
  // assertions fail.
  int status = -1;
  std::string log;
  std::string report;
};

// Reads until end of file, which comes only once no process holds the write end open. The caller
// must therefore close its own copy first. Takes over fd and closes it.
std::string Drain(int fd) {
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fd);
  return out;
}

ChildRun RunInChild(bool unprivileged, const std::function<std::string()>& body) {
  int logPipe[2], reportPipe[2];
  ChildRun run;
  if (pipe(logPipe) != 0 || pipe(reportPipe) != 0) return run;
  pid_t pid = fork();
  if (pid == 0) {
    close(logPipe[0]);
    close(reportPipe[0]);
    // From here on, whatever the child writes to stderr, the store's log lines included, lands in
    // the pipe.
    dup2(logPipe[1], 2);
    // The group goes first, because a process that has given up root may no longer change it. If
    // either step fails the child exits with 9; going on as root would get past the permissions
    // under test.
    if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(9);
    std::string report = body();
    if (write(reportPipe[1], report.data(), report.size()) < 0) _exit(8);
    // _exit skips the exit handlers and the destructors of objects copied from the parent by fork,
    // such as the fixture, whose folder the parent still needs. Objects local to body are already
    // destroyed by then.
    _exit(0);
  }
  // Without closing these copies, Drain would wait forever for an end of file.
  close(logPipe[1]);
  close(reportPipe[1]);
  run.report = Drain(reportPipe[0]);
  run.log = Drain(logPipe[0]);
  waitpid(pid, &run.status, 0);
  return run;
}

// No write may grow any file: as far as SQLite can tell, the disk is full.
void FillTheDisk() {
  // Going past the limit raises SIGXFSZ, which kills the process by default. Ignored, it leaves
  // the write to fail with an error that the store can handle. Both the signal setting and the
  // limit apply to the whole process, so call this only in a child.
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit is lowered. The hard limit stays, so FreeTheDisk can raise the soft one
  // again without privileges. Pipes are not subject to the limit, so the child's report still gets
  // through.
  limit.rlim_cur = 0;
  setrlimit(RLIMIT_FSIZE, &limit);
}

void FreeTheDisk() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_FSIZE, &limit);
}

// One combination of obstacles. The two last flags default to false, so rows that do not concern
// the log leave them out.
struct Unwritable {
  const char* name;
  bool readOnlyFile;
  bool readOnlyFolder;
  bool fullDisk;
  /// The career is only in the -wal beside the file, with no -shm: what a
  /// game killed before its first checkpoint, copied elsewhere, leaves.
  bool careerInTheLog = false;
  /// ... and that log cannot be read.
  bool logUnreadable = false;
};

// Leaves the store as a running game has it, its saves still in the log, and
// takes away the log's index, as a copy of the two files would.
void KeepOnlyTheLog(const fs::path& path) {
  const fs::path aside = path.string() + ".copy";
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(path.string()));
    store.SetInt("coins", 1250);
    store.SetString("blades", "True;True;False;False;");
    ASSERT_TRUE(store.Save());
    // Copied while the store is still open: closing the last connection moves the log into the
    // main file and deletes it. Before the save, the copy would lack the career.
    fs::copy_file(path, aside);
    fs::copy_file(path.string() + "-wal", aside.string() + "-wal");
  }
  // Puts the older main file back over the one the closing store completed, and its log beside it,
  // so the saves are once more only in the log.
  fs::rename(aside, path);
  fs::rename(aside.string() + "-wal", path.string() + "-wal");
  // Guards the setup: closing removed the index and only two files were copied back. With an index
  // present, or an empty log, the test would cover a different case.
  ASSERT_FALSE(fs::exists(path.string() + "-shm"));
  ASSERT_GT(fs::file_size(path.string() + "-wal"), 0u);
}

class UnwritableStoreTest : public PrefStoreTest, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableStoreTest, LoadsTheCareerAndKeepsNewProgressInMemory) {
  const Unwritable c = GetParam();
  if (c.careerInTheLog) {
    ASSERT_NO_FATAL_FAILURE(KeepOnlyTheLog(path_));
  } else {
    PrefStore store;
    ASSERT_TRUE(store.Open(path_.string()));
    store.SetInt("coins", 1250);
    store.SetString("blades", "True;True;False;False;");
    ASSERT_TRUE(store.Save());
  }
  const fs::path log = path_.string() + "-wal";
  // The log counts as part of the store when the career lives there, so both are recorded and must
  // come out unchanged.
  const std::string before = ReadBytes(path_) + (c.careerInTheLog ? ReadBytes(log) : "");
  const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  if (c.readOnlyFile) fs::permissions(path_, readable);
  if (c.careerInTheLog) fs::permissions(log, c.logUnreadable ? fs::perms::none : readable);
  // The child may run as another user: the folder must let it in, and in
  // only when it is the read-only one.
  const fs::perms enter = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec;
  // When the folder is not the read-only one it is opened to all, because a child that gave up
  // root reaches it as "others".
  fs::permissions(dir_, c.readOnlyFolder ? enter : fs::perms::all);

  const std::string path = path_.string();
  // Root ignores permission bits, so those cases drop privileges. The size limit of the full disk
  // case binds root as well and needs no other user.
  ChildRun run = RunInChild(c.readOnlyFile || c.readOnlyFolder, [&] {
    if (c.fullDisk) FillTheDisk();
    PrefStore store;
    bool opened = store.Open(path);
    std::string report = "opened=" + std::to_string(opened) + " coins=" + std::to_string(store.GetInt("coins")) +
                         " blades=" + store.GetString("blades");
    store.SetInt("coins", 1300);
    bool saved = store.Save();
    report += " saved=" + std::to_string(saved) + " now=" + std::to_string(store.GetInt("coins"));
    return report;
  });
  // Restored before the first assertion: a failing ASSERT returns at once, and TearDown could not
  // empty a read-only folder.
  fs::permissions(dir_, fs::perms::owner_all);
  // Needed for the comparison below: an unreadable log would read as empty and look like a change.
  if (c.careerInTheLog) fs::permissions(log, fs::perms::owner_read);
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status << " " << run.log;
  // A career that cannot be read is never shown as if it were the player's.
  EXPECT_EQ(run.report, c.logUnreadable ? "opened=0 coins=0 blades= saved=0 now=1300"
                                        : "opened=0 coins=1250 blades=True;True;False;False; saved=0 now=1300");
  EXPECT_EQ(CountLines(run.log), 1) << run.log;
  EXPECT_NE(run.log.find(path), std::string::npos) << run.log;
  EXPECT_NE(run.log.find(c.logUnreadable ? "cannot use" : "loaded it"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("in memory"), std::string::npos) << run.log;
  EXPECT_TRUE(ReadBytes(path_) + (c.careerInTheLog ? ReadBytes(log) : "") == before) << "the store changed";
  // Not being able to write, or to read the log, is not damage, so nothing may be moved aside.
  EXPECT_TRUE(DamagedCopies().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnwritableStoreTest,
                         ::testing::Values(Unwritable{"ReadOnlyFile", true, false, false},
                                           Unwritable{"ReadOnlyFileInReadOnlyFolder", true, true, false},
                                           Unwritable{"FullDisk", false, false, true},
                                           Unwritable{"CareerInTheLogOfAReadOnlyFolder", true, true, false, true},
                                           Unwritable{"UnreadableLogInAReadOnlyFolder", true, true, false, true, true}),
                         CaseName());

TEST_F(PrefStoreTest, SaveThatFailsOnAFullDiskLeavesTheStoreUsable) {
  const std::string path = path_.string();
  ChildRun run = RunInChild(false, [&] {
    PrefStore store;
    if (!store.Open(path)) return std::string("not opened");
    store.SetInt("coins", 1);
    bool first = store.Save();
    FillTheDisk();
    // Big enough that the log has to grow.
    for (int i = 0; i < 200; ++i) store.SetString("k" + std::to_string(i), std::string(400, 'x'));
    // Fails, but the 200 texts stay pending. The save after FreeTheDisk must write them along with
    // coins, which is why k199 is looked for at the end.
    bool full = store.Save();
    FreeTheDisk();
    store.SetInt("coins", 2);
    bool after = store.Save();
    return std::to_string(first) + std::to_string(full) + std::to_string(after);
  });
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.log;
  // One digit per save: the first works, the one on the full disk fails, the one after it works
  // again.
  EXPECT_EQ(run.report, "101") << run.log;
  // Only the failed save may log a line.
  EXPECT_EQ(CountLines(run.log), 1) << run.log;
  PrefStore reopened;
  ASSERT_TRUE(reopened.Open(path));
  EXPECT_EQ(reopened.GetInt("coins"), 2);
  EXPECT_EQ(reopened.GetString("k199"), std::string(400, 'x'));
}

TEST_F(PrefStoreTest, OnlyOneLockOnAStoreAtATime) {
  StoreLock first, second;
  std::string error;
  ASSERT_TRUE(first.Acquire(path_.string(), error)) << error;
  EXPECT_FALSE(second.Acquire(path_.string(), error));
  EXPECT_EQ(error, "another copy of the game is using " + path_.string() + "; close it first");
  EXPECT_FALSE(second.Held());

  // Another process sees the same lock; a killed holder gives it back.
  pid_t holder = fork();
  if (holder == 0) {
    StoreLock mine;
    std::string ignored;
    // Exit code 0 would mean that the child got the lock. _exit keeps the child from running the
    // rest of the test and its teardown.
    _exit(mine.Acquire(path_.string(), ignored) ? 0 : 1);
  }
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 1) << "a second process took a held lock";

  first.Release();
  EXPECT_TRUE(second.Acquire(path_.string(), error)) << error;
  // Other stores are not affected.
  EXPECT_TRUE(first.Acquire((dir_ / "other.sqlite").string(), error)) << error;
}

TEST_F(PrefStoreTest, AnotherNameForAHeldStoreIsRefusedToo) {
  {
    // Creates the file and closes it again, since a hard link needs an existing file to point to.
    PrefStore store;
    ASSERT_TRUE(store.Open(path_.string()));
  }
  fs::create_directory(dir_ / "sub");
  // "up" leads from sub back to its parent, so sub/up/prefs.sqlite is the same file as path_.
  fs::create_directory_symlink(dir_, dir_ / "sub" / "up");
  // make creates the name before it is tried; it is null where the path already leads to the
  // store.
  struct Name {
    const char* what;
    fs::path path;
    void (*make)(const fs::path& store, const fs::path& name);
  };
  // The order matters: "link to a link" points at link.sqlite, which the first row creates. The
  // relative link starts with "../" because its target is resolved from the link's own folder,
  // sub.
  const Name names[] = {
      {"symbolic link", dir_ / "link.sqlite", [](const fs::path& store, const fs::path& name) { fs::create_symlink(store, name); }},
      {"relative symbolic link", dir_ / "sub" / "rel.sqlite",
       [](const fs::path& store, const fs::path& name) { fs::create_symlink("../" + store.filename().string(), name); }},
      {"link to a link", dir_ / "twice.sqlite",
       [](const fs::path& store, const fs::path& name) { fs::create_symlink(store.parent_path() / "link.sqlite", name); }},
      {"hard link", dir_ / "hard.sqlite", [](const fs::path& store, const fs::path& name) { fs::create_hard_link(store, name); }},
      {"folder reached through a link", dir_ / "sub" / "up" / "prefs.sqlite", nullptr},
      {"path with ..", dir_ / "sub" / ".." / "prefs.sqlite", nullptr},
  };
  StoreLock first;
  std::string error;
  ASSERT_TRUE(first.Acquire(path_.string(), error)) << error;
  for (const Name& n : names) {
    if (n.make) n.make(path_, n.path);
    StoreLock second;
    EXPECT_FALSE(second.Acquire(n.path.string(), error)) << n.what;
    // The message must show the path as the caller gave it, not the resolved one.
    EXPECT_EQ(error, "another copy of the game is using " + n.path.string() + "; close it first") << n.what;
  }
  // Held through a link, the store is refused under its own name as well.
  first.Release();
  ASSERT_TRUE(first.Acquire((dir_ / "hard.sqlite").string(), error)) << error;
  StoreLock second;
  EXPECT_FALSE(second.Acquire(path_.string(), error));

  // A link to a store that no game has made yet leads to the same lock as the store's own name.
  const fs::path fresh = dir_ / "fresh.sqlite";
  // The target does not exist yet, so the lock has to follow the link by name and cannot rely on a
  // file being there to identify.
  fs::create_symlink(fresh, dir_ / "early.sqlite");
  // first still holds the store by its hard link name here, so Acquire must also work on a lock
  // that is already in use.
  ASSERT_TRUE(first.Acquire((dir_ / "early.sqlite").string(), error)) << error;
  EXPECT_FALSE(second.Acquire(fresh.string(), error));
}

TEST_F(PrefStoreTest, AStoreTheGameMakesIsHeldUnderEveryNameItGetsLater) {
  struct Case {
    const char* what;
    bool damagedFirst;  ///< a damaged store is moved aside and a fresh one made in its place
    void (*make)(const fs::path& store, const fs::path& name);
  };
  const Case cases[] = {
      {"hard link to a fresh store", false, [](const fs::path& s, const fs::path& n) { fs::create_hard_link(s, n); }},
      {"symbolic link to a fresh store", false, [](const fs::path& s, const fs::path& n) { fs::create_symlink(s, n); }},
      {"hard link to the store that replaced a damaged one", true,
       [](const fs::path& s, const fs::path& n) { fs::create_hard_link(s, n); }},
  };
  for (const Case& c : cases) {
    // Starts each case from an empty folder, so no file or link from the case before can decide
    // the outcome.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (c.damagedFirst) WriteBytes(path_, "this is no database, just words");
    StoreLock game;
    std::string error;
    // The lock is taken before the store's file exists, or while the damaged one is still in its
    // place; the file it must protect appears only in Open.
    ASSERT_TRUE(game.Acquire(path_.string(), error)) << c.what << ": " << error;
    PrefStore store;
    testing::internal::CaptureStderr();
    // The result is ignored because it depends on the case: a damaged store makes Open return
    // false, and the log line that goes with it is swallowed.
    store.Open(path_.string());
    testing::internal::GetCapturedStderr();
    // Has to come after Open, which has just created or replaced the file. Follow brings the lock
    // to the file that is there now, so a name added later, such as a hard link, meets the same
    // lock.
    ASSERT_TRUE(game.Follow(error)) << c.what << ": " << error;
    store.SetInt("exp", 5000);
    ASSERT_TRUE(store.Save()) << c.what;
    const fs::path other = dir_ / "other-name.sqlite";
    c.make(path_, other);
    StoreLock second;
    EXPECT_FALSE(second.Acquire(other.string(), error)) << c.what << ": a second game got in";
    EXPECT_FALSE(second.Held()) << c.what;
  }
}

struct NotAFile {
  const char* name;
  const char* suffix;  ///< what is made where: the store itself, or a file SQLite keeps beside it
  bool folder;
};

class NotAFileTest : public PrefStoreTest, public ::testing::WithParamInterface<NotAFile> {};

// Replaces the store, or one of the files SQLite keeps beside it, with a pipe or a folder. Opening
// a pipe can block until someone opens its other end, so the store has to notice the type first.
TEST_P(NotAFileTest, NeverHoldsUpTheStartAndKeepsProgressInMemory) {
  const NotAFile c = GetParam();
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(path_.string()));
    store.SetInt("coins", 1250);
    ASSERT_TRUE(store.Save());
  }
  const fs::path odd = path_.string() + c.suffix;
  // For a companion file there is normally nothing to remove, since the store has closed; remove
  // then just returns false.
  fs::remove(odd);
  if (c.folder) {
    fs::create_directory(odd);
  } else {
    ASSERT_EQ(mkfifo(odd.c_str(), 0600), 0) << std::strerror(errno);
  }
  const std::string path = path_.string();
  ChildRun run = RunInChild(false, [&] {
    // A store that waits on the pipe fails the test instead of hanging it.
    alarm(30);
    PrefStore store;
    const bool opened = store.Open(path);
    store.SetInt("coins", 1300);
    return "opened=" + std::to_string(opened) + " saved=" + std::to_string(store.Save()) +
           " now=" + std::to_string(store.GetInt("coins"));
  });
  // The alarm ends the child by a signal, so a store that got stuck shows up here as not exited.
  ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status << ": " << run.log;
  EXPECT_EQ(run.report, "opened=0 saved=0 now=1300");
  EXPECT_EQ(CountLines(run.log), 1) << run.log;
  // The log must name the odd file itself, for example the -wal, and not just the store.
  EXPECT_NE(run.log.find(odd.string() + (c.folder ? " is a folder" : " is a pipe")), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("in memory"), std::string::npos) << run.log;
  EXPECT_TRUE(DamagedCopies().empty());
  EXPECT_EQ(c.folder ? fs::is_directory(odd) : fs::is_fifo(odd), true) << "what was there is left alone";
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFileTest,
                         ::testing::Values(NotAFile{"StoreIsAPipe", "", false},
                                           NotAFile{"StoreIsAFolder", "", true},
                                           NotAFile{"LogIsAPipe", "-wal", false},
                                           NotAFile{"LogIndexIsAPipe", "-shm", false},
                                           NotAFile{"JournalIsAPipe", "-journal", false}),
                         CaseName());

// SQLite's own file system, with every sleep counted: a connection that waits
// on another's lock sleeps in its busy handler, so a store that never stalls a
// frame never sleeps. Installed as the default for the connections opened
// while it lives.
class SleepCounter {
 public:
  // Copies SQLite's default file system table, replaces only the name and the sleep function, and
  // registers the copy as default. Connections opened from now on go through it; those already
  // open keep the old one.
  SleepCounter() {
    real_ = sqlite3_vfs_find(nullptr);
    counting_ = *real_;
    counting_.zName = "hm-sleep-counter";
    // xSleep is a plain C function pointer, so the lambda can capture nothing and reaches its
    // state through static members. For that reason only one SleepCounter may live at a time.
    counting_.xSleep = [](sqlite3_vfs*, int microseconds) {
      ++sleeps_;
      return real_->xSleep(real_, microseconds);
    };
    sleeps_ = 0;
    sqlite3_vfs_register(&counting_, 1);
  }
  ~SleepCounter() {
    sqlite3_vfs_unregister(&counting_);
    // Registering the real one again makes it the default for connections opened later.
    sqlite3_vfs_register(real_, 1);
  }
  int Sleeps() const { return sleeps_; }

 private:
  static inline sqlite3_vfs* real_ = nullptr;
  static inline int sleeps_ = 0;
  sqlite3_vfs counting_{};
};

// Another program's connection to the store, holding it in a transaction.
class OtherProgram {
 public:
  // Opening takes no lock yet; the store is held only once Exec begins a transaction.
  explicit OtherProgram(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
  // Closing rolls back a transaction that is still open, so destroying this object frees the store
  // without leaving changes.
  ~OtherProgram() { sqlite3_close(db_); }
  int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

struct Held {
  const char* name;
  bool rollbackJournal;  ///< the other program turned the file from WAL to a rollback journal
  bool heldAtOpen;       ///< held before the game starts, else only from a save on
};

class HeldStoreTest : public PrefStoreTest, public ::testing::WithParamInterface<Held> {};

TEST_P(HeldStoreTest, NeverWaitsAndSavesOnceItIsFree) {
  const Held c = GetParam();
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(path_.string()));
    store.SetInt("coins", 1250);
    store.SetInt("exp", 1056);
    ASSERT_TRUE(store.Save());
  }
  // Needs the file to itself, which holds because the store above is closed. The mode is recorded
  // in the file, so later openings find it.
  if (c.rollbackJournal) RawExec(path_, "PRAGMA journal_mode=DELETE");
  // Declared before the connections so that it is destroyed after them: a connection goes on using
  // the file system table it was opened with.
  SleepCounter counter;
  PrefStore store;
  testing::internal::CaptureStderr();
  if (!c.heldAtOpen) {
    EXPECT_TRUE(store.Open(path_.string()));
  }
  OtherProgram other(path_);
  // With a rollback journal this shuts out readers and writers. With WAL it shuts out only
  // writers.
  ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  ASSERT_EQ(other.Exec("INSERT OR REPLACE INTO prefs VALUES('theirs', 0, 5, NULL)"), SQLITE_OK);
  // A WAL file lets readers in: only a rollback journal shows the lock at the opening.
  if (c.heldAtOpen) {
    EXPECT_EQ(store.Open(path_.string()), !c.rollbackJournal);
  }
  EXPECT_EQ(store.GetInt("exp"), 1056) << "the career as it stands is loaded";

  store.SetInt("coins", 1300);
  EXPECT_FALSE(store.Save());
  // Stands for 100 frames with the lock still held. Retry must return without sleeping and without
  // logging.
  for (int frame = 0; frame < 100; ++frame) store.Retry();
  EXPECT_EQ(counter.Sleeps(), 0) << "waited on the other program's lock";
  EXPECT_EQ(store.GetInt("coins"), 1300);

  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  // Retry need not try on each call, but 15 calls after the release must be enough for the pending
  // save to go through.
  for (int frame = 0; frame < 15; ++frame) store.Retry();
  const std::string log = testing::internal::GetCapturedStderr();
  // One line when the wait starts, one when it ends, none for each try.
  EXPECT_EQ(CountLines(log), 2) << log;
  EXPECT_NE(log.find("held by another program"), std::string::npos) << log;
  PrefStore reopened;
  ASSERT_TRUE(reopened.Open(path_.string()));
  EXPECT_EQ(reopened.GetInt("coins"), 1300) << "the save that waited never came";
  EXPECT_EQ(reopened.GetInt("exp"), 1056);
  // The late save must add its changes to the file as it is now and not write back the state
  // loaded earlier.
  EXPECT_EQ(reopened.GetInt("theirs"), 5) << "the other program's own change was lost";
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeldStoreTest,
                         ::testing::Values(Held{"WalHeldAtASave", false, false},
                                           Held{"WalHeldAtStart", false, true},
                                           Held{"RollbackJournalHeldAtASave", true, false},
                                           Held{"RollbackJournalHeldAtStart", true, true}),
                         CaseName());

// A store another program holds while the game ends: what it could not take is kept beside it.
class UnsavedAtExitTest : public PrefStoreTest {
 protected:
  // Ten bytes with a zero byte, a newline and 0xff. The explicit length keeps what follows the
  // zero, and the newline would break a side file that was simply split into lines.
  static std::string OddText() { return std::string("new\0\nline\xff", 10); }
  fs::path Side() const { return path_.string() + ".unsaved"; }
  // The state before the game over: one int, one text and one key that will be deleted, so that
  // each sort of change has something to act on.
  void StoreCareer() {
    PrefStore store;
    ASSERT_TRUE(store.Open(path_.string()));
    store.SetInt("exp", 100);
    store.SetString("name", "old");
    store.SetInt("gone", 1);
    ASSERT_TRUE(store.Save());
  }
  // The game's changes during a game over that finds the store held, any bytes in the texts.
  static void PlayGameOver(PrefStore& store) {
    // Changes an int, changes a text and deletes a key. The caller must already hold the store
    // through another connection, since Save is expected to fail.
    store.SetInt("exp", 5000);
    store.SetString("name", OddText());
    store.DeleteKey("gone");
    EXPECT_FALSE(store.Save());
  }
  // Acts as the next start of the game. Opening must apply the side file to the store, say so in
  // one line and remove the side file. Call it only after the store is free again.
  void ExpectGameOverSaved(const char* what) {
    testing::internal::CaptureStderr();
    PrefStore next;
    EXPECT_TRUE(next.Open(path_.string())) << what;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(next.GetInt("exp"), 5000) << what << ": the game over was lost";
    EXPECT_EQ(next.GetString("name"), OddText()) << what;
    EXPECT_FALSE(next.HasKey("gone")) << what;
    EXPECT_EQ(CountLines(log), 1) << what << ": " << log;
    EXPECT_FALSE(fs::exists(Side())) << what << ": kept after the store took it";
    // Saved for good: a third start finds it in the file, with nothing beside it.
    testing::internal::CaptureStderr();
    PrefStore third;
    EXPECT_TRUE(third.Open(path_.string()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << what;
    EXPECT_EQ(third.GetInt("exp"), 5000) << what;
  }
};

TEST_F(UnsavedAtExitTest, TheEndOfTheRunWaitsBrieflyThenKeepsTheChangesForTheNextStart) {
  StoreCareer();
  auto other = std::make_unique<OtherProgram>(path_);
  // Takes the write lock but, with WAL, still lets readers in, so the store below opens normally
  // and only its save is refused.
  ASSERT_EQ(other->Exec("BEGIN IMMEDIATE"), SQLITE_OK);
  testing::internal::CaptureStderr();
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(path_.string()));
    PlayGameOver(store);
    EXPECT_FALSE(store.Settle(0.2));
  }
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountLines(log), 2) << log;
  EXPECT_NE(log.find("kept in " + Side().string()), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(Side()));
  // Frees the store; until then the next start could not write the kept changes into it.
  other.reset();
  ExpectGameOverSaved("held to the end");
}

TEST_F(UnsavedAtExitTest, AStoreFreedWhileTheRunEndsTakesTheChangesThere) {
  StoreCareer();
  auto other = std::make_unique<OtherProgram>(path_);
  ASSERT_EQ(other->Exec("BEGIN IMMEDIATE"), SQLITE_OK);
  PrefStore store;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(store.Open(path_.string()));
  PlayGameOver(store);
  // Closes the other connection in the middle of the wait. The main thread does not touch other
  // until the join, so the two never use it at once.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    other.reset();
  });
  // Must return true as soon as the store takes the changes, which can happen well before the
  // limit.
  EXPECT_TRUE(store.Settle(5));
  release.join();
  testing::internal::GetCapturedStderr();
  // Once the changes are in the store, the side file must be gone, or the next start would apply
  // them again.
  EXPECT_FALSE(fs::exists(Side()));
  PrefStore next;
  ASSERT_TRUE(next.Open(path_.string()));
  EXPECT_EQ(next.GetInt("exp"), 5000);
}

TEST_F(UnsavedAtExitTest, AKillAtAnyMomentOfTheWaitLosesNothing) {
  // Killed right after the refused save, in the middle of the end's wait, or after the store
  // was freed and took the changes but before the side file went.
  enum class At { RefusedSave, Settling, AfterTheStoreTookThem };
  for (const At at : {At::RefusedSave, At::Settling, At::AfterTheStoreTookThem}) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    StoreCareer();
    auto other = std::make_unique<OtherProgram>(path_);
    ASSERT_EQ(other->Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    const std::string path = path_.string();
    const pid_t game = fork();
    if (game == 0) {
      PrefStore store;
      store.Open(path);
      PlayGameOver(store);
      // The limit is far longer than the parent's 300 ms, so the kill arrives while Settle is
      // still waiting.
      if (at == At::Settling) store.Settle(60);
      // SIGKILL runs no destructor and no exit handler, so what is kept must have been written by
      // the refused save or during the wait.
      raise(SIGKILL);
      _exit(3);
    }
    if (at == At::Settling) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      kill(game, SIGKILL);
    }
    int status = 0;
    waitpid(game, &status, 0);
    // An ordinary exit would mean that the child got past its kill and that the test proved
    // nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    ASSERT_TRUE(fs::exists(Side())) << "nothing kept";
    const fs::path kept = dir_ / "kept";
    // Saved now, because the opening below removes the side file once its changes are in the
    // store.
    if (at == At::AfterTheStoreTookThem) fs::copy_file(Side(), kept);
    other.reset();
    if (at == At::AfterTheStoreTookThem) {
      // The store took them and the side file is there still: applying them again is harmless.
      PrefStore store;
      testing::internal::CaptureStderr();
      ASSERT_TRUE(store.Open(path));
      testing::internal::GetCapturedStderr();
      // Putting the copy back recreates the moment between the two steps. A second application
      // sets the same values and deletes a key that is already gone, so the result is the same.
      fs::copy_file(kept, Side());
    }
    ExpectGameOverSaved(at == At::RefusedSave ? "killed at the refused save"
                        : at == At::Settling  ? "killed while settling"
                                              : "killed before the side file went");
  }
}

TEST_F(UnsavedAtExitTest, ADamagedSideFileIsMovedAsideInOneLine) {
  StoreCareer();
  WriteBytes(Side(), "hackmire unsaved changes 1\nint 3 5000\nexp\n");  // no "end": cut short
  testing::internal::CaptureStderr();
  PrefStore store;
  // The store itself is sound, so Open succeeds in spite of the bad side file.
  EXPECT_TRUE(store.Open(path_.string()));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountLines(log), 1) << log;
  EXPECT_NE(log.find("cut short"), std::string::npos) << log;
  // The complete-looking entry for exp must not be applied either: a side file counts as a whole
  // or not at all.
  EXPECT_EQ(store.GetInt("exp"), 100);
  EXPECT_FALSE(fs::exists(Side()));
}

TEST(PrefStoreInMemory, KeepsValuesWithoutAnyFile) {
  PrefStore store;
  store.OpenInMemory();
  store.SetString("name", "Пётр");
  // Here memory is what the caller asked for, so Save reports success, unlike after a fallback
  // from an unusable path.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.GetString("name"), "Пётр");
  EXPECT_TRUE(store.Path().empty());
}

// Sets or removes an environment variable for the object's lifetime and restores it afterwards. A
// null value means unset, which is not the same as set to an empty text.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the pointer from getenv may become invalid when the variable
    // is changed.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PrefStoreDefaultPath, PrefersXdgThenHomeThenWorkingFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // XDG_DATA_HOME counts only as an absolute path: empty or relative, it is passed over for HOME.
  // An unset or empty HOME leaves the bare file name, relative to the working folder.
  const Case cases[] = {
      {"/data", "/home/p", "/data/hackmire/prefs.sqlite"},
      {nullptr, "/home/p", "/home/p/.local/share/hackmire/prefs.sqlite"},
      {"", "/home/p", "/home/p/.local/share/hackmire/prefs.sqlite"},
      {"relative/dir", "/home/p", "/home/p/.local/share/hackmire/prefs.sqlite"},
      {nullptr, nullptr, "prefs.sqlite"},
      {nullptr, "", "prefs.sqlite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                 " HOME=" + (c.home ? c.home : "(unset)"));
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(PrefStore::DefaultPath(), c.expected);
  }
}

// A child saves generation after generation of a large batch and reports each
// completed save; it is killed at a random point. Whatever that point, the
// file must hold exactly one whole generation, and none older than the last
// one reported.
class KilledWriterTest : public PrefStoreTest {
 protected:
  // 1500 texts of more than 160 bytes make each save over 240 KB, so a kill has a fair chance of
  // landing in the middle of one.
  static constexpr int kItems = 1500;

  // The text names its generation and item, so one left over from another generation cannot match.
  // Generation 1, item 30 gives "gen1/item30/" and then 160 times "f", since 31 % 26 is 5.
  static std::string Payload(int gen, int item) {
    return "gen" + std::to_string(gen) + "/item" + std::to_string(item) + "/" +
           std::string(160, static_cast<char>('a' + (gen + item) % 26));
  }

  // Runs in the child and never returns, so the child cannot go on into the rest of the test. The
  // exit codes tell the parent whether the opening (2) or a save (3) failed, or the generations
  // ran out (4).
  [[noreturn]] static void RunWriter(const std::string& path, int firstGen, int reportFd) {
    PrefStore store;
    if (!store.Open(path)) _exit(2);
    for (int gen = firstGen; gen < firstGen + 100000; ++gen) {
      for (int i = 0; i < kItems; ++i) store.SetString("item" + std::to_string(i), Payload(gen, i));
      store.SetInt("gen", gen);
      if (!store.Save()) _exit(3);
      // Sent only after Save has succeeded, so the file can be ahead of the reports by one
      // generation at most, and never behind them.
      if (write(reportFd, &gen, sizeof gen) != sizeof gen) _exit(0);
    }
    _exit(4);
  }

  // Kills and reaps the writer even when a failed assertion leaves the test early. The check for a
  // positive pid matters: kill with 0 or -1 would signal a whole group of processes. Setting pid
  // back to -1 marks the child as already reaped.
  struct Child {
    pid_t pid = -1;
    ~Child() {
      if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  };
};

TEST_F(KilledWriterTest, FileHoldsTheLastCompletedSaveOrTheOneAfterIt) {
  const unsigned seed = std::random_device{}();
  // Shown with any failure, so that the same kill counts can be drawn again.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> savesBeforeKill(1, 4);

  int nextGen = 1;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    Child child;
    child.pid = fork();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
      close(fds[0]);
      RunWriter(path_.string(), nextGen, fds[1]);
    }
    // Only the child may hold the write end: otherwise the loop that empties the pipe after the
    // kill would never see its end.
    close(fds[1]);

    int reported = 0;
    const int wanted = savesBeforeKill(rng);
    for (int n = 0; n < wanted; ++n) {
      ASSERT_EQ(read(fds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported))
          << "writer stopped on its own";
    }
    kill(child.pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    child.pid = -1;
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited with " << WEXITSTATUS(status);
    // Reports that were still in the pipe count as completed saves too.
    for (int gen; read(fds[0], &gen, sizeof gen) == static_cast<ssize_t>(sizeof gen);) reported = gen;
    close(fds[0]);

    PrefStore store;
    testing::internal::CaptureStderr();
    bool opened = store.Open(path_.string());
    std::string log = testing::internal::GetCapturedStderr();
    // What a killed writer leaves behind has to open as a normal store, not as a damaged one.
    ASSERT_TRUE(opened) << log;
    const int gen = store.GetInt("gen", -1);
    // The later generation is allowed because the kill can fall after a save was completed but
    // before it was reported. With 2 as the last report, the file may hold 2 or 3.
    ASSERT_TRUE(gen == reported || gen == reported + 1)
        << "file holds generation " << gen << ", last reported " << reported;
    // Counted and checked once, so a torn save gives one failure and not up to 1500.
    int mixed = 0;
    for (int i = 0; i < kItems; ++i) {
      if (store.GetString("item" + std::to_string(i)) != Payload(gen, i)) ++mixed;
    }
    EXPECT_EQ(mixed, 0) << "items not from generation " << gen;
    // The next round writes on in the same file, above the generation found there, so rows left
    // from this round cannot pass for new ones.
    nextGen = gen + 1;
  }
  EXPECT_TRUE(DamagedCopies().empty());
}

}  // namespace
}  // namespace hm::test
