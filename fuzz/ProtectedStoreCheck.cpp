// A stored entry from outside (edited or damaged save data) under one of a few fixed keys, so that the
// key derivation runs once per key for the whole run. Every read of it, as any kind of value, returns
// either the entry's value (the same for any default, without a warning) or the caller's default with
// one warning; no read changes, adds or removes an entry.
#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "fuzz/Checks.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Log.h"
#include "platform/store/MemoryStore.h"
#include "progress/CProtectedPrefs.h"

namespace Brivel::fuzz {
namespace {

constexpr std::array<const char*, 4> kKeys = {"coins", "current_level", "sound_on", "player_name"};

// How the input's payload becomes the stored entry.
enum class Entry { RawText, Base64OfBytes, CipherOfUnits, Integer, Missing, kCount };

std::u16string Units(std::string_view bytes) {
  std::u16string units;
  for (std::size_t k = 0; k + 1 < bytes.size(); k += 2)
    units.push_back(
        static_cast<char16_t>(static_cast<std::uint8_t>(bytes[k]) | (static_cast<std::uint8_t>(bytes[k + 1]) << 8)));
  return units;
}

void Store(eng::MemoryStore& store, const char* key, Entry entry, std::string_view payload) {
  switch (entry) {
    case Entry::RawText:
      store.SetString(key, payload);
      break;
    case Entry::Base64OfBytes:
      store.SetString(key, eng::crypto::Base64Encode(eng::crypto::AsBytes(payload)));
      break;
    case Entry::CipherOfUnits:
      store.SetString(key, CProtectedPrefs::encrypt(key, Units(payload)));
      break;
    case Entry::Integer: {
      ByteReader number(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size());
      store.SetInt(key, number.I32());
      break;
    }
    default:
      break;
  }
}

// One read with a given default: its result as bytes, and how many warnings it wrote.
struct Read {
  std::string value;
  int warnings = 0;
};

template <class T>
std::string Bytes(const T& value) {
  std::string bytes(sizeof value, '\0');
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

// Reads the key as one kind of value with the two defaults chosen by `second`.
using Reader = std::function<std::string(const char* key, bool second, std::int32_t seed)>;

const std::array<Reader, 6>& Readers() {
  static const std::array<Reader, 6> readers = {
      [](const char* key, bool second, std::int32_t seed) {
        return Bytes(CProtectedPrefs::GetInt(key, second ? ~seed : seed));
      },
      [](const char* key, bool second, std::int32_t) { return Bytes(CProtectedPrefs::GetBool(key, second)); },
      [](const char* key, bool second, std::int32_t) {
        return CProtectedPrefs::GetString(key, second ? "second default" : "first default");
      },
      [](const char* key, bool second, std::int32_t seed) {
        return Bytes(CProtectedPrefs::GetLong(key, second ? -1 - std::int64_t{seed} : std::int64_t{seed}));
      },
      [](const char* key, bool second, std::int32_t seed) {
        return Bytes(CProtectedPrefs::GetFloat(
            key, second ? -0.5f - static_cast<float>(seed & 0xFFFF) : static_cast<float>(seed & 0xFFFF)));
      },
      [](const char* key, bool second, std::int32_t seed) {
        return Bytes(CProtectedPrefs::GetDouble(key, second ? -0.25 - seed : 0.0 + seed));
      },
  };
  return readers;
}

Read ReadOnce(const Reader& reader, const char* key, bool second, std::int32_t seed) {
  Read read;
  eng::Log::SetSink(
      [&read](eng::LogLevel level, std::string_view) { read.warnings += level == eng::LogLevel::Warning; });
  read.value = reader(key, second, seed);
  eng::Log::SetSink({});
  return read;
}

// The int a cipher text of these units must read as, or none for a default: digits with an optional
// minus sign that fit 32 bits.
std::optional<std::int32_t> ExpectedInt(const std::u16string& units) {
  std::size_t k = !units.empty() && units[0] == u'-' ? 1 : 0;
  if (k == units.size() || units.size() > 12) return std::nullopt;
  std::int64_t magnitude = 0;
  for (; k < units.size(); ++k) {
    if (units[k] < u'0' || units[k] > u'9') return std::nullopt;
    magnitude = magnitude * 10 + (units[k] - u'0');
  }
  std::int64_t value = units[0] == u'-' ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

struct Case {
  const char* key;
  Entry entry;
  std::size_t reader;
  std::int32_t seed;
  bool encrypted, scrambled;
};

bool CheckReads(eng::MemoryStore& store, const Case& c, const std::u16string& units) {
  const eng::MemoryStore::Entries before = store.AllEntries();
  const Reader& reader = Readers()[c.reader];
  Read first = ReadOnce(reader, c.key, false, c.seed);
  Read second = ReadOnce(reader, c.key, true, c.seed);
  if (store.AllEntries() != before) return Fail("a read changed the stored entries");
  Read firstDefault = ReadOnce(reader, "no such key", false, c.seed);
  Read secondDefault = ReadOnce(reader, "no such key", true, c.seed);
  if (firstDefault.warnings + secondDefault.warnings != 0) return Fail("a read of a missing key warned");
  bool good = first.value == second.value && first.warnings == 0 && second.warnings == 0;
  bool bad = first.value == firstDefault.value && second.value == secondDefault.value && first.warnings == 1 &&
             second.warnings == 1;
  if (c.entry == Entry::Missing && !(first.value == firstDefault.value && first.warnings == 0))
    return Fail("a missing entry did not read as the default");
  if (c.entry != Entry::Missing && !good && !bad)
    return Fail("a read gave neither the entry's value nor the default with one warning");
  if (c.entry == Entry::CipherOfUnits && c.reader == 0 && c.encrypted && !c.scrambled) {
    std::optional<std::int32_t> expected = ExpectedInt(units);
    if (expected ? first.value != Bytes(*expected) : !bad) return Fail("an int entry read as the wrong number");
  }
  return true;
}

eng::MemoryStore& FuzzStore() {
  static eng::MemoryStore store;
  static bool configured = [] {
    CProtectedPrefs::SetStore(&store);
    CProtectedPrefs::Configure();
    return true;
  }();
  (void)configured;
  return store;
}

}  // namespace

bool CheckProtectedStore(const std::uint8_t* data, std::size_t size) {
  ClearFailure();
  eng::MemoryStore& store = FuzzStore();
  CProtectedPrefs::SetStore(&store);
  ByteReader in(data, size);
  std::uint8_t choice = in.Byte();
  std::int32_t seed = in.I32();
  std::uint8_t switches = in.Byte();
  Case c{kKeys[choice & 3],
         static_cast<Entry>(((choice >> 2) & 7) % static_cast<int>(Entry::kCount)),
         static_cast<std::size_t>((choice >> 5) % Readers().size()),
         seed,
         (switches & 1) == 0,
         (switches & 2) != 0};
  CProtectedPrefs::useRijndael(c.encrypted);
  CProtectedPrefs::useXor(c.scrambled);
  store.DeleteAll();
  store.SetString("neighbour", "left as it is");
  std::string_view payload = in.Rest();
  Store(store, c.key, c.entry, payload);
  bool held = CheckReads(store, c, Units(payload));
  CProtectedPrefs::useRijndael(true);
  CProtectedPrefs::useXor(false);
  return held;
}

}  // namespace Brivel::fuzz
