/*
 * Supports key derivation and encryption with argument checks, a derivation counter, a key cache
 * and hex and Base64 text. CachedPbkdf2HmacSha1 looks a key up, derives it on a miss and stores it
 * in one process-wide map guarded by a mutex. The counter is a separate atomic that needs no lock.
 * The encoders keep no state; overloads that return a value wrap those that fill a caller's
 * buffer.
 */
#include "platform/crypto/Crypto.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>
#include <tuple>

#include "platform/crypto/CryptoBackend.h"

namespace eng::crypto {
namespace {

std::atomic<std::uint64_t> derivationCount{0};

constexpr char BASE64_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

int CheckedLength(std::size_t size) {
  // Leaves room for 32 more below the int maximum, so a caller can add up to that much to the
  // result without overflow.
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max() - 32))
    throw std::length_error("crypto: input too large");
  return static_cast<int>(size);
}

void CheckDerivationArguments(ByteView password, ByteView salt, int iterations, std::size_t length) {
  if (iterations < 1) throw std::invalid_argument("PBKDF2: iterations must be at least 1");
  // The same bounds as OpenSSL's interface, whose int lengths the first derivation went through.
  CheckedLength(password.size());
  CheckedLength(salt.size());
  CheckedLength(length);
}

// A plain tally that orders no other memory, so relaxed access is enough.
void CountDerivation() { derivationCount.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t Pbkdf2HmacSha1Count() { return derivationCount.load(std::memory_order_relaxed); }

std::string ToHex(ByteView data) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string text;
  text.reserve(data.size() * 2);
  for (std::uint8_t byte : data) {
    // High half first: 0xAF becomes "af".
    text.push_back(DIGITS[byte >> 4]);
    text.push_back(DIGITS[byte & 0x0F]);
  }
  return text;
}

namespace {

// The key holds all four inputs, as a change in any of them gives different derived bytes.
struct DerivationCache {
  static constexpr std::size_t CAPACITY = 64;
  using Key = std::tuple<Bytes, Bytes, int, std::size_t>;
  std::mutex mutex;
  std::map<Key, Bytes> keys;
};

DerivationCache& Cache() {
  // Built on first use; the language makes that initialization happen once even when threads race
  // to it.
  static DerivationCache cache;
  return cache;
}

}  // namespace

Bytes CachedPbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length) {
  DerivationCache& cache = Cache();
  DerivationCache::Key key{Bytes(password.begin(), password.end()), Bytes(salt.begin(), salt.end()), iterations,
                           length};
  {
    std::lock_guard lock(cache.mutex);
    // The copy is made while the lock is held, so a later clear cannot touch what the caller got.
    if (auto it = cache.keys.find(key); it != cache.keys.end()) return it->second;
  }
  // Derived outside the lock: another thread's different password need not wait; two threads deriving the
  // same one both get the same bytes, and the first stored stays.
  Bytes derived = Pbkdf2HmacSha1(password, salt, iterations, length);
  std::lock_guard lock(cache.mutex);
  // A full cache is emptied whole, not by age: with 64 keys stored, the next insertion clears them
  // and starts again with one.
  if (cache.keys.size() >= DerivationCache::CAPACITY) cache.keys.clear();
  cache.keys.emplace(std::move(key), derived);
  return derived;
}

void ClearCachedPbkdf2HmacSha1() {
  DerivationCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  cache.keys.clear();
}

std::string Base64Encode(ByteView data) {
  std::string text;
  Base64Encode(data, text);
  return text;
}

void Base64Encode(ByteView data, std::string& text) {
  text.clear();
  // Four characters for each started group of three bytes: 4 bytes take 8 characters.
  text.reserve(4 * ((data.size() + 2) / 3));
  std::size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    std::uint32_t group = data[i] << 16 | data[i + 1] << 8 | data[i + 2];
    // Takes the 24 bits six at a time from the top: the bytes of "Man" give "TWFu".
    for (int shift = 18; shift >= 0; shift -= 6) text.push_back(BASE64_ALPHABET[(group >> shift) & 0x3F]);
  }
  if (std::size_t rest = data.size() - i; rest > 0) {
    // Absent bytes count as zero bits and show as '=': "M" gives "TQ==" and "Ma" gives "TWE=".
    std::uint32_t group = data[i] << 16 | (rest == 2 ? data[i + 1] << 8 : 0);
    text.push_back(BASE64_ALPHABET[group >> 18]);
    text.push_back(BASE64_ALPHABET[(group >> 12) & 0x3F]);
    text.push_back(rest == 2 ? BASE64_ALPHABET[(group >> 6) & 0x3F] : '=');
    text.push_back('=');
  }
}

Bytes Aes256Cbc::Encrypt(ByteView plain) const {
  Bytes cipher;
  Encrypt(plain, cipher);
  return cipher;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  if (text.empty()) return Bytes{};
  std::size_t padding = 0;
  // The text has at least four characters here, so looking two from the end is within bounds.
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i < text.size() - padding; ++i)
    if (Base64Value(text[i]) < 0) return std::nullopt;
  // The bits after the last byte must be zero.
  if (padding == 1 && (Base64Value(text[text.size() - 2]) & 0x03) != 0) return std::nullopt;
  // With two pads the last real character carries four unused bits. "TQ==" passes because Q is 16,
  // while "TR==" is refused because R is 17; this way each byte string has a single accepted text.
  if (padding == 2 && (Base64Value(text[text.size() - 3]) & 0x0F) != 0) return std::nullopt;

  Bytes out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t group = 0;
    // Padding has the value −1 and is taken as zero bits, so every group yields three bytes.
    for (std::size_t k = 0; k < 4; ++k)
      group = group << 6 | static_cast<std::uint32_t>(std::max(0, Base64Value(text[i + k])));
    out.push_back(static_cast<std::uint8_t>(group >> 16));
    out.push_back(static_cast<std::uint8_t>(group >> 8));
    out.push_back(static_cast<std::uint8_t>(group));
  }
  // Drops the bytes that came from padding: "TQ==" decodes to 4D 00 00 and keeps the first.
  out.resize(out.size() - padding);
  return out;
}

}  // namespace eng::crypto
