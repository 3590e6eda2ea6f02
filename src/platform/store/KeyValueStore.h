#pragma once
// The engine's persistent key-value store: what the protected preference store and the plain
// saved entries ask of it, and nothing more.
//
// One entry per key, holding either an integer or a text. Setting a value of one kind under a key
// replaces whatever the key held, of either kind. Reading a key as the kind it does not hold returns the
// caller's default, just as reading a missing key does; HasKey is true for an entry of either kind.
// Texts are byte strings: any bytes, NUL included, come back exactly as they were set.
// Reads see every write at once; only Flush makes them durable.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Makes every change so far durable, all of them or none (a file store writes them in one commit).
  virtual void Flush() = 0;

  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
};

// A store file that cannot be opened, read or written; the message names the file and what is wrong.
class StoreError : public std::runtime_error {
 public:
  StoreError(const std::filesystem::path& file, const std::string& what)
      : std::runtime_error("key-value store " + file.string() + ": " + what), file_(file) {}
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
};

}  // namespace eng
