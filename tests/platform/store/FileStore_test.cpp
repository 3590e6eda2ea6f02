// The SQLite file store: where it lives, its permissions, what a flush makes durable, and the files it
// refuses (and leaves exactly as they were).
#include "platform/store/FileStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "support/TempFolder.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

// Returns the permission bits with setuid, setgid and sticky, but without the file type, so a mode
// compares directly with a value such as 0600.
mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Runs SQL on a database file with SQLite directly (to make files that are not ours).
void RunSql(const fs::path& file, const std::string& sql) {
  // The message is copied before SQLite frees it, and the database is closed before the final
  // check, so a failing statement leaves no open handle. A failed assertion here returns from this
  // helper only; the calling test goes on.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(code, SQLITE_OK) << message;
}

// The error the store gives for a file, or none when it opens.
std::optional<std::string> OpenError(const FileStoreSettings& settings) {
  // A store that opens is closed again on return, so the call leaves no lock behind. Exceptions
  // other than StoreError pass through and fail the test.
  try {
    FileStore store(settings);
    return std::nullopt;
  } catch (const StoreError& error) {
    EXPECT_EQ(error.File(), settings.File());
    return std::string(error.what());
  }
}

// The file and every file SQLite might have put beside it.
struct Snapshot {
  // Take it before the attempt to open, with no journal files beside the database: ExpectUntouched
  // treats any it finds as newly created.
  explicit Snapshot(const fs::path& file) : file(file), bytes(ReadFileBytes(file)) {}
  void ExpectUntouched() const {
    EXPECT_EQ(ReadFileBytes(file), bytes) << file << " was changed";
    for (const char* suffix : {"-wal", "-shm", "-journal"})
      EXPECT_FALSE(fs::exists(file.string() + suffix)) << file << suffix << " was created";
  }
  fs::path file;
  std::string bytes;
};

TEST(FileStore, CreatesMissingFoldersAndTheFileWithUserOnlyPermissions) {
  TempFolder temp;
  FileStoreSettings settings{temp / "data" / "orbchain"};
  // With a mask of 0, a folder made with the usual 0777 would really end up as 0777, so 0700 shows
  // that the store asks for the narrow mode itself.
  mode_t oldMask = ::umask(0);  // the permissions must not depend on the umask
  {
    FileStore store(settings);
    store.SetInt("a", 1);
    store.Flush();
  }
  ::umask(oldMask);
  EXPECT_EQ(ModeOf(temp / "data"), 0700u);
  EXPECT_EQ(ModeOf(temp / "data" / "orbchain"), 0700u);
  EXPECT_EQ(ModeOf(settings.File()), 0600u);
  EXPECT_EQ(settings.File(), temp / "data" / "orbchain" / "prefs.db");
}

TEST(FileStore, LeavesTheModeOfAnExistingFolderAlone) {
  TempFolder temp;
  // The umask also applies to create_directory, so the chmod below sets the exact mode that the
  // test later expects to find unchanged.
  fs::create_directory(temp / "shared");
  ::chmod((temp / "shared").c_str(), 0755);
  FileStore store(FileStoreSettings{temp / "shared", "mine.db"});
  EXPECT_EQ(ModeOf(temp / "shared"), 0755u);
  EXPECT_EQ(ModeOf(temp / "shared" / "mine.db"), 0600u);
}

TEST(FileStore, MarksItsFileAndUsesTheWalJournal) {
  TempFolder temp;
  FileStoreSettings settings{temp.Path()};
  {
    FileStore store(settings);
    store.SetInt("a", 1);
    store.Flush();
  }
  // Read after the store has closed: in WAL mode the newest pages may sit in the log until the
  // last connection closes and moves them into the main file.
  std::string bytes = ReadFileBytes(settings.File());
  ASSERT_GE(bytes.size(), 100u);
  EXPECT_EQ(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
  // The header stores this number with its highest byte first: 1330790979 is 0x4F524243, the
  // letters O, R, B, C.
  EXPECT_EQ(bytes.substr(68, 4), "ORBC");                      // application_id
  EXPECT_EQ(bytes.substr(60, 4), std::string("\0\0\0\1", 4));  // user_version: store format 1
  EXPECT_EQ(bytes[18], 2);                                     // WAL: file format versions 2
  EXPECT_EQ(bytes[19], 2);
}

// A store flushes when it is closed, so unflushed changes can be seen to vanish only if a process
// ends without running the destructor. The child leaves both an added key and a deletion
// unflushed, and neither may show up afterwards.
TEST(FileStore, AFlushIsDurableAndOnlyAFlush) {
  TempFolder temp;
  FileStoreSettings settings{temp.Path()};
  // A child process flushes one value, sets another and ends without closing anything.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child is a copy of the test process, so no exception may escape into the test framework,
    // which would then run on in two processes. Exit code 3 tells the parent that the store
    // failed.
    try {
      FileStore store(settings);
      store.SetInt("flushed", 1);
      store.SetString("flushed text", "yes");
      store.Flush();
      store.SetInt("not flushed", 2);
      store.DeleteKey("flushed text");
      ::_exit(0);  // ends the process with the store still open: nothing flushes the last two changes
    } catch (...) {
      ::_exit(3);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  FileStore store(settings);
  EXPECT_EQ(store.GetInt("flushed", 0), 1);
  EXPECT_EQ(store.GetString("flushed text", ""), "yes");
  EXPECT_FALSE(store.HasKey("not flushed"));
}

// The inner scope ends without a Flush, so only the destructor can have written the value that the
// second store reads.
TEST(FileStore, ClosingFlushesWhatIsPending) {
  TempFolder temp;
  FileStoreSettings settings{temp.Path()};
  {
    FileStore store(settings);
    store.SetInt("a", 7);
    EXPECT_TRUE(store.HasPendingChanges());
  }
  FileStore store(settings);
  EXPECT_EQ(store.GetInt("a", 0), 7);
  EXPECT_FALSE(store.HasPendingChanges());
}

// A file of zero bytes holds nobody's data, so it is treated as a new store instead of being
// refused as something that is not a database.
TEST(FileStore, AnEmptyFileBecomesAStore) {
  TempFolder temp;
  FileStoreSettings settings{temp.Path()};
  WriteFileBytes(settings.File(), "");
  {
    FileStore store(settings);
    store.SetInt("a", 1);
  }
  // The store above must be closed by now, since a second open of a file in use is refused.
  EXPECT_EQ(FileStore(settings).GetInt("a", 0), 1);
}

TEST(FileStore, RefusesAFileThatIsNotADatabaseAndLeavesIt) {
  TempFolder temp;
  FileStoreSettings settings{temp.Path()};
  // A short text, a page's worth of filler without the SQLite signature, and the right signature
  // on a file of 26 bytes, far below the 100 of a full header. Neither enough length nor the
  // signature alone makes a file acceptable.
  for (std::string content : {std::string("player notes, not a database\n"), std::string(4096, '\x7f'),
                              std::string("SQLite format 3\0 but short", 26)}) {
    WriteFileBytes(settings.File(), content);
    Snapshot before(settings.File());
    std::optional<std::string> error = OpenError(settings);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(settings.File().string()), std::string::npos) << *error;
    EXPECT_NE(error->find("not an SQLite database"), std::string::npos) << *error;
    before.ExpectUntouched();
  }
}

TEST(FileStore, RefusesAnotherProgramsDatabaseAndLeavesIt) {
  TempFolder temp;
  FileStoreSettings settings{temp.Path()};
  // A valid SQLite database without the store's application id. It holds a table with a row, so
  // taking it over would mix the store's data with someone else's.
  RunSql(settings.File(), "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep me');");
  Snapshot before(settings.File());
  std::optional<std::string> error = OpenError(settings);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find(settings.File().string()), std::string::npos) << *error;
  EXPECT_NE(error->find("another program"), std::string::npos) << *error;
  before.ExpectUntouched();
}

TEST(FileStore, RefusesAnotherProgramsEmptyWalDatabase) {
  TempFolder temp;
  FileStoreSettings settings{temp.Path()};
  // There is no table here to give the other program away, just its application id. Reading a WAL
  // database normally creates the -wal and -shm files, so this also checks that the refusal comes
  // without leaving them behind.
  RunSql(settings.File(), "PRAGMA journal_mode=WAL; PRAGMA application_id=1234;");
  Snapshot before(settings.File());
  EXPECT_TRUE(OpenError(settings));
  before.ExpectUntouched();
}

TEST(FileStore, RefusesANewerStoreFormatAndLeavesIt) {
  TempFolder temp;
  FileStoreSettings settings{temp.Path()};
  {
    FileStore store(settings);
    store.SetInt("coins", 10);
  }
  // Only the version number changes, from 1 to 2; the mark and the table stay intact, so the
  // refusal can come from the number alone.
  RunSql(settings.File(), "PRAGMA user_version=2;");
  Snapshot before(settings.File());
  std::optional<std::string> error = OpenError(settings);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("format 2"), std::string::npos) << *error;
  before.ExpectUntouched();
}

TEST(FileStore, RefusesAMarkedFileWithoutItsTable) {
  TempFolder temp;
  FileStoreSettings settings{temp.Path()};
  // 1330790979 is the ORBC mark as a decimal number. With it and version 1 the file passes both of
  // those checks, leaving the table as the reason to refuse.
  RunSql(settings.File(), "PRAGMA application_id=1330790979; PRAGMA user_version=1; CREATE TABLE other (x);");
  std::optional<std::string> error = OpenError(settings);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("no entries table"), std::string::npos) << *error;
}

TEST(FileStore, RefusesASecondOpenWhileTheFirstHoldsTheFile) {
  TempFolder temp;
  FileStoreSettings settings{temp.Path()};
  FileStore first(settings);
  first.SetInt("a", 1);
  // After the flush nothing is pending, so the refusal below shows that an open store keeps hold
  // of its file between writes too.
  first.Flush();
  std::optional<std::string> error = OpenError(settings);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("in use"), std::string::npos) << *error;
  // The first store goes on working.
  first.SetInt("a", 2);
  EXPECT_NO_THROW(first.Flush());
}

TEST(FileStore, ClearErrorsForPathsItCannotUse) {
  TempFolder temp;
  WriteFileBytes(temp / "a file", "x");
  std::optional<std::string> error = OpenError(FileStoreSettings{temp / "a file" / "sub"});
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("is not a folder"), std::string::npos) << *error;

  // A folder now stands where the default file name points, so settings that give just the folder
  // run into it.
  fs::create_directory(temp / "prefs.db");
  error = OpenError(FileStoreSettings{temp.Path()});
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("not a regular file"), std::string::npos) << *error;

  if (::geteuid() != 0) {  // permissions do not stop root
    // A folder of its own is needed, because prefs.db directly under the temporary folder is
    // already a directory from the step above.
    fs::create_directory(temp / "locked");
    WriteFileBytes(temp / "locked" / "prefs.db", "");
    ::chmod((temp / "locked" / "prefs.db").c_str(), 0);
    error = OpenError(FileStoreSettings{temp / "locked"});
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("cannot open"), std::string::npos) << *error;
  }
}

// A row edited by hand past the table's check (the SQLite shell can switch the check off): the store
// opens, the row reads as the caller's default, is named in a warning and stays in the file.
struct HandEditedRow {
  const char* name;
  // Pasted unquoted into the INSERT, so it must be a complete SQL literal; 3.0 and 3 would be
  // stored as different types.
  const char* value;  // SQL
  // The part of the warning that follows the quoted key.
  const char* warning;
};

// The value of a row as SQLite reads it, or "none" when there is no such row.
std::string RowValue(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  // quote() gives the value as an SQL literal, which keeps types apart: a real reads as 3.0 and an
  // integer as 3. Comparing this text before and after thus also notices a silent conversion.
  sqlite3_prepare_v2(db, "SELECT quote(value) FROM entries WHERE key = ?1", -1, &statement, nullptr);
  sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_STATIC);
  // The text belongs to the statement, so it is copied into the string before the statement is
  // finalized.
  std::string value =
      sqlite3_step(statement) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)) : "none";
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return value;
}

TEST(FileStore, AHandEditedRowItCannotHoldReadsAsTheDefaultAndStays) {
  // The integers include the first values outside 32 bits on either side: the range runs from
  // -2147483648 to 2147483647. 3.0 counts as a real although it is whole, so it is not read as the
  // int 3.
  const HandEditedRow rows[] = {
      {"Real", "1.5", "holds a real number"},
      {"WholeReal", "3.0", "holds a real number"},
      {"AboveInt32", "2147483648", "holds an integer beyond 32 bits"},
      {"BelowInt32", "-2147483649", "holds an integer beyond 32 bits"},
      {"Int64Max", "9223372036854775807", "holds an integer beyond 32 bits"},
  };
  for (const HandEditedRow& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder temp;
    FileStoreSettings settings{temp.Path()};
    {
      FileStore store(settings);
      store.SetInt("coins", 12);
      store.SetString("name", "ada");
    }
    // The store has closed by now, so SQLite can write to the file. The key ends in an escape
    // character to check that the warning prints it as visible text, \x1B, and not as a raw
    // control byte.
    RunSql(settings.File(), std::string("PRAGMA ignore_check_constraints=ON; INSERT INTO entries VALUES ('bad\x1b', ") +
                                row.value + ");");
    std::string stored = RowValue(settings.File(), "bad\x1b");
    {
      LogCapture log;
      FileStore store(settings);
      // The row counts as absent for both types, so each getter returns the default it was given,
      // while the sound rows beside it still read normally.
      EXPECT_EQ(store.GetInt("bad\x1b", -7), -7);
      EXPECT_EQ(store.GetString("bad\x1b", "default"), "default");
      EXPECT_EQ(store.GetInt("coins", 0), 12);
      EXPECT_EQ(store.GetString("name", ""), "ada");
      EXPECT_TRUE(log.Contains(std::string("the entry \"bad\\x1B\" ") + row.warning));
      // Flushing a change to another key must not rewrite or drop the row the store could not
      // read; the checks after the scope compare it with its value before the store opened.
      store.SetInt("coins", 13);
      store.Flush();
    }
    EXPECT_EQ(RowValue(settings.File(), "bad\x1b"), stored);
    EXPECT_EQ(FileStore(settings).GetInt("coins", 0), 13);
  }
}

// A write-ahead log beside the store that SQLite could not use: refused naming the log, and nothing is
// removed or written.
TEST(FileStore, RefusesAWriteAheadLogItCannotUseNamingIt) {
  struct DamagedLog {
    const char* name;
    // Puts the unusable log at the given path. A plain function pointer is enough because the
    // lambdas capture nothing.
    void (*make)(const fs::path& wal);
    const char* fault;
  };
  const std::vector<DamagedLog> logs = {
      {"Folder", [](const fs::path& wal) { fs::create_directory(wal); }, "it is a folder"},
      {"DanglingLink", [](const fs::path& wal) { fs::create_symlink("/nonexistent/orbchain-wal", wal); },
       "it is a symbolic link"},
      {"LinkToAFile",
       [](const fs::path& wal) {
         // The target exists and is an ordinary file, unlike in the dangling case, so it is the
         // link itself that gets refused and not what it leads to.
         WriteFileBytes(wal.string() + ".elsewhere", "");
         fs::create_symlink(wal.string() + ".elsewhere", wal);
       },
       "it is a symbolic link"},
      {"Fifo", [](const fs::path& wal) { ASSERT_EQ(::mkfifo(wal.c_str(), 0600), 0); }, "it is not a regular file"},
      {"Unreadable",
       [](const fs::path& wal) {
         WriteFileBytes(wal, "");
         ::chmod(wal.c_str(), 0);
       },
       "cannot open it for reading and writing"},
  };
  for (const DamagedLog& log : logs) {
    if (std::string(log.name) == "Unreadable" && ::geteuid() == 0) continue;  // permissions do not stop root
    SCOPED_TRACE(log.name);
    TempFolder temp;
    FileStoreSettings settings{temp.Path()};
    {
      // Closing the store lets SQLite remove its own log, which leaves the path free for the one
      // that the case makes.
      FileStore store(settings);
      store.SetInt("coins", 12);
    }
    fs::path wal = settings.File().string() + "-wal";
    log.make(wal);
    std::string before = ReadFileBytes(settings.File());
    std::optional<std::string> error = OpenError(settings);
    ASSERT_TRUE(error);
    // The whole message is compared, so it has to name the store's file, the log and the fault. A
    // user can then tell which of the two files is in the way.
    EXPECT_NE(error->find("key-value store " + settings.File().string() + ": its write-ahead log " + wal.string() +
                          " is damaged or unreadable: " + log.fault),
              std::string::npos)
        << *error;
    EXPECT_EQ(ReadFileBytes(settings.File()), before);
    // symlink_status looks at the link itself. fs::exists would follow it and report the dangling
    // link as gone even though it is still there.
    EXPECT_TRUE(fs::symlink_status(wal).type() != fs::file_type::not_found);
  }
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied before the change, because setenv may invalidate the pointer that
  // getenv returned. A null value removes the variable, which is not the same as setting it to an
  // empty string.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // A variable that did not exist before is removed again, not left behind empty.
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Just the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultDataFolder, XdgDataHomeElseTheHomeFolder) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(DefaultDataFolderFromEnvironment(), fs::path("/srv/xdg/orbchain"));
  }
  // Unset, empty and relative values all fall back to the home folder. The cast gives the list one
  // element type, which a bare nullptr beside string literals would not.
  for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/path"}) {
    ScopedEnv xdg("XDG_DATA_HOME", ignored);
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(DefaultDataFolderFromEnvironment(), fs::path("/home/player/.local/share/orbchain"));
  }
}

}  // namespace
}  // namespace eng
