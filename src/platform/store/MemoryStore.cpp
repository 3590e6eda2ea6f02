#include "platform/store/MemoryStore.h"

namespace eng {

bool MemoryStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void MemoryStore::DeleteKey(std::string_view key) {
  if (auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
}

void MemoryStore::DeleteAll() { entries_.clear(); }

void MemoryStore::Set(std::string_view key, Value value) {
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second = std::move(value);
    return;
  }
  entries_.emplace(std::string(key), std::move(value));
}

void MemoryStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

std::int32_t MemoryStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  const auto* value = std::get_if<std::int32_t>(&it->second);
  return value ? *value : defaultValue;
}

void MemoryStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(defaultValue);
  const auto* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

}  // namespace eng
