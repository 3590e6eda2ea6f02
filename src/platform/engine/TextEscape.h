#pragma once
// Text from outside as it may stand in a message: a byte that could act on a terminal (a control byte,
// or any byte outside printable ASCII) is written as \xNN, so a file or a key cannot forge or clear lines.
#include <string>
#include <string_view>

namespace eng {

enum class Quotes {
  Kept,     // the text is quoted by something else that never ends at a quote inside it
  Escaped,  // " and \ get a backslash, so the text can stand between quotes of its own
};

inline std::string EscapeBytes(std::string_view text, Quotes quotes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (quotes == Quotes::Escaped && (c == '"' || c == '\\')) {
      escaped += '\\';
      escaped += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      escaped += "\\x";
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xF];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace eng
