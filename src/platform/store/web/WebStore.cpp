#include "platform/store/web/WebStore.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/store/StoreText.h"

namespace {

// The text under the name, prefixed with '+' when there is one, '-' when there is none, or '!' and the
// storage's message when it cannot be read; malloc'd, for the caller to free.
// clang-format off
EM_JS(char*, orb_storage_read, (const char* name), {
  let answer;
  try {
    const text = globalThis.orbStorage.read(UTF8ToString(name));
    answer = text === null ? "-" : "+" + text;
  } catch (error) {
    answer = "!" + error;
  }
  const size = lengthBytesUTF8(answer) + 1;
  const copy = _malloc(size);
  stringToUTF8(answer, copy, size);
  return copy;
});

// The storage's message when the write failed, else null; malloc'd, for the caller to free.
EM_JS(char*, orb_storage_write, (const char* name, const char* text), {
  try {
    globalThis.orbStorage.write(UTF8ToString(name), UTF8ToString(text));
    return 0;
  } catch (error) {
    const answer = String(error);
    const size = lengthBytesUTF8(answer) + 1;
    const copy = _malloc(size);
    stringToUTF8(answer, copy, size);
    return copy;
  }
});

EM_JS(char*, orb_storage_where, (const char* name), {
  const answer = globalThis.orbStorage.where(UTF8ToString(name));
  const size = lengthBytesUTF8(answer) + 1;
  const copy = _malloc(size);
  stringToUTF8(answer, copy, size);
  return copy;
});
// clang-format on

std::string Taken(char* text) {
  std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
  return text ? std::string(text) : std::string();
}

}  // namespace

namespace eng {

WebStore::WebStore(std::string name) : name_(std::move(name)) {
  std::string stored = Taken(orb_storage_read(name_.c_str()));
  if (stored.empty() || stored[0] == '!')
    throw StoreError(Where(), "cannot be read: " + (stored.empty() ? std::string("no answer") : stored.substr(1)));
  if (stored[0] == '-') return;
  try {
    for (auto& [key, value] : DecodeStoreText(std::string_view(stored).substr(1))) values_.Set(key, std::move(value));
  } catch (const std::invalid_argument& error) {
    throw StoreError(Where(), error.what());
  }
}

std::string WebStore::Where() const { return Taken(orb_storage_where(name_.c_str())); }

WebStore::~WebStore() {
  try {
    Flush();
  } catch (const std::exception& error) {
    Log::Warning(error.what());
  }
}

void WebStore::DeleteKey(std::string_view key) {
  values_.DeleteKey(key);
  pending_ = true;
}

void WebStore::DeleteAll() {
  values_.DeleteAll();
  pending_ = true;
}

void WebStore::SetInt(std::string_view key, std::int32_t value) {
  values_.SetInt(key, value);
  pending_ = true;
}

void WebStore::SetString(std::string_view key, std::string_view value) {
  values_.SetString(key, value);
  pending_ = true;
}

void WebStore::Flush() {
  if (!pending_) return;
  std::string text = EncodeStoreText(values_.AllEntries());
  std::string failure = Taken(orb_storage_write(name_.c_str(), text.c_str()));
  if (!failure.empty()) throw StoreError(Where(), "cannot be written: " + failure);
  pending_ = false;
}

}  // namespace eng
