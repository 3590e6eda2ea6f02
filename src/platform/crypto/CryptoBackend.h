#pragma once
// What the portable part of the crypto (Crypto.cpp) shares with its backends: OpenSSL natively
// (openssl/), audited JavaScript libraries in the browser and under node (web/).
#include <cstddef>

#include "platform/crypto/Crypto.h"

namespace eng::crypto {

// The size as OpenSSL's int lengths take it; throws std::length_error beyond them.
int CheckedLength(std::size_t size);
// Throws std::invalid_argument or std::length_error for arguments no backend accepts.
void CheckDerivationArguments(ByteView password, ByteView salt, int iterations, std::size_t length);
// Counts one computed derivation (Pbkdf2HmacSha1Count).
void CountDerivation();

}  // namespace eng::crypto
