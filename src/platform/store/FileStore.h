#pragma once
// The key-value store in an SQLite file: one table, WAL journal, synchronous=FULL. Every entry is held in
// memory from the moment the store opens; changes wait in memory and Flush writes them in one
// transaction, so a flush is one commit and a crash keeps every flush that returned.
//
// The file is marked as an orbchain store (SQLite application_id and user_version). A file that is not
// one (not a database, another program's database, a newer format) is refused with a StoreError naming
// it, and is never written to, replaced or removed. The store holds the file's lock while it is open, so a
// second program opening the same file is refused too. A write-ahead log beside the file that SQLite could
// not use (a folder, a link, a file it cannot open) is refused naming the log, and left as it is. A row
// the store cannot hold (a real number, an integer beyond 32 bits, put there by hand) reads as the
// caller's default, with a warning, and stays in the file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

struct FileStoreSettings {
  // The folder of the store file. Missing folders on the way are created with user-only permissions
  // (0700); the file itself is created with 0600.
  std::filesystem::path folder;
  std::string fileName = "prefs.db";

  std::filesystem::path File() const { return folder / fileName; }
};

// The player's data folder: $XDG_DATA_HOME/orbchain when XDG_DATA_HOME is set to an absolute path, else
// ~/.local/share/orbchain (home from $HOME, else the password database). The only place the store reads
// the environment; programs call it to fill FileStoreSettings. Throws std::runtime_error when no home
// folder can be found.
std::filesystem::path DefaultDataFolderFromEnvironment();

class FileStore : public KeyValueStore {
 public:
  // The mark in the file's header: application_id "ORBC" and the schema version in user_version.
  static constexpr std::uint32_t APPLICATION_ID = 0x4F524243;
  static constexpr std::int32_t SCHEMA_VERSION = 1;

  // Opens the store, creating the folder and a new store file when there is none. Throws StoreError.
  explicit FileStore(const FileStoreSettings& settings);
  // Flushes what has not been flushed; a failure is logged as a warning, not thrown.
  ~FileStore() override;
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  bool HasKey(std::string_view key) const override { return values_.HasKey(key); }
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  // Throws StoreError when the commit fails; the changes then stay pending for the next flush.
  void Flush() override;

  void SetInt(std::string_view key, std::int32_t value) override;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override {
    return values_.GetInt(key, defaultValue);
  }
  void SetString(std::string_view key, std::string_view value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return values_.GetString(key, defaultValue);
  }

  const std::filesystem::path& File() const { return file_; }
  // Every entry as the store holds it now (flushed or not), for tests.
  const MemoryStore::Entries& AllEntries() const { return values_.AllEntries(); }
  // Whether changes are waiting for a flush.
  bool HasPendingChanges() const { return clearAll_ || !pending_.empty(); }

 private:
  void Open();
  void InitialiseEmptyDatabase();
  void Load();
  void Prepare(sqlite3_stmt** statement, const char* sql);
  void Exec(const char* sql);
  [[noreturn]] void Fail(const std::string& what, int code) const;
  void Close() noexcept;

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;

  MemoryStore values_;
  // Changes since the last flush: a value to write, or none for a deletion; clearAll_ empties the table
  // first.
  std::map<std::string, std::optional<MemoryStore::Value>, std::less<>> pending_;
  bool clearAll_ = false;
};

}  // namespace eng
