#include "platform/services/SystemBrowser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/engine/Log.h"

namespace eng {
namespace {
// Not owned: it must stay alive until another is set.
SystemBrowser* g_browser = nullptr;

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
           return std::tolower(static_cast<unsigned char>(c)) == lower;
         });
}

// Control characters shown as \xNN, so a refused address cannot forge log lines.
std::string Printable(std::string_view text) {
  std::string shown;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      shown += c;
      continue;
    }
    // Room for the backslash, the x, two digits and the NUL: a newline becomes \x0a.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    shown += escaped;
  }
  return shown;
}
}  // namespace

bool IsWebAddress(std::string_view url) {
  std::size_t scheme = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
  if (scheme == 0 || url.size() == scheme) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
}

bool SystemBrowser::OpenUrl(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Warning("browser: refused to open \"" + Printable(url) + "\": not an http or https address");
    return false;
  }
  Open(std::string(url));
  return true;
}

SystemBrowser& SystemBrowser::Instance() {
  static LoggingSystemBrowser standIn;
  return g_browser ? *g_browser : standIn;
}

void SystemBrowser::SetInstance(SystemBrowser* browser) { g_browser = browser; }

void LoggingSystemBrowser::Open(const std::string& url) { log_.Record("browser: open " + url); }

}  // namespace eng
