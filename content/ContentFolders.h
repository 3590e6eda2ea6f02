#pragma once
// Where the shipped content lies, as the build knows it; a program may point elsewhere through its settings.
#include <filesystem>

namespace content {

// The shipped "Level_<n>.json" files.
std::filesystem::path DefaultLevelFolder();

}  // namespace content
