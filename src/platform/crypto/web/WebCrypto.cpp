// The digest, the key derivation and the cipher of the web build, from the audited JavaScript libraries
// that orb-crypto.mjs puts in globalThis.orbCrypto. Results are copied into memory the caller owns; a
// failure of the library itself comes back as a negative length and is thrown as a CryptoError.
#include <emscripten.h>

#include <algorithm>

#include "platform/crypto/Crypto.h"
#include "platform/crypto/CryptoBackend.h"

namespace {

// Each returns the number of bytes written to `out`, -1 for bad padding (decryption only), or -2 when the
// library failed (its message goes to the console).
// clang-format off
EM_JS(int, orb_crypto_call, (int operation, const std::uint8_t* a, int aSize, const std::uint8_t* b, int bSize,
                             const std::uint8_t* c, int cSize, int number, std::uint8_t* out), {
  try {
    const bytes = (pointer, size) => HEAPU8.slice(pointer, pointer + size);
    const lib = globalThis.orbCrypto;
    let result;
    if (operation == 0) result = lib.md5(bytes(a, aSize));
    else if (operation == 4) result = lib.sha256(bytes(a, aSize));
    else if (operation == 1) result = lib.pbkdf2HmacSha1(bytes(a, aSize), bytes(b, bSize), number, cSize);
    else if (operation == 2) result = lib.aes256CbcEncrypt(bytes(a, aSize), bytes(b, bSize), bytes(c, cSize));
    else result = lib.aes256CbcDecrypt(bytes(a, aSize), bytes(b, bSize), bytes(c, cSize));
    if (result === null) return -1;
    HEAPU8.set(result, out);
    return result.length;
  } catch (error) {
    console.error("orbCrypto: " + error);
    return -2;
  }
});
// clang-format on

enum Operation { MD5 = 0, PBKDF2 = 1, ENCRYPT = 2, DECRYPT = 3, SHA256 = 4 };

int Call(Operation operation, eng::crypto::ByteView a, eng::crypto::ByteView b, eng::crypto::ByteView c, int number,
         std::uint8_t* out, const char* what) {
  int written = orb_crypto_call(operation, a.data(), eng::crypto::CheckedLength(a.size()), b.data(),
                                eng::crypto::CheckedLength(b.size()), c.data(), eng::crypto::CheckedLength(c.size()),
                                number, out);
  if (written < -1) throw eng::crypto::CryptoError(std::string("orbCrypto: ") + what + " failed");
  return written;
}

}  // namespace

namespace eng::crypto {

Md5Digest Md5(ByteView data) {
  Md5Digest digest{};
  if (Call(MD5, data, {}, {}, 0, digest.data(), "MD5") != static_cast<int>(digest.size()))
    throw CryptoError("orbCrypto: MD5 gave a digest of the wrong size");
  return digest;
}

Sha256Digest Sha256(ByteView data) {
  Sha256Digest digest{};
  if (Call(SHA256, data, {}, {}, 0, digest.data(), "SHA-256") != static_cast<int>(digest.size()))
    throw CryptoError("orbCrypto: SHA-256 gave a digest of the wrong size");
  return digest;
}

Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length) {
  CheckDerivationArguments(password, salt, iterations, length);
  CountDerivation();
  Bytes out(length);
  // The length travels as the size of the third argument, which is not read.
  ByteView lengthOnly(out.data(), out.size());
  if (Call(PBKDF2, password, salt, lengthOnly, iterations, out.data(), "PBKDF2") != static_cast<int>(length))
    throw CryptoError("orbCrypto: PBKDF2 gave a key of the wrong size");
  return out;
}

struct Aes256Cbc::Contexts {
  std::array<std::uint8_t, KEY_SIZE> key{};
};

Aes256Cbc::Aes256Cbc(ByteView key, ByteView iv) : contexts_(std::make_unique<Contexts>()) {
  if (key.size() != KEY_SIZE) throw std::invalid_argument("AES-256-CBC: the key must be 32 bytes");
  if (iv.size() != IV_SIZE) throw std::invalid_argument("AES-256-CBC: the initialisation vector must be 16 bytes");
  std::copy(key.begin(), key.end(), contexts_->key.begin());
  std::copy(iv.begin(), iv.end(), iv_.begin());
}

Aes256Cbc::~Aes256Cbc() { std::fill(contexts_->key.begin(), contexts_->key.end(), 0); }

void Aes256Cbc::Encrypt(ByteView plain, Bytes& out) const {
  out.resize(plain.size() + BLOCK_SIZE);
  int written = Call(ENCRYPT, contexts_->key, iv_, plain, 0, out.data(), "AES-256-CBC encryption");
  out.resize(static_cast<std::size_t>(written));
}

std::optional<Bytes> Aes256Cbc::Decrypt(ByteView cipher) const {
  if (cipher.empty() || cipher.size() % BLOCK_SIZE != 0) return std::nullopt;
  Bytes out(cipher.size());
  int written = Call(DECRYPT, contexts_->key, iv_, cipher, 0, out.data(), "AES-256-CBC decryption");
  if (written < 0) return std::nullopt;
  out.resize(static_cast<std::size_t>(written));
  return out;
}

}  // namespace eng::crypto
