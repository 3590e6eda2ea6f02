/*
 * Decodes the stored text into a MemoryStore once, at construction; changes then go to that map
 * and set pending_, and Flush encodes the whole map again only when the flag is set.
 */
#include "platform/store/web/WebStore.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/store/StoreText.h"
#include "platform/store/web/WebStorage.h"

namespace eng {

WebStore::WebStore(std::string name) : name_(std::move(name)) {
  std::optional<std::string> stored = ReadWebText(name_);
  if (!stored) return;
  try {
    for (auto& [key, value] : DecodeStoreText(*stored)) values_.Set(key, std::move(value));
  } catch (const std::invalid_argument& error) {
    // Throwing from the constructor means the destructor never runs, so no Flush can replace the
    // refused text.
    throw StoreError(WebTextPlace(name_), error.what());
  }
}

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
  WriteWebText(name_, EncodeStoreText(values_.AllEntries()));
  // Reached only when the write did not throw.
  pending_ = false;
}

}  // namespace eng
