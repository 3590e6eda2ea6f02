#include "host/Store.h"

#include "platform/store/FileStore.h"
#include "platform/store/MemoryStore.h"

namespace host {

std::unique_ptr<eng::KeyValueStore> OpenStore(const std::optional<std::filesystem::path>& file) {
  if (!file) return std::make_unique<eng::MemoryStore>();
  eng::FileStoreSettings settings;
  settings.folder = file->has_parent_path() ? file->parent_path() : std::filesystem::path(".");
  settings.fileName = file->filename().string();
  if (settings.fileName.empty()) throw eng::StoreError(*file, "names a folder, not a store file");
  return std::make_unique<eng::FileStore>(settings);
}

}  // namespace host
