#include "platform/tournament/UserDataFolder.h"

#include <cstdlib>

namespace eng {

std::filesystem::path UserDataFolder(const char* xdgDataHome, const char* home) {
  // A relative XDG_DATA_HOME is invalid and would move with the working folder, so it is ignored.
  if (xdgDataHome && *xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
    return std::filesystem::path(xdgDataHome) / "orbchain";
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "orbchain";
  return {};
}

std::filesystem::path UserDataFolder() { return UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

}  // namespace eng
