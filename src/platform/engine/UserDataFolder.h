#pragma once
// Where orbchain keeps the player's files by default.
#include <filesystem>

namespace eng {

// $XDG_DATA_HOME/orbchain when that is an absolute path, else $HOME/.local/share/orbchain;
// empty when neither names a folder. Null or empty arguments count as unset.
std::filesystem::path UserDataFolder(const char* xdgDataHome, const char* home);
// The same, read from this process's environment (the account's home when HOME is unset).
std::filesystem::path UserDataFolder();

}  // namespace eng
