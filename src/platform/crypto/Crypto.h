#pragma once
// Digest, key derivation, block cipher and Base64 for the protected preference store. The digest, the
// derivation and the cipher come from OpenSSL's libcrypto natively (openssl/) and from audited JavaScript
// libraries in the web build (web/), byte for byte alike; nothing here is a hand-written cipher or digest.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng::crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// The bytes of a text, as they are.
inline ByteView AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// MD5 digest (16 bytes).
using Md5Digest = std::array<std::uint8_t, 16>;
Md5Digest Md5(ByteView data);
inline Md5Digest Md5(std::string_view text) { return Md5(AsBytes(text)); }

// SHA-256 digest (32 bytes).
using Sha256Digest = std::array<std::uint8_t, 32>;
Sha256Digest Sha256(ByteView data);
inline Sha256Digest Sha256(std::string_view text) { return Sha256(AsBytes(text)); }

// Lowercase hexadecimal, two digits per byte in byte order.
std::string ToHex(ByteView data);

// PBKDF2 with HMAC-SHA1 (RFC 8018): `length` bytes derived from the password and the salt, the same bytes
// as OpenSSL's PKCS5_PBKDF2_HMAC. Natively computed on OpenSSL's SHA-1 with the HMAC pad states hashed once
// per call and copied for every iteration, so an iteration costs two compressions and no set-up.
Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length);

// The same derivation remembered for the process under everything it depends on (password, salt,
// iterations, length): a derivation costs milliseconds and its inputs repeat from run to run. Safe to call
// from several threads; a small table, emptied whole when it fills.
Bytes CachedPbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length);
// Forgets every remembered derivation (benchmarks and tests measure the first one).
void ClearCachedPbkdf2HmacSha1();
// How many derivations Pbkdf2HmacSha1 has computed in this process, cached or not (for tests and benchmarks).
std::uint64_t Pbkdf2HmacSha1Count();

// AES-256 in CBC mode with PKCS#7 padding, set up once for one key and initialisation vector and then
// used for any number of messages (each message starts again from the initialisation vector).
// Not thread-safe: one set-up serves one thread at a time.
class Aes256Cbc {
 public:
  static constexpr std::size_t KEY_SIZE = 32;
  static constexpr std::size_t IV_SIZE = 16;
  static constexpr std::size_t BLOCK_SIZE = 16;

  // Throws std::invalid_argument when the key or the initialisation vector has the wrong size.
  Aes256Cbc(ByteView key, ByteView iv);
  ~Aes256Cbc();
  Aes256Cbc(const Aes256Cbc&) = delete;
  Aes256Cbc& operator=(const Aes256Cbc&) = delete;

  Bytes Encrypt(ByteView plain) const;
  // The same into the caller's buffer, which keeps its storage from one message to the next.
  void Encrypt(ByteView plain, Bytes& cipher) const;
  // None when the cipher text is not a whole number of blocks or its padding is wrong (wrong key).
  std::optional<Bytes> Decrypt(ByteView cipher) const;

 private:
  struct Contexts;
  std::unique_ptr<Contexts> contexts_;
  std::array<std::uint8_t, IV_SIZE> iv_{};
};

// Standard Base64 (RFC 4648 alphabet with '+' and '/', '=' padding, no line breaks).
std::string Base64Encode(ByteView data);
// The same into the caller's text, which keeps its storage.
void Base64Encode(ByteView data, std::string& text);
// Strict: the length is a multiple of 4, only the alphabet, '=' only as the last one or two characters,
// no whitespace, and the unused bits of the last group are zero (so each byte string has one encoding).
// None for any other text.
std::optional<Bytes> Base64Decode(std::string_view text);

// Thrown when the backend itself fails (out of memory, algorithm missing): never for bad input data.
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace eng::crypto
