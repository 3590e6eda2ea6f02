/*
 * Picks the store behind the common interface: memory without a path, otherwise a web or file
 * store depending on the platform built for.
 */
#include "host/Store.h"

#include "platform/store/MemoryStore.h"
#ifdef __EMSCRIPTEN__
#include "platform/store/web/WebStore.h"
#else
#include "platform/store/FileStore.h"
#endif

namespace host {

std::unique_ptr<eng::KeyValueStore> OpenStore(const std::optional<std::filesystem::path>& file) {
  if (!file) return std::make_unique<eng::MemoryStore>();
#ifdef __EMSCRIPTEN__
  // Under node the web store keeps its text in the file itself.
  if (file->filename().empty()) throw eng::StoreError(*file, "names a folder, not a store file");
  return std::make_unique<eng::WebStore>(file->string());
#else
  eng::FileStoreSettings settings;
  // A bare "save.db" has no parent path, so its folder becomes the current one.
  settings.folder = file->has_parent_path() ? file->parent_path() : std::filesystem::path(".");
  settings.fileName = file->filename().string();
  // A path ending in a slash, such as "saves/", has an empty file name and is refused.
  if (settings.fileName.empty()) throw eng::StoreError(*file, "names a folder, not a store file");
  return std::make_unique<eng::FileStore>(settings);
#endif
}

}  // namespace host
