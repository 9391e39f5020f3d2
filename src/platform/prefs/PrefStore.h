#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hm {

/// The player's persistent key-value settings and progress, kept in one
/// SQLite file. Reads and writes work on a copy in memory; only Save() and
/// DeleteAll() touch the file. A file that cannot be used never stops the
/// game: the store then starts empty, or, when the file can be read but not
/// written (read-only, in a read-only folder, on a full disk), with its values
/// and new progress in memory only; either way it says so in one line on
/// stderr. A file another program holds locked never makes the game wait:
/// its values are read as they stand, and saves it refuses wait in memory
/// until Retry() finds it free; they are also kept, atomically, in a side file
/// beside the store ("<store>.unsaved"), which the next Open() applies before
/// anything else is read, so that neither the end of the run nor a kill
/// loses them.
class PrefStore {
 public:
  PrefStore();
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  /// Loads the file at path, creating it and its missing folders if needed.
  /// Unsaved changes of a previously opened store are dropped. Returns false
  /// when it had to fall back: a damaged file, or one whose prefs table is not
  /// exactly the store's own (another shape, a foreign trigger or index), is
  /// moved aside (never deleted) and replaced by a fresh one; a file that can
  /// only be read is loaded and kept from saves (when its log cannot be read
  /// in place, from a copy of the two in the temporary folder); a file another
  /// program holds is loaded as it stands and written once free; an unusable
  /// path, or one that is not a regular file (a pipe, say, here or where
  /// SQLite keeps its log), leaves the store in memory only. Either way the
  /// store is usable afterwards.
  bool Open(const std::string& path);
  /// Starts an empty store with no file; Save() then keeps nothing but succeeds.
  void OpenInMemory();
  /// The files the store at path consists of: the file, the ones SQLite keeps
  /// beside it and the side file of changes it could not take yet.
  static std::vector<std::string> FilesOf(const std::string& path);
  /// $XDG_DATA_HOME/hackmire/prefs.sqlite, else
  /// $HOME/.local/share/hackmire/prefs.sqlite, else "prefs.sqlite" in the
  /// working folder.
  static std::string DefaultPath();

  /// The int stored under key; defaultValue when missing or stored as text.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  /// The text stored under key (any bytes, UTF-8 expected); defaultValue when
  /// missing or stored as an int.
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  /// Stores an int under key, replacing any value of either kind. Kept in
  /// memory until Save().
  void SetInt(const std::string& key, int value);
  /// Stores a text under key, replacing any value of either kind. Kept in
  /// memory until Save().
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  /// Removes key; kept in memory until Save().
  void DeleteKey(const std::string& key);
  /// Removes every key from memory and, in one committed transaction, from
  /// the file at once. If the file cannot be cleared the next Save() retries.
  void DeleteAll();
  /// Writes every change since the last successful Save() in one durable
  /// transaction; blocks on fsync, never on another program's lock. On
  /// failure logs one line (once for a whole wait on a held file), keeps the
  /// changes pending for a later retry and returns false. Always false,
  /// without a log line, when Open() could not get a usable file at all.
  bool Save();
  /// Call once a frame: while another program holds the file, tries again,
  /// without waiting, every few calls to write what waits; otherwise nothing.
  void Retry();
  /// Call at the end of the run: while another program holds the file, tries
  /// again for up to `seconds`; what is still waiting then stays in the side
  /// file for the next start, said in one line. True when nothing waits.
  bool Settle(double seconds);

  /// Opens a batch: until the matching EndBatch(), Save() only notes that a
  /// save is wanted, so every change of the batch reaches the file in one
  /// transaction, all of it or none. Batches nest; only the outermost counts.
  void BeginBatch();
  /// Closes a batch; the outermost one runs the Save() that was asked for
  /// inside it and returns its result (true when none was asked for).
  bool EndBatch();

  /// How many saves have run since Open(): each is one transaction (batched saves count once).
  int SaveCount() const { return saveCount_; }

  /// The file in use; empty when the store lives in memory only.
  const std::string& Path() const { return path_; }

  /// A stored value: an int or a text.
  using Value = std::variant<int, std::string>;
  /// Every key and value as the game sees them now, saved or not.
  const std::map<std::string, Value>& Values() const { return values_; }

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Db = std::unique_ptr<sqlite3, DbCloser>;
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
  /// Ok: ready to save. Damaged: to be moved aside. Unusable: nothing read.
  /// ReadOnly: the values are in, but the file cannot take saves. Busy: the
  /// values are in, but another program holds the file for now.
  /// BusyUnread: another program holds it against readers too.
  enum class LoadResult { Ok, Damaged, Unusable, ReadOnly, Busy, BusyUnread };
  /// Copy: a throwaway copy, opened for writing so that SQLite may finish
  /// its log, then read only.
  enum class Access { ReadWrite, ReadOnly, Immutable, Copy };

  void Close();
  bool OpenFile(const std::string& path);
  void Set(const std::string& key, Value value);
  LoadResult Load(const std::string& path, std::string& why);
  LoadResult LoadWith(const std::string& path, Access access, std::string& why);
  /// Reads the values without a lock and without writing beside the file:
  /// as it stands or, with a log beside it, through a copy; false (why set)
  /// when neither gives them.
  bool ReadSnapshot(const std::string& path, std::string& why);
  /// SQLITE_OK when every schema entry of the prefs table is ours; hasTable
  /// tells whether the table is there yet.
  int CheckTable(bool& hasTable, std::string& why);
  bool ReplaceDamaged(const std::string& path, const std::string& why);
  /// Logs line and leaves the store in memory only; always false.
  bool FallBack(const std::string& line, bool keepValues);
  int FirstText(const char* sql, std::string& out);
  int ReadAll(std::map<std::string, Value>& out);
  bool Prepare();
  /// One try at what is pending, reconnecting first if the file was held.
  bool Write();
  /// Opens the file that was held for writing, its values under this game's
  /// changes; false while it is still held, or when it cannot be written.
  bool Reconnect();
  /// SQLite's code for the transaction of what is pending.
  int WritePending();
  std::string DbError() const;
  std::string UnsavedPath() const { return path_ + kUnsavedSuffix; }
  /// Applies the side file a run left when the store was held, as changes of
  /// this run, and saves them; moves a damaged one aside.
  void ApplyUnsaved();
  /// Keeps what is pending in the side file, atomically; once per change.
  void KeepUnsaved();
  /// Removes the side file once the store holds everything it held.
  void DropUnsaved();

  static constexpr const char* kUnsavedSuffix = ".unsaved";

  std::map<std::string, Value> values_;
  /// Changes since the last successful Save(); an empty optional is a delete.
  std::map<std::string, std::optional<Value>> pending_;
  /// DeleteAll() could not clear the file, so the next Save() must.
  bool pendingClear_ = false;
  /// Open batches, and whether a Save() was asked for inside them.
  int batchDepth_ = 0;
  int saveCount_ = 0;
  bool batchSave_ = false;
  /// Open() fell back to memory only, so nothing can ever be saved.
  bool fellBack_ = false;
  /// Another program held the file at Open(): no connection until it is free.
  bool waiting_ = false;
  /// The last try found the file held; Retry() tries again.
  bool busy_ = false;
  int retryCalls_ = 0;
  /// Counts changes, so that the side file is written once per change, not once per try.
  long long changes_ = 0;
  long long unsavedChanges_ = -1;  ///< the count the side file holds; -1 when there is none
  std::string path_;
  // Declared before the statements so that they are finalized first.
  Db db_;
  Stmt upsert_;
  Stmt erase_;
};

}  // namespace hm
