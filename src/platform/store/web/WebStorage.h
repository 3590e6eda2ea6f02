#pragma once
// Texts by name in the browser's storage (localStorage), or in files of those names under node: what the
// web store keeps itself in, and the page's ledger. Through orb-storage.js.
#include <optional>
#include <string>

namespace eng {

// None when nothing is stored under the name. Throws StoreError naming the place when the storage
// cannot be read (turned off, say).
std::optional<std::string> ReadWebText(const std::string& name);
// Replaces the text whole, or leaves it as it was. Throws StoreError naming the place (full, turned off).
void WriteWebText(const std::string& name, const std::string& text);
// The place as messages name it: the localStorage entry, or the file.
std::string WebTextPlace(const std::string& name);

}  // namespace eng
