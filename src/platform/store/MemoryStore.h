#pragma once
// The key-value store held in memory only: for tests, and the in-memory view of the file store.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store/KeyValueStore.h"

namespace eng {

class MemoryStore : public KeyValueStore {
 public:
  using Value = std::variant<std::int32_t, std::string>;
  using Entries = std::map<std::string, Value, std::less<>>;

  MemoryStore() = default;
  MemoryStore(const MemoryStore&) = default;
  MemoryStore& operator=(const MemoryStore&) = default;
  // Its entries are kept for the stores to come (see MemoryStore.cpp).
  ~MemoryStore() override;

  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void Flush() override { ++flushCount_; }

  void SetInt(std::string_view key, std::int32_t value) override;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  void SetString(std::string_view key, std::string_view value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;

  // For tests: every entry, and how often Flush was called.
  const Entries& AllEntries() const { return entries_; }
  int FlushCount() const { return flushCount_; }

  // Sets an entry of either kind (used by the file store when it loads).
  void Set(std::string_view key, Value value);

 private:
  // Sets an int or a text, in the storage the key's entry or a kept entry has.
  template <class Held>
  void Put(std::string_view key, Held value);

  Entries entries_;
  int flushCount_ = 0;
};

}  // namespace eng
