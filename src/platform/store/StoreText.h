#pragma once
// Every entry of a store as one text, for a backend that keeps the whole store under one name (the web
// build's, in the browser's storage): a header line, then one line per entry in key order,
//   i <key in Base64> <integer>
//   s <key in Base64> <text in Base64>
// Base64 keeps any bytes of a key or a text (NUL included) inside one line of plain ASCII.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/store/MemoryStore.h"

namespace eng {

inline constexpr std::string_view STORE_TEXT_HEADER = "orbchain-store 1";

std::string EncodeStoreText(const MemoryStore::Entries& entries);

// Throws std::invalid_argument naming the line and what is wrong with it.
MemoryStore::Entries DecodeStoreText(std::string_view text);

}  // namespace eng
