#include "platform/store/MemoryStore.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/engine/KeptStorage.h"

namespace eng {
namespace {
using Entry = MemoryStore::Entries::node_type;

// Entries let go of by stores before, key and text storage and all, for the new keys of stores to come:
// a store made afresh for a match then writes its first entries in play without allocating.
constexpr std::size_t kKeptEntries = 256;

std::mutex g_keptMutex;

std::vector<Entry>& KeptEntries() {
  static auto* kept = [] {  // outlives every store, static ones included
    auto* entries = new std::vector<Entry>();
    entries->reserve(kKeptEntries);
    return entries;
  }();
  return *kept;
}

void KeepEntry(Entry entry) {
  if (!kKeepsStorage) return;
  std::lock_guard lock(g_keptMutex);
  std::vector<Entry>& kept = KeptEntries();
  if (kept.size() < kKeptEntries) kept.push_back(std::move(entry));
}

// A kept entry whose key, and text when one is set, fit in its storage; else the newest kept; else none.
Entry TakeKeptEntry(std::size_t keySize, std::size_t textSize) {
  if (!kKeepsStorage) return {};
  std::lock_guard lock(g_keptMutex);
  std::vector<Entry>& kept = KeptEntries();
  if (kept.empty()) return {};
  auto fits = [&](const Entry& entry) {
    const auto* text = std::get_if<std::string>(&entry.mapped());
    return entry.key().capacity() >= keySize && (textSize == 0 || (text && text->capacity() >= textSize));
  };
  auto found = std::find_if(kept.rbegin(), kept.rend(), fits);
  auto at = found == kept.rend() ? kept.end() - 1 : std::prev(found.base());
  Entry entry = std::move(*at);
  kept.erase(at);
  return entry;
}

// A text set into a value that holds one keeps its storage.
void Assign(MemoryStore::Value& slot, std::string_view text) {
  if (auto* held = std::get_if<std::string>(&slot))
    held->assign(text);
  else
    slot = std::string(text);
}

void Assign(MemoryStore::Value& slot, std::int32_t value) { slot = value; }

std::size_t TextSize(std::string_view text) { return text.size(); }
std::size_t TextSize(std::int32_t) { return 0; }
}  // namespace

MemoryStore::~MemoryStore() { DeleteAll(); }

bool MemoryStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void MemoryStore::DeleteKey(std::string_view key) {
  if (auto it = entries_.find(key); it != entries_.end()) KeepEntry(entries_.extract(it));
}

void MemoryStore::DeleteAll() {
  while (!entries_.empty()) KeepEntry(entries_.extract(entries_.begin()));
}

void MemoryStore::Set(std::string_view key, Value value) {
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second = std::move(value);
    return;
  }
  entries_.emplace(std::string(key), std::move(value));
}

template <class Held>
void MemoryStore::Put(std::string_view key, Held value) {
  if (auto it = entries_.find(key); it != entries_.end()) {
    Assign(it->second, value);
    return;
  }
  Entry entry = TakeKeptEntry(key.size(), TextSize(value));
  if (entry.empty()) {
    Assign(entries_.emplace(std::string(key), Value()).first->second, value);
    return;
  }
  entry.key().assign(key);
  Assign(entry.mapped(), value);
  entries_.insert(std::move(entry));
}

void MemoryStore::SetInt(std::string_view key, std::int32_t value) { Put(key, value); }

std::int32_t MemoryStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  const auto* value = std::get_if<std::int32_t>(&it->second);
  return value ? *value : defaultValue;
}

void MemoryStore::SetString(std::string_view key, std::string_view value) { Put(key, value); }

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(defaultValue);
  const auto* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

}  // namespace eng
