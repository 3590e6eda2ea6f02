#include "platform/store/FileStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/TextEscape.h"
#include "platform/engine/UserDataFolder.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* CREATE_TABLE =
    "CREATE TABLE entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value NOT NULL CHECK (typeof(value) = 'blob' OR"
    " (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647))"
    ") WITHOUT ROWID";

std::string SystemError(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Creates every missing folder on the way to `folder` with exactly 0700; folders that exist stay as they are.
void EnsureFolder(const fs::path& file, const fs::path& folder) {
  if (folder.empty()) return;
  fs::path partial;
  for (const fs::path& part : folder) {
    partial /= part;
    struct stat info {};
    if (::stat(partial.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) throw StoreError(file, partial.string() + " is not a folder");
      continue;
    }
    if (errno != ENOENT) throw StoreError(file, SystemError("cannot reach the folder " + partial.string(), errno));
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
      throw StoreError(file, SystemError("cannot create the folder " + partial.string(), errno));
    ::chmod(partial.c_str(), 0700);  // exactly user-only, whatever the umask
  }
}

// Creates the store file (empty, 0600) when there is none; true when it was created here.
bool EnsureFile(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) throw StoreError(file, "is not a regular file");
    return false;
  }
  if (errno != ENOENT) throw StoreError(file, SystemError("cannot reach the file", errno));
  int fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    throw StoreError(file, SystemError("cannot create the file", errno));
  }
  ::fchmod(fd, 0600);
  ::close(fd);
  return true;
}

std::uint32_t BigEndian32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

// Looks at the file's header before SQLite touches it, so that a file that is not ours is left exactly as
// it is (SQLite would roll back its journals or checkpoint its log). An empty file is a new store.
void CheckHeader(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw StoreError(file, SystemError("cannot open the file", errno));
  std::array<unsigned char, 100> header{};
  std::size_t got = 0;
  while (got < header.size()) {
    ssize_t n = ::read(fd, header.data() + got, header.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      ::close(fd);
      throw StoreError(file, SystemError("cannot read the file", error));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got == 0) return;
  static constexpr char MAGIC[] = "SQLite format 3";  // 16 bytes with its NUL, as in the header
  if (got < header.size() || std::memcmp(header.data(), MAGIC, sizeof MAGIC) != 0)
    throw StoreError(file, "is not an SQLite database, so not an orbchain store; it is left as it is");
  std::uint32_t applicationId = BigEndian32(header.data() + 68);
  if (applicationId != FileStore::APPLICATION_ID) {
    char id[16];
    std::snprintf(id, sizeof id, "0x%08X", applicationId);
    throw StoreError(file, std::string("is an SQLite database of another program (application id ") + id +
                               "), not an orbchain store; it is left as it is");
  }
}

// SQLite reports a write-ahead log it cannot use only as "unable to open database file"; this names the
// log and what is wrong with it, before SQLite touches anything, and leaves it as it is.
void CheckWriteAheadLog(const fs::path& file) {
  std::string wal = file.string() + "-wal";
  auto damaged = [&](const std::string& what) {
    return StoreError(file,
                      "its write-ahead log " + wal + " is damaged or unreadable: " + what + "; it is left as it is");
  };
  struct stat info {};
  if (::lstat(wal.c_str(), &info) != 0) {
    if (errno == ENOENT) return;
    throw damaged(SystemError("cannot reach it", errno));
  }
  if (S_ISLNK(info.st_mode)) throw damaged("it is a symbolic link, not the store's own file");
  if (S_ISDIR(info.st_mode)) throw damaged("it is a folder");
  if (!S_ISREG(info.st_mode)) throw damaged("it is not a regular file");
  int fd = ::open(wal.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) throw damaged(SystemError("cannot open it for reading and writing", errno));
  ::close(fd);
}

// A key as it shows in a message.
std::string Printable(const std::string& key) { return EscapeBytes(key, Quotes::Escaped); }

}  // namespace

fs::path DefaultDataFolderFromEnvironment() {
  fs::path folder = UserDataFolder();
  if (folder.empty()) throw std::runtime_error("no home folder: set HOME or XDG_DATA_HOME");
  return folder;
}

FileStore::FileStore(const FileStoreSettings& settings) : file_(settings.File()) {
  try {
    Open();
  } catch (...) {
    Close();
    throw;
  }
}

FileStore::~FileStore() {
  if (HasPendingChanges()) {
    try {
      Flush();
    } catch (const std::exception& error) {
      Log::Warning(std::string("changes not saved when closing: ") + error.what());
    }
  }
  Close();
}

void FileStore::Close() noexcept {
  for (sqlite3_stmt* statement : {upsert_, erase_, eraseAll_, begin_, commit_}) sqlite3_finalize(statement);
  upsert_ = erase_ = eraseAll_ = begin_ = commit_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void FileStore::Fail(const std::string& what, int code) const {
  int primary = code & 0xFF;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    throw StoreError(file_, what + ": the file is in use by another program");
  if (primary == SQLITE_NOTADB)
    throw StoreError(file_, what + ": not an SQLite database, so not an orbchain store; it is left as it is");
  std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  throw StoreError(file_, what + ": " + detail);
}

void FileStore::Exec(const char* sql) {
  int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) Fail(std::string("cannot run \"") + sql + "\"", code);
}

void FileStore::Prepare(sqlite3_stmt** statement, const char* sql) {
  int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
  if (code != SQLITE_OK) Fail(std::string("cannot prepare \"") + sql + "\"", code);
}

void FileStore::Open() {
  EnsureFolder(file_, file_.parent_path());
  EnsureFile(file_);
  CheckHeader(file_);
  CheckWriteAheadLog(file_);

  // Read-write but never create: the file was made above with its permissions.
  int code = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) Fail("cannot open", code);
  sqlite3_extended_result_codes(db_, 1);
  // One program at a time: the lock is taken at the first read and held until the store closes (and in
  // WAL mode no shared-memory file is needed).
  Exec("PRAGMA locking_mode=EXCLUSIVE");

  auto queryInt = [this](const char* sql) {
    sqlite3_stmt* statement = nullptr;
    Prepare(&statement, sql);
    int step = sqlite3_step(statement);
    std::int64_t value = step == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
    sqlite3_finalize(statement);
    if (step != SQLITE_ROW) Fail(std::string("cannot read \"") + sql + "\"", step);
    return value;
  };
  auto applicationId = static_cast<std::uint32_t>(queryInt("PRAGMA application_id"));
  std::int64_t version = queryInt("PRAGMA user_version");
  std::int64_t schemaObjects = queryInt("SELECT count(*) FROM sqlite_master");

  if (applicationId == 0 && version == 0 && schemaObjects == 0) {
    InitialiseEmptyDatabase();  // a new file, or one whose creation was cut short
  } else if (applicationId != APPLICATION_ID) {
    throw StoreError(file_, "is not an orbchain store; it is left as it is");
  } else if (version != SCHEMA_VERSION) {
    throw StoreError(file_, "has store format " + std::to_string(version) + ", this program reads format " +
                                std::to_string(SCHEMA_VERSION) + "; it is left as it is");
  } else if (queryInt("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'entries'") != 1) {
    throw StoreError(file_, "is marked as an orbchain store but has no entries table; it is left as it is");
  }

  {
    sqlite3_stmt* statement = nullptr;
    Prepare(&statement, "PRAGMA journal_mode=WAL");
    int step = sqlite3_step(statement);
    std::string mode =
        step == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)) : std::string();
    sqlite3_finalize(statement);
    if (step != SQLITE_ROW) Fail("cannot switch to the WAL journal", step);
    if (mode != "wal") throw StoreError(file_, "cannot switch to the WAL journal (the journal is " + mode + ")");
  }
  Exec("PRAGMA synchronous=FULL");

  Load();
  Prepare(&upsert_, "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)");
  Prepare(&erase_, "DELETE FROM entries WHERE key = ?1");
  Prepare(&eraseAll_, "DELETE FROM entries");
  Prepare(&begin_, "BEGIN IMMEDIATE");
  Prepare(&commit_, "COMMIT");
}

void FileStore::InitialiseEmptyDatabase() {
  // One transaction (in the rollback journal, before the switch to WAL), so that the file's first page is
  // written with the mark already in it: a file is either empty or marked.
  Exec("BEGIN IMMEDIATE");
  try {
    Exec(("PRAGMA application_id=" + std::to_string(static_cast<std::int32_t>(APPLICATION_ID))).c_str());
    Exec(("PRAGMA user_version=" + std::to_string(SCHEMA_VERSION)).c_str());
    Exec(CREATE_TABLE);
    Exec("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void FileStore::Load() {
  sqlite3_stmt* statement = nullptr;
  Prepare(&statement, "SELECT key, value FROM entries");
  // A row the store cannot hold (edited by hand past the table's check) is left out, so it reads as the
  // caller's default like any entry the game cannot use, and stays in the file untouched.
  auto leaveOut = [this](const std::string& key, const char* holds) {
    Log::Warning("key-value store " + file_.string() + ": the entry \"" + Printable(key) + "\" holds " + holds +
                 ", neither a 32-bit integer nor a text; it reads as the default and stays in the file");
  };
  int step;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(statement, 0)),
                    static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    switch (sqlite3_column_type(statement, 1)) {
      case SQLITE_INTEGER: {
        std::int64_t value = sqlite3_column_int64(statement, 1);
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
          leaveOut(key, "an integer beyond 32 bits");
        else
          values_.Set(key, static_cast<std::int32_t>(value));
        break;
      }
      case SQLITE_BLOB:
      case SQLITE_TEXT: {
        const void* bytes = sqlite3_column_blob(statement, 1);
        std::size_t size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 1));
        values_.Set(key, std::string(static_cast<const char*>(bytes), size));
        break;
      }
      case SQLITE_FLOAT:
        leaveOut(key, "a real number");
        break;
      default:
        leaveOut(key, "no value");
        break;
    }
  }
  sqlite3_finalize(statement);
  if (step != SQLITE_DONE) Fail("cannot read the entries", step);
}

void FileStore::DeleteKey(std::string_view key) {
  if (!values_.HasKey(key)) return;
  values_.DeleteKey(key);
  if (auto it = pending_.find(key); it != pending_.end())
    it->second.reset();
  else
    pending_.emplace(std::string(key), std::nullopt);
}

void FileStore::DeleteAll() {
  values_.DeleteAll();
  pending_.clear();
  clearAll_ = true;
}

void FileStore::SetInt(std::string_view key, std::int32_t value) {
  values_.SetInt(key, value);
  pending_.insert_or_assign(std::string(key), MemoryStore::Value(value));
}

void FileStore::SetString(std::string_view key, std::string_view value) {
  values_.SetString(key, value);
  pending_.insert_or_assign(std::string(key), MemoryStore::Value(std::string(value)));
}

void FileStore::Flush() {
  if (!HasPendingChanges()) return;
  auto run = [this](sqlite3_stmt* statement, const char* what) {
    int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code != SQLITE_DONE) Fail(what, code);
  };
  run(begin_, "cannot start the flush");
  try {
    if (clearAll_) run(eraseAll_, "cannot delete all entries");
    for (const auto& [key, value] : pending_) {
      if (!value) {
        sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        run(erase_, "cannot delete an entry");
        continue;
      }
      sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (const auto* number = std::get_if<std::int32_t>(&*value)) {
        sqlite3_bind_int(upsert_, 2, *number);
      } else {
        const std::string& text = std::get<std::string>(*value);
        if (text.empty())
          sqlite3_bind_zeroblob(upsert_, 2, 0);  // a null pointer would bind NULL, not an empty text
        else
          sqlite3_bind_blob(upsert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      }
      run(upsert_, "cannot write an entry");
    }
    run(commit_, "cannot commit the flush");
  } catch (...) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;  // the changes stay pending
  }
  pending_.clear();
  clearAll_ = false;
}

}  // namespace eng
