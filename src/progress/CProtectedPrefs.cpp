#include "progress/CProtectedPrefs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <type_traits>

#include "platform/crypto/Crypto.h"
#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"
#include "platform/store/KeyValueStore.h"

namespace Brivel {
namespace {

namespace crypto = eng::crypto;

constexpr int PBKDF2_ITERATIONS = 1000;

struct State {
  CProtectedPrefsSettings settings;
  eng::KeyValueStore* store = nullptr;

  // The store's static state.
  std::map<std::string, std::string, std::less<>> keyHashs;
  std::map<std::string, std::int32_t, std::less<>> xorOperands;
  std::int32_t salt = CProtectedPrefsSettings::DEFAULT_SALT;
  bool _useRijndael = true;
  bool _useHashKey = false;
  bool _useXor = false;

  // The per-password cipher set-up (derived key and initialisation vector, expanded once), for the run.
  std::map<std::string, std::unique_ptr<crypto::Aes256Cbc>, std::less<>> ciphers;
  // A shortcut from a stored key to its password's set-up, so that a cached read computes no digest;
  // emptied when `salt` changes, since the password depends on it.
  std::map<std::string, crypto::Aes256Cbc*, std::less<>> cipherOfStoredKey;
};

State& S() {
  static State state;
  return state;
}

// What a write leaves for the next, across runs: the storage of its plain bytes, cipher bytes and text.
struct WriteBuffers {
  crypto::Bytes plain;
  crypto::Bytes cipher;
  std::string text;
};

WriteBuffers& Buffers() {
  static WriteBuffers buffers;
  return buffers;
}

// The key as the engine store holds it: the caller's own, or its kept hash.
std::string_view StoredKey(std::string_view key) {
  State& state = S();
  if (!state._useHashKey) return key;
  auto it = state.keyHashs.find(key);
  if (it == state.keyHashs.end()) it = state.keyHashs.emplace(std::string(key), CProtectedPrefs::hashSum(key)).first;
  return it->second;
}

eng::KeyValueStore& StoreOrThrow() {
  if (!S().store) throw std::logic_error("CProtectedPrefs: no key-value store is installed");
  return *S().store;
}

// One warning per bad read, naming the caller's key and what is wrong, never the value or a password.
void WarnBadEntry(std::string_view key, std::string_view problem) {
  std::string line = "CProtectedPrefs: the entry \"";
  line += key;
  line += "\" ";
  line += problem;
  line += "; it reads as the caller's default and is left as it is";
  eng::Log::Warning(line);
}

// ---- text units

constexpr char16_t REPLACEMENT = 0xFFFD;

// Generalised UTF-8: any code point up to U+10FFFF in its shortest form, surrogates included (as WTF-8
// writes them). `strict` makes a bad sequence fail instead of reading as U+FFFD.
std::optional<std::u16string> DecodeUtf8(std::string_view bytes, bool strict) {
  std::u16string units;
  units.reserve(bytes.size());
  std::size_t i = 0;
  auto continuation = [&](std::size_t at) {
    return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
  };
  while (i < bytes.size()) {
    unsigned char b0 = static_cast<unsigned char>(bytes[i]);
    std::uint32_t cp = 0;
    std::size_t length = 0;
    if (b0 < 0x80) {
      cp = b0;
      length = 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF && continuation(i + 1)) {
      cp = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(bytes[i + 1]) & 0x3Fu);
      length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
      cp = ((b0 & 0x0Fu) << 12) | ((static_cast<unsigned char>(bytes[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(bytes[i + 2]) & 0x3Fu);
      length = cp >= 0x800 ? 3 : 0;
    } else if (b0 >= 0xF0 && b0 <= 0xF4 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
      cp = ((b0 & 0x07u) << 18) | ((static_cast<unsigned char>(bytes[i + 1]) & 0x3Fu) << 12) |
           ((static_cast<unsigned char>(bytes[i + 2]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(bytes[i + 3]) & 0x3Fu);
      length = cp >= 0x10000 && cp <= 0x10FFFF ? 4 : 0;
    }
    if (length == 0) {
      if (strict) return std::nullopt;
      units.push_back(REPLACEMENT);
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
    i += length;
  }
  return units;
}

std::string EncodeWtf8(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size() * 3);
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t cp = units[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
      ++i;
    }
    if (cp < 0x80) {
      bytes.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      bytes.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      bytes.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      bytes.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      bytes.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      bytes.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      bytes.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return bytes;
}

void ToUtf16LeBytes(std::u16string_view units, crypto::Bytes& bytes) {
  bytes.clear();
  for (char16_t unit : units) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
}

std::optional<std::u16string> FromUtf16LeBytes(const crypto::Bytes& bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return units;
}

// ---- number texts: one format on both sides, the shortest that reads back exactly

template <typename Number>
std::string NumberText(Number value) {
  if constexpr (std::is_floating_point_v<Number>) {
    return eng::ShortestText(value);
  } else {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;  // 64 characters hold any of these numbers
    return std::string(buffer, end);
  }
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  std::from_chars_result result;
  if constexpr (std::is_floating_point_v<Number>)
    result = eng::FromChars(text.data(), end, value);  // the general format, as before
  else
    result = std::from_chars(text.data(), end, value);
  if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

// Number texts inside cipher text are units; only ASCII units can be digits.
std::optional<std::string> AsciiText(std::u16string_view units) {
  std::string text(units.size(), '\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units[i] > 0x7F) return std::nullopt;
    text[i] = static_cast<char>(units[i]);
  }
  return text;
}

// ---- entries of the engine store (present under the stored key)

// The integer entry, or none when the entry is a text. Two reads with different defaults tell an integer
// entry from a text one, as the store interface offers nothing else.
std::optional<std::int32_t> IntEntry(std::string_view storedKey) {
  eng::KeyValueStore& store = StoreOrThrow();
  std::int32_t value = store.GetInt(storedKey, std::numeric_limits<std::int32_t>::min());
  if (value != std::numeric_limits<std::int32_t>::min()) return value;
  value = store.GetInt(storedKey, std::numeric_limits<std::int32_t>::max());
  if (value != std::numeric_limits<std::int32_t>::max()) return value;
  return std::nullopt;
}

std::optional<std::string> TextEntry(std::string_view storedKey) {
  eng::KeyValueStore& store = StoreOrThrow();
  std::string value = store.GetString(storedKey, {});
  if (!value.empty()) return value;
  if (store.GetString(storedKey, "?").empty()) return value;
  return std::nullopt;
}

// The cipher set-up of the stored key's password: set up once per password for the run, from a key derived
// once per password and derivation salt for the process (a new run asks for the same keys again).
crypto::Aes256Cbc& CipherFor(std::string_view storedKey) {
  State& state = S();
  if (auto known = state.cipherOfStoredKey.find(storedKey); known != state.cipherOfStoredKey.end())
    return *known->second;
  std::string password = CProtectedPrefs::getEncryptionPassword(storedKey);
  auto it = state.ciphers.find(password);
  if (it == state.ciphers.end()) {
    crypto::Bytes derived =
        crypto::CachedPbkdf2HmacSha1(crypto::AsBytes(password), state.settings.derivationSalt, PBKDF2_ITERATIONS, 48);
    auto cipher = std::make_unique<crypto::Aes256Cbc>(crypto::ByteView(derived).first(32),
                                                      crypto::ByteView(derived).subspan(32, 16));
    it = state.ciphers.emplace(std::move(password), std::move(cipher)).first;
  }
  state.cipherOfStoredKey.emplace(std::string(storedKey), it->second.get());
  return *it->second;
}

// encrypt(K, text) into the kept buffers: the view holds until the next write.
std::string_view EncryptKept(std::string_view storedKey, std::u16string_view text) {
  WriteBuffers& buffers = Buffers();
  ToUtf16LeBytes(text, buffers.plain);
  CipherFor(storedKey).Encrypt(buffers.plain, buffers.cipher);
  crypto::Base64Encode(buffers.cipher, buffers.text);
  return buffers.text;
}

// The units of an int's text (ASCII digits), in a buffer of the caller's.
std::u16string_view IntUnits(std::int32_t value, std::array<char16_t, 16>& units) {
  char digits[16];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error;  // 16 characters hold any int
  std::size_t count = static_cast<std::size_t>(end - digits);
  std::copy(digits, end, units.begin());
  return {units.data(), count};
}

// decrypt(K) with the reason of a failure; `problem` is set when none is returned.
std::optional<std::u16string> Decrypt(std::string_view storedKey, const char*& problem) {
  std::optional<std::string> entry = TextEntry(storedKey);
  if (!entry) {
    problem = "holds an integer where cipher text is expected";
    return std::nullopt;
  }
  std::optional<crypto::Bytes> cipherBytes = crypto::Base64Decode(*entry);
  if (!cipherBytes) {
    problem = "is not valid Base64";
    return std::nullopt;
  }
  std::optional<crypto::Bytes> plain = CipherFor(storedKey).Decrypt(*cipherBytes);
  if (!plain) {
    problem = "does not decrypt with its key's password";
    return std::nullopt;
  }
  std::optional<std::u16string> units = FromUtf16LeBytes(*plain);
  if (!units) problem = "does not decrypt to UTF-16 text (odd length)";
  return units;
}

struct Operands {
  std::uint32_t x;
  std::uint32_t p;
};

Operands ScrambleOperands(std::string_view key, std::string_view storedKey) {
  auto x = static_cast<std::uint32_t>(CProtectedPrefs::computeXorOperand(key, storedKey));
  auto p = static_cast<std::uint32_t>(CProtectedPrefs::computePlusOperand(static_cast<std::int32_t>(x)));
  return {x, p};
}

// GetInt's read, none for a bad entry (after its warning).
std::optional<std::int32_t> TryGetInt(std::string_view key) {
  State& state = S();
  std::string_view storedKey = StoredKey(key);
  std::optional<std::int32_t> raw;
  if (state._useRijndael) {
    const char* problem = nullptr;
    std::optional<std::u16string> text = Decrypt(storedKey, problem);
    if (!text) {
      WarnBadEntry(key, problem);
      return std::nullopt;
    }
    std::optional<std::string> ascii = AsciiText(*text);
    raw = ascii ? ParseNumber<std::int32_t>(*ascii) : std::nullopt;
    if (!raw) {
      WarnBadEntry(key, "does not hold an int");
      return std::nullopt;
    }
  } else {
    raw = IntEntry(storedKey);
    if (!raw) {
      WarnBadEntry(key, "holds a text where an int is expected");
      return std::nullopt;
    }
  }
  if (!state._useXor) return raw;
  Operands operands = ScrambleOperands(key, storedKey);
  return static_cast<std::int32_t>((operands.x ^ static_cast<std::uint32_t>(*raw)) - operands.p);
}

// GetString's read of a present entry as units, none for a bad entry (after its warning).
std::optional<std::u16string> TryGetUnits(std::string_view key, std::string_view storedKey) {
  State& state = S();
  std::optional<std::u16string> units;
  if (state._useRijndael) {
    const char* problem = nullptr;
    units = Decrypt(storedKey, problem);
    if (!units) {
      WarnBadEntry(key, problem);
      return std::nullopt;
    }
  } else {
    std::optional<std::string> entry = TextEntry(storedKey);
    if (!entry) {
      WarnBadEntry(key, "holds an int where a text is expected");
      return std::nullopt;
    }
    units = DecodeUtf8(*entry, /*strict=*/true);
    if (!units) {
      WarnBadEntry(key, "is not valid UTF-8 text");
      return std::nullopt;
    }
  }
  if (state._useXor) {
    Operands operands = ScrambleOperands(key, storedKey);
    for (char16_t& unit : *units) unit = static_cast<char16_t>(((unit ^ operands.x) - operands.p) & 0xFFFF);
  }
  return units;
}

// GetLong and GetFloat: the number text through the string path, the default's text as its default.
template <typename Number>
Number GetNumberThroughString(std::string_view key, Number defaultValue, const char* kind) {
  std::string text = CProtectedPrefs::GetString(key, NumberText(defaultValue));
  if (std::optional<Number> value = ParseNumber<Number>(text)) return *value;
  WarnBadEntry(key, std::string("does not hold ") + kind);
  return defaultValue;
}

}  // namespace

void CProtectedPrefs::SetStore(eng::KeyValueStore* store) { S().store = store; }
bool CProtectedPrefs::HasStore() { return S().store != nullptr; }
eng::KeyValueStore& CProtectedPrefs::Store() { return StoreOrThrow(); }

void CProtectedPrefs::Configure(const CProtectedPrefsSettings& settings) {
  State& state = S();
  State fresh;
  fresh.store = state.store;
  fresh.settings = settings;
  fresh.salt = settings.salt;
  fresh._useHashKey = settings.useHashKey;
  // A cipher set-up is a function of its password and the derivation salt, and a stored key's password of
  // the key and the salt: a run under the salts of the last keeps them, so its first write sets up nothing.
  if (settings.derivationSalt == state.settings.derivationSalt) {
    fresh.ciphers = std::move(state.ciphers);
    if (settings.salt == state.salt) fresh.cipherOfStoredKey = std::move(state.cipherOfStoredKey);
  }
  state = std::move(fresh);
}

void CProtectedPrefs::ForgetDerivedKeys() {
  State& state = S();
  state.cipherOfStoredKey.clear();  // points into ciphers
  state.ciphers.clear();
  crypto::ClearCachedPbkdf2HmacSha1();
}

bool CProtectedPrefs::HasKey(std::string_view key) { return StoreOrThrow().HasKey(StoredKey(key)); }
void CProtectedPrefs::DeleteKey(std::string_view key) { StoreOrThrow().DeleteKey(StoredKey(key)); }
void CProtectedPrefs::DeleteAll() { StoreOrThrow().DeleteAll(); }
void CProtectedPrefs::Save() { StoreOrThrow().Flush(); }

void CProtectedPrefs::SetInt(std::string_view key, std::int32_t value) {
  State& state = S();
  eng::KeyValueStore& store = StoreOrThrow();
  std::string_view storedKey = StoredKey(key);
  if (state._useXor) {
    Operands operands = ScrambleOperands(key, storedKey);
    value = static_cast<std::int32_t>((operands.p + static_cast<std::uint32_t>(value)) ^ operands.x);
  }
  std::array<char16_t, 16> units;
  if (state._useRijndael)
    store.SetString(storedKey, EncryptKept(storedKey, IntUnits(value, units)));
  else
    store.SetInt(storedKey, value);
}

std::int32_t CProtectedPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  if (!HasKey(key)) return defaultValue;
  return TryGetInt(key).value_or(defaultValue);
}

void CProtectedPrefs::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

bool CProtectedPrefs::GetBool(std::string_view key, bool defaultValue) {
  if (!HasKey(key)) return defaultValue;
  std::optional<std::int32_t> value = TryGetInt(key);
  return value ? *value == 1 : defaultValue;
}

void CProtectedPrefs::SetString(std::string_view key, std::string_view value) {
  State& state = S();
  eng::KeyValueStore& store = StoreOrThrow();
  std::string_view storedKey = StoredKey(key);
  std::u16string units = ToUtf16(value);
  if (state._useXor) {
    Operands operands = ScrambleOperands(key, storedKey);
    for (char16_t& unit : units) unit = static_cast<char16_t>(((unit + operands.p) ^ operands.x) & 0xFFFF);
  }
  if (state._useRijndael)
    store.SetString(storedKey, EncryptKept(storedKey, units));
  else
    store.SetString(storedKey, EncodeWtf8(units));
}

std::string CProtectedPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::string_view storedKey = StoredKey(key);
  if (!StoreOrThrow().HasKey(storedKey)) return std::string(defaultValue);
  std::optional<std::u16string> units = TryGetUnits(key, storedKey);
  if (!units) return std::string(defaultValue);
  return EncodeWtf8(*units);
}

void CProtectedPrefs::SetLong(std::string_view key, std::int64_t value) { SetString(key, NumberText(value)); }

std::int64_t CProtectedPrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
  return GetNumberThroughString<std::int64_t>(key, defaultValue, "a 64-bit integer");
}

void CProtectedPrefs::SetFloat(std::string_view key, float value) { SetString(key, NumberText(value)); }

float CProtectedPrefs::GetFloat(std::string_view key, float defaultValue) {
  return GetNumberThroughString<float>(key, defaultValue, "a float");
}

void CProtectedPrefs::SetDouble(std::string_view key, double value) {
  StoreOrThrow().SetString(key, DoubleToString(value));
}

double CProtectedPrefs::GetDouble(std::string_view key, double defaultValue) {
  eng::KeyValueStore& store = StoreOrThrow();
  if (!store.HasKey(key)) return StringToDouble(DoubleToString(defaultValue));
  std::optional<std::string> text = TextEntry(key);
  if (!text) {
    WarnBadEntry(key, "holds an int where a double's text is expected");
    return defaultValue;
  }
  if (text->empty()) return 0.0;
  if (std::optional<double> value = ParseNumber<double>(*text)) return *value;
  WarnBadEntry(key, "does not hold a double");
  return defaultValue;
}

std::string CProtectedPrefs::DoubleToString(double value) { return NumberText(value); }

double CProtectedPrefs::StringToDouble(std::string_view text) {
  if (text.empty()) return 0.0;
  if (std::optional<double> value = ParseNumber<double>(text)) return *value;
  throw std::invalid_argument("CProtectedPrefs::StringToDouble: not the text of a double");
}

void CProtectedPrefs::setSalt(std::int32_t salt) {
  S().salt = salt;
  S().cipherOfStoredKey.clear();
}
void CProtectedPrefs::useRijndael(bool use) { S()._useRijndael = use; }
void CProtectedPrefs::useXor(bool use) { S()._useXor = use; }

std::string CProtectedPrefs::hashedKey(std::string_view key) { return std::string(StoredKey(key)); }

std::string CProtectedPrefs::hashSum(std::string_view text) {
  // MD5 gives exactly 16 bytes, so 32 digits: a left padding to 32 never adds anything.
  crypto::Md5Digest digest = crypto::Md5(text);
  return crypto::ToHex(digest);
}

std::string CProtectedPrefs::getEncryptionPassword(std::string_view storedKey) {
  std::string text(storedKey);
  text += NumberText(S().salt);
  return hashSum(text);
}

std::int32_t CProtectedPrefs::computeXorOperand(std::string_view key, std::string_view storedKey) {
  State& state = S();
  if (auto it = state.xorOperands.find(key); it != state.xorOperands.end()) return it->second;
  auto sum = static_cast<std::uint32_t>(state.salt);
  for (char16_t unit : ToUtf16(storedKey)) sum += unit;
  auto operand = static_cast<std::int32_t>(sum);
  state.xorOperands.emplace(std::string(key), operand);
  return operand;
}

std::int32_t CProtectedPrefs::computePlusOperand(std::int32_t xorOperand) {
  auto x = static_cast<std::uint32_t>(xorOperand);
  return static_cast<std::int32_t>(x & (x << 1));
}

std::string CProtectedPrefs::encrypt(std::string_view storedKey, std::u16string_view text) {
  return std::string(EncryptKept(storedKey, text));
}

std::optional<std::u16string> CProtectedPrefs::decrypt(std::string_view storedKey) {
  if (!StoreOrThrow().HasKey(storedKey)) return std::nullopt;
  const char* problem = nullptr;
  return Decrypt(storedKey, problem);
}

std::u16string CProtectedPrefs::ToUtf16(std::string_view utf8) { return *DecodeUtf8(utf8, /*strict=*/false); }
std::string CProtectedPrefs::ToUtf8(std::u16string_view utf16) { return EncodeWtf8(utf16); }

}  // namespace Brivel
