// Reading a match's game parameters: decimal integers, a missing or malformed one named in the error.
#include "match/MatchEntry.h"

#include <cstdio>

namespace Brivel {
namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The value as it can be shown in one log line: control and non-ASCII bytes as \xNN.
std::string Printable(std::string_view text) {
  std::string shown;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
      shown += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    }
  }
  return shown;
}

}  // namespace

std::optional<std::int32_t> ParseDecimalInt32(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Digits only: from_chars alone would take a second sign or stop early at a blank.
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  std::int64_t magnitude = 0;
  for (char c : text) {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > std::int64_t{1} << 31) return std::nullopt;
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::int32_t ReadGameParameter(const std::map<std::string, std::string>& gameParams, const std::string& name) {
  auto found = gameParams.find(name);
  if (found == gameParams.end()) throw MatchParameterError(name, "match parameter \"" + name + "\" is missing");
  std::optional<std::int32_t> value = ParseDecimalInt32(found->second);
  if (!value)
    throw MatchParameterError(
        name, "match parameter \"" + name + "\" is not a 32-bit decimal integer: \"" + Printable(found->second) + "\"");
  return *value;
}

}  // namespace Brivel
