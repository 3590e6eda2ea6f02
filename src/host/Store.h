#pragma once
// The key-value store a program keeps the player's progress in.
#include <filesystem>
#include <memory>
#include <optional>

namespace eng {
class KeyValueStore;
}

namespace host {

// The store file a program was given, or a store in memory when none was. Throws eng::StoreError.
std::unique_ptr<eng::KeyValueStore> OpenStore(const std::optional<std::filesystem::path>& file);

}  // namespace host
