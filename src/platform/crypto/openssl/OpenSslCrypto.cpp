// The digest, the key derivation and the cipher of the native builds, from OpenSSL's libcrypto.
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>

#include "platform/crypto/Crypto.h"
#include "platform/crypto/CryptoBackend.h"

namespace eng::crypto {
namespace {

// Takes the oldest error in OpenSSL's queue for the message, then empties the queue, so that
// leftovers of this failure are not reported with a later one.
std::string OpenSslFailure(const char* what) {
  std::string message = std::string("OpenSSL: ") + what + " failed";
  unsigned long code = ERR_get_error();
  if (code != 0) {
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    message += ": ";
    message += text;
  }
  ERR_clear_error();
  return message;
}

// Algorithms fetched once for the run: an implicit fetch on every call costs more than a short digest.
const EVP_MD* Md5Algorithm() {
  // The static is initialised once even when several threads arrive together, and the fetched
  // object is kept until the process ends, so callers must not free it. A failed fetch is kept as
  // null, and later calls throw as well.
  static EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
  if (!md) throw CryptoError(OpenSslFailure("fetching MD5"));
  return md;
}

const EVP_MD* Sha256Algorithm() {
  static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  if (!md) throw CryptoError(OpenSslFailure("fetching SHA-256"));
  return md;
}

const EVP_CIPHER* Aes256CbcAlgorithm() {
  static EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
  if (!cipher) throw CryptoError(OpenSslFailure("fetching AES-256-CBC"));
  return cipher;
}

}  // namespace

Md5Digest Md5(ByteView data) {
  Md5Digest digest{};
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &size, Md5Algorithm(), nullptr) != 1 || size != digest.size())
    throw CryptoError(OpenSslFailure("MD5"));
  return digest;
}

Sha256Digest Sha256(ByteView data) {
  Sha256Digest digest{};
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &size, Sha256Algorithm(), nullptr) != 1 ||
      size != digest.size())
    throw CryptoError(OpenSslFailure("SHA-256"));
  return digest;
}

// The low-level SHA-1 functions are deprecated in OpenSSL 3, but they are the only ones whose state is a
// plain struct: copying it is an assignment, where EVP_MD_CTX_copy_ex allocates on every copy, and an
// iteration of PBKDF2 is two copies and two short digests.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

constexpr std::size_t SHA1_BLOCK = 64;
constexpr std::size_t SHA1_SIZE = SHA_DIGEST_LENGTH;
using Sha1Digest = std::array<std::uint8_t, SHA1_SIZE>;

void Sha1Update(SHA_CTX& ctx, const void* data, std::size_t size) {
  if (SHA1_Update(&ctx, data, size) != 1) throw CryptoError(OpenSslFailure("SHA-1"));
}

void Sha1Final(SHA_CTX& ctx, Sha1Digest& digest) {
  if (SHA1_Final(digest.data(), &ctx) != 1) throw CryptoError(OpenSslFailure("SHA-1"));
}

// HMAC-SHA1 of one password: the states after the ipad and opad blocks, hashed once and copied per message.
class HmacSha1 {
 public:
  // HMAC works on a key of exactly one block. A password of up to 64 bytes is padded with zeros; a
  // longer one is first replaced by its SHA-1 digest, so 70 bytes become 20 digest bytes and 44
  // zeros.
  explicit HmacSha1(ByteView password) {
    std::array<std::uint8_t, SHA1_BLOCK> key{};
    if (password.size() > SHA1_BLOCK) {
      SHA_CTX ctx;
      Sha1Digest digest;
      SHA1_Init(&ctx);
      Sha1Update(ctx, password.data(), password.size());
      Sha1Final(ctx, digest);
      std::copy(digest.begin(), digest.end(), key.begin());
    } else {
      std::copy(password.begin(), password.end(), key.begin());
    }
    std::array<std::uint8_t, SHA1_BLOCK> pad;
    for (std::size_t i = 0; i < SHA1_BLOCK; ++i) pad[i] = key[i] ^ 0x36;
    if (SHA1_Init(&inner_) != 1) throw CryptoError(OpenSslFailure("SHA-1"));
    // The pad fills exactly one 64-byte block, so its compression is already done in the saved
    // state and no bytes wait in the buffer.
    Sha1Update(inner_, pad.data(), pad.size());
    for (std::size_t i = 0; i < SHA1_BLOCK; ++i) pad[i] = key[i] ^ 0x5c;
    if (SHA1_Init(&outer_) != 1) throw CryptoError(OpenSslFailure("SHA-1"));
    Sha1Update(outer_, pad.data(), pad.size());
    // A plain fill of arrays about to go out of scope could be optimised away; OPENSSL_cleanse is
    // not.
    OPENSSL_cleanse(key.data(), key.size());
    OPENSSL_cleanse(pad.data(), pad.size());
  }
  ~HmacSha1() {
    // These states are enough to compute MACs without the password, so they are wiped like the
    // key.
    OPENSSL_cleanse(&inner_, sizeof inner_);
    OPENSSL_cleanse(&outer_, sizeof outer_);
  }
  HmacSha1(const HmacSha1&) = delete;
  HmacSha1& operator=(const HmacSha1&) = delete;

  // The MAC of `first` followed by `second`.
  void Mac(ByteView first, ByteView second, Sha1Digest& mac) const {
    // Works on a copy, so the saved states stay ready for the next message. `mac` is first written
    // after both inputs have been read, which lets a caller pass the same array as input and
    // output, as the iteration in Pbkdf2HmacSha1 does.
    SHA_CTX ctx = inner_;
    Sha1Update(ctx, first.data(), first.size());
    Sha1Update(ctx, second.data(), second.size());
    Sha1Final(ctx, mac);
    ctx = outer_;
    Sha1Update(ctx, mac.data(), mac.size());
    Sha1Final(ctx, mac);
  }

 private:
  SHA_CTX inner_;
  SHA_CTX outer_;
};

}  // namespace

Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length) {
  CheckDerivationArguments(password, salt, iterations, length);
  CountDerivation();
  Bytes out(length);
  HmacSha1 hmac(password);
  Sha1Digest u;
  Sha1Digest t;
  // Each block gives up to 20 bytes, and blocks are numbered from 1. For a length of 48, blocks 1,
  // 2 and 3 give 20, 20 and 8 bytes.
  for (std::size_t done = 0, block = 1; done < length; done += SHA1_SIZE, ++block) {
    // The block number follows the salt as four bytes, highest first: block 1 is 0, 0, 0, 1.
    const std::uint8_t index[4] = {static_cast<std::uint8_t>(block >> 24), static_cast<std::uint8_t>(block >> 16),
                                   static_cast<std::uint8_t>(block >> 8), static_cast<std::uint8_t>(block)};
    hmac.Mac(salt, index, u);
    t = u;
    // Starts at 1 because the MAC over the salt was the first iteration; with one iteration `t` is
    // that MAC alone.
    for (int i = 1; i < iterations; ++i) {
      hmac.Mac(u, {}, u);
      for (std::size_t b = 0; b < SHA1_SIZE; ++b) t[b] ^= u[b];
    }
    std::size_t take = std::min(SHA1_SIZE, length - done);
    std::memcpy(out.data() + done, t.data(), take);
  }
  OPENSSL_cleanse(u.data(), u.size());
  OPENSSL_cleanse(t.data(), t.size());
  return out;
}

#pragma GCC diagnostic pop

struct Aes256Cbc::Contexts {
  EVP_CIPHER_CTX* encrypt = nullptr;
  EVP_CIPHER_CTX* decrypt = nullptr;
  // Freeing null does nothing, so this also cleans up when the constructor of Aes256Cbc throws
  // before both contexts exist.
  ~Contexts() {
    EVP_CIPHER_CTX_free(encrypt);
    EVP_CIPHER_CTX_free(decrypt);
  }
};

Aes256Cbc::Aes256Cbc(ByteView key, ByteView iv) : contexts_(std::make_unique<Contexts>()) {
  if (key.size() != KEY_SIZE) throw std::invalid_argument("AES-256-CBC: the key must be 32 bytes");
  if (iv.size() != IV_SIZE) throw std::invalid_argument("AES-256-CBC: the initialisation vector must be 16 bytes");
  std::copy(iv.begin(), iv.end(), iv_.begin());
  // Two contexts, because AES expands its key differently for the two directions; each keeps its key
  // schedule, and every message only resets the initialisation vector.
  contexts_->encrypt = EVP_CIPHER_CTX_new();
  contexts_->decrypt = EVP_CIPHER_CTX_new();
  if (!contexts_->encrypt || !contexts_->decrypt) throw CryptoError(OpenSslFailure("allocating a cipher context"));
  if (EVP_CipherInit_ex2(contexts_->encrypt, Aes256CbcAlgorithm(), key.data(), iv_.data(), 1, nullptr) != 1 ||
      EVP_CipherInit_ex2(contexts_->decrypt, Aes256CbcAlgorithm(), key.data(), iv_.data(), 0, nullptr) != 1)
    throw CryptoError(OpenSslFailure("setting up AES-256-CBC"));
}

// Defined here, where Contexts is complete, since unique_ptr needs the full type to delete it.
Aes256Cbc::~Aes256Cbc() = default;

void Aes256Cbc::Encrypt(ByteView plain, Bytes& out) const {
  EVP_CIPHER_CTX* ctx = contexts_->encrypt;
  // Padding adds 1 to 16 bytes: 20 bytes become 32, and 16 also become 32. `plain` must not view
  // `out`, whose storage may move here.
  out.resize(plain.size() + BLOCK_SIZE);
  int written = 0;
  int last = 0;
  // Null for the cipher and the key keeps the schedule set up in the constructor; the vector is
  // given again because the previous message has moved the chaining state on.
  if (EVP_CipherInit_ex2(ctx, nullptr, nullptr, iv_.data(), 1, nullptr) != 1 ||
      EVP_CipherUpdate(ctx, out.data(), &written, plain.data(), CheckedLength(plain.size())) != 1 ||
      EVP_CipherFinal_ex(ctx, out.data() + written, &last) != 1)
    throw CryptoError(OpenSslFailure("AES-256-CBC encryption"));
  out.resize(static_cast<std::size_t>(written + last));
}

std::optional<Bytes> Aes256Cbc::Decrypt(ByteView cipher) const {
  if (cipher.empty() || cipher.size() % BLOCK_SIZE != 0) return std::nullopt;
  EVP_CIPHER_CTX* ctx = contexts_->decrypt;
  Bytes out(cipher.size() + BLOCK_SIZE);
  int written = 0;
  int last = 0;
  if (EVP_CipherInit_ex2(ctx, nullptr, nullptr, iv_.data(), 0, nullptr) != 1 ||
      EVP_CipherUpdate(ctx, out.data(), &written, cipher.data(), CheckedLength(cipher.size())) != 1)
    throw CryptoError(OpenSslFailure("AES-256-CBC decryption"));
  // The padding is checked here, when earlier blocks are already in `out`, which is dropped on
  // failure. A wrong key can by chance leave valid padding, so a result does not prove the key
  // right.
  if (EVP_CipherFinal_ex(ctx, out.data() + written, &last) != 1) {
    ERR_clear_error();  // bad padding: the data, not OpenSSL, is at fault
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

}  // namespace eng::crypto
