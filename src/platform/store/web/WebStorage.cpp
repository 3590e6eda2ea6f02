#include "platform/store/web/WebStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/store/KeyValueStore.h"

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

std::string WebTextPlace(const std::string& name) { return Taken(orb_storage_where(name.c_str())); }

std::optional<std::string> ReadWebText(const std::string& name) {
  std::string stored = Taken(orb_storage_read(name.c_str()));
  if (stored.empty() || stored[0] == '!')
    throw StoreError(WebTextPlace(name),
                     "cannot be read: " + (stored.empty() ? std::string("no answer") : stored.substr(1)));
  if (stored[0] == '-') return std::nullopt;
  return stored.substr(1);
}

void WriteWebText(const std::string& name, const std::string& text) {
  std::string failure = Taken(orb_storage_write(name.c_str(), text.c_str()));
  if (!failure.empty()) throw StoreError(WebTextPlace(name), "cannot be written: " + failure);
}

}  // namespace eng
