/*
 * Turns a store's entries into one text and back. Encoding walks the sorted map, so equal entries
 * give the same text. Decoding cuts the text at newlines, checks the first line against the header
 * and passes each later line to DecodeLine, which adds one entry to the map. The first fault
 * throws through Refuse, so a caller gets the whole map or nothing.
 */
#include "platform/store/StoreText.h"

#include <charconv>
#include <limits>
#include <optional>

#include "platform/crypto/Crypto.h"
#include "platform/engine/TextEscape.h"

namespace eng {
namespace {

std::string Base64(std::string_view bytes) { return crypto::Base64Encode(crypto::AsBytes(bytes)); }

[[noreturn]] void Refuse(std::size_t lineNumber, const std::string& what) {
  throw std::invalid_argument("line " + std::to_string(lineNumber) + ": " + what);
}

std::string FromBase64(std::string_view field, std::size_t lineNumber, const char* what) {
  std::optional<crypto::Bytes> bytes = crypto::Base64Decode(field);
  if (!bytes) Refuse(lineNumber, std::string(what) + " is not Base64: \"" + EscapeBytes(field, Quotes::Escaped) + "\"");
  return std::string(bytes->begin(), bytes->end());
}

std::int32_t ParseInt(std::string_view field, std::size_t lineNumber) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // Parsing into 64 bits lets 2147483648 through to the range check, which refuses it; a number
  // too big even for 64 bits sets error. The end check refuses trailing characters, as in "12x".
  if (field.empty() || error != std::errc() || end != field.data() + field.size() ||
      value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    Refuse(lineNumber, "the integer \"" + EscapeBytes(field, Quotes::Escaped) + "\" is not a 32-bit integer");
  return static_cast<std::int32_t>(value);
}

void DecodeLine(std::string_view line, std::size_t lineNumber, MemoryStore::Entries& entries) {
  std::size_t first = line.find(' ');
  // For "i YQ== 5", first is 1 and second is 6, so the key field is "YQ==" and the value "5". An
  // empty text leaves its line ending in the second space, which still passes.
  std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
  if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos)
    Refuse(lineNumber, "an entry is a kind, a key and a value separated by single spaces");
  std::string_view kind = line.substr(0, first);
  std::string key = FromBase64(line.substr(first + 1, second - first - 1), lineNumber, "the key");
  std::string_view value = line.substr(second + 1);
  // Checked here because emplace would silently keep the earlier entry.
  if (entries.count(key)) Refuse(lineNumber, "the key \"" + EscapeBytes(key, Quotes::Escaped) + "\" is there twice");
  if (kind == "i")
    entries.emplace(std::move(key), ParseInt(value, lineNumber));
  else if (kind == "s")
    entries.emplace(std::move(key), FromBase64(value, lineNumber, "the text"));
  else
    Refuse(lineNumber, "unknown kind \"" + EscapeBytes(kind, Quotes::Escaped) + "\" (i or s)");
}

}  // namespace

std::string EncodeStoreText(const MemoryStore::Entries& entries) {
  std::string text(STORE_TEXT_HEADER);
  text += '\n';
  for (const auto& [key, value] : entries) {
    if (const auto* number = std::get_if<std::int32_t>(&value))
      text += "i " + Base64(key) + ' ' + std::to_string(*number) + '\n';
    else
      text += "s " + Base64(key) + ' ' + Base64(std::get<std::string>(value)) + '\n';
  }
  return text;
}

MemoryStore::Entries DecodeStoreText(std::string_view text) {
  MemoryStore::Entries entries;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    // Checked before the line is decoded, since "i YQ== 123" cut to "i YQ== 12" would otherwise
    // read as a valid entry.
    if (end == std::string_view::npos) Refuse(lineNumber + 1, "the text ends inside a line (cut short?)");
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (++lineNumber == 1) {
      if (line != STORE_TEXT_HEADER)
        Refuse(1, "not an orbchain store (the first line is \"" + EscapeBytes(line, Quotes::Escaped) + "\")");
      continue;
    }
    DecodeLine(line, lineNumber, entries);
  }
  // Only a text of no bytes gets here with zero; the header line alone is a valid, empty store.
  if (lineNumber == 0) Refuse(1, "the text is empty");
  return entries;
}

}  // namespace eng
