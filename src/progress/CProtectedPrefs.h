#pragma once
// The protected preference store: a static facade over the engine's key-value store with three
// switchable layers: hashing of the key, per-key scrambling of the value, encryption of the value
// (AES-256-CBC with a per-key password). The game runs with encryption on and the other two off.
//
// Texts are the game's UTF-8 strings; inside they are sequences of UTF-16 units,
// and any sequence of units is kept losslessly, unpaired surrogates included (scrambling makes them): in
// cipher text as UTF-16LE bytes, in a plain text entry as generalised UTF-8 (WTF-8, a lone surrogate as its
// three-byte form). Text the game hands in that is not valid UTF-8 has each bad byte read as U+FFFD.
//
// An entry that cannot be read back (not valid Base64, does not decrypt with its key's password, does not
// parse as the asked number, or holds the other kind of entry) reads as the caller's default, writes one
// warning to the engine log that names the caller's key (never the value or a password), and is left
// untouched.
//
// Main thread only: the switches and the run's caches are unguarded.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class KeyValueStore;
}

namespace Brivel {

// The store's built-in keys, moved to settings with their built-in values as defaults. Entries are read
// back only under the values they were written with, so these never change once the game ships.
struct CProtectedPrefsSettings {
  static constexpr std::int32_t DEFAULT_SALT = 1583027469;
  // "orbchain:salt", the 13 bytes of the key derivation's salt.
  static constexpr std::array<std::uint8_t, 13> DEFAULT_DERIVATION_SALT = {0x6f, 0x72, 0x62, 0x63, 0x68, 0x61, 0x69,
                                                                           0x6e, 0x3a, 0x73, 0x61, 0x6c, 0x74};

  // The initial value of `salt`, mixed into every password and scramble operand.
  std::int32_t salt = DEFAULT_SALT;
  // The fixed PBKDF2 salt of every password.
  std::array<std::uint8_t, 13> derivationSalt = DEFAULT_DERIVATION_SALT;
  // The initial state of `_useHashKey`. Off in the game (no operation turns it on); tests switch it on to
  // cover the hashed-key layer.
  bool useHashKey = false;
};

class CProtectedPrefs {
 public:
  // The engine store every operation goes through; the program installs it before the game runs (tests a
  // MemoryStore or a temporary FileStore). Not owned. Operations throw std::logic_error while none is set.
  static void SetStore(eng::KeyValueStore* store);
  static bool HasStore();
  static eng::KeyValueStore& Store();

  // Starts a run: takes the settings, puts `salt` and the switches at their defaults (encryption on,
  // scrambling off, key hashing as the settings say) and empties every cache of the run. Without a call the
  // defaults of CProtectedPrefsSettings apply. The installed store stays, and so do the derived keys the
  // crypto layer keeps for the process: each is remembered under its password and derivation salt.
  static void Configure(const CProtectedPrefsSettings& settings = {});
  // Forgets every cipher set-up of the run and every key the crypto layer derived for the process, as a
  // new process starts: what measuring a first read needs, since Configure keeps set-ups of the same salts.
  static void ForgetDerivedKeys();

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  // Empties the whole engine store, plain entries included.
  static void DeleteAll();
  // Flushes the engine store.
  static void Save();

  static void SetInt(std::string_view key, std::int32_t value);
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetBool(std::string_view key, bool value);
  static bool GetBool(std::string_view key, bool defaultValue = false);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetLong(std::string_view key, std::int64_t value);
  static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  // Plain text entries under the caller's own key: never hashed, scrambled or encrypted.
  static void SetDouble(std::string_view key, double value);
  static double GetDouble(std::string_view key, double defaultValue = 0.0);

  // The loss-free ("R") text of a double: the shortest text that parses back to exactly the same value.
  static std::string DoubleToString(double value);
  // Its parse; the empty text reads as 0.0. Throws std::invalid_argument for a text that is not such a number.
  static double StringToDouble(std::string_view text);

  static void setSalt(std::int32_t salt);
  static void useRijndael(bool use);
  static void useXor(bool use);

  // The internal steps, public so that tests can pin each one.
  static std::string hashedKey(std::string_view key);
  static std::string hashSum(std::string_view text);
  static std::string getEncryptionPassword(std::string_view storedKey);
  static std::int32_t computeXorOperand(std::string_view key, std::string_view storedKey);
  static std::int32_t computePlusOperand(std::int32_t xorOperand);
  // Base64 of the cipher text of the units' UTF-16LE bytes, under the stored key's password.
  static std::string encrypt(std::string_view storedKey, std::u16string_view text);
  // The text entry under the stored key, decrypted; none when it is missing or cannot be decrypted.
  static std::optional<std::u16string> decrypt(std::string_view storedKey);

  // Text conversions used above, public for tests: UTF-8 (also WTF-8) to units, bad bytes as U+FFFD;
  // units to WTF-8 (valid UTF-8 whenever the units are valid UTF-16).
  static std::u16string ToUtf16(std::string_view utf8);
  static std::string ToUtf8(std::u16string_view utf16);
};

}  // namespace Brivel
