/*
 * Supplies the level folder fixed at compile time.
 */
#include "content/ContentFolders.h"

namespace content {

// Builds a new path per call, without touching the disk.
std::filesystem::path DefaultLevelFolder() { return ORB_LEVEL_DIR; }

}  // namespace content
