#pragma once
// The web build's key-value store: the whole store as one text (StoreText.h) under one name in the
// browser's localStorage, or in a file of that name under node (orbchain-sim --store FILE). Every entry
// is held in memory from the moment the store opens; Flush writes them all in one write, so a flush is
// kept whole or not at all, as the file store's one commit is.
//
// A text under the name that is not an orbchain store is refused with a StoreError naming it, and is
// never written over.
#include <string>
#include <string_view>

#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"

namespace eng {

class WebStore : public KeyValueStore {
 public:
  // Reads the store under `name`, or starts an empty one when there is none. Throws StoreError.
  explicit WebStore(std::string name);
  // Flushes what has not been flushed; a failure is logged as a warning, not thrown.
  ~WebStore() override;
  WebStore(const WebStore&) = delete;
  WebStore& operator=(const WebStore&) = delete;

  bool HasKey(std::string_view key) const override { return values_.HasKey(key); }
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  // Throws StoreError when the storage refuses the write (full, or turned off); the changes then stay
  // pending for the next flush.
  void Flush() override;

  void SetInt(std::string_view key, std::int32_t value) override;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override {
    return values_.GetInt(key, defaultValue);
  }
  void SetString(std::string_view key, std::string_view value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return values_.GetString(key, defaultValue);
  }

  const std::string& Name() const { return name_; }
  bool HasPendingChanges() const { return pending_; }

 private:
  std::string name_;
  MemoryStore values_;
  bool pending_ = false;
};

}  // namespace eng
