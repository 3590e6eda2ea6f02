#include "platform/engine/UserDataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace eng {

std::filesystem::path UserDataFolder(const char* xdgDataHome, const char* home) {
  // A relative XDG_DATA_HOME is invalid and would move with the working folder, so it is ignored.
  if (xdgDataHome && *xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
    return std::filesystem::path(xdgDataHome) / "orbchain";
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "orbchain";
  return {};
}

namespace {
// The account's home folder, for a process started without HOME.
std::string HomeFromAccount() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}
}  // namespace

std::filesystem::path UserDataFolder() {
  const char* home = std::getenv("HOME");
  std::string homeFolder = home && *home ? home : HomeFromAccount();
  return UserDataFolder(std::getenv("XDG_DATA_HOME"), homeFolder.c_str());
}

}  // namespace eng
