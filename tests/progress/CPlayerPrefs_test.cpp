// The protected preference store: known answers for the stored format (computed apart from this
// code, with Python's hashlib and the openssl command), round trips under every combination of the three
// switches, the edge cases, and bad entries read as the default and left in place.
#include "progress/CPlayerPrefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Log.h"
#include "platform/store/FileStore.h"
#include "platform/store/MemoryStore.h"

namespace Brivel {
namespace {

using eng::LogCapture;
using eng::LogLevel;

// CPlayerPrefs is used through static calls, so its store, settings and caches are shared by all
// tests in the process. Each test attaches its own memory store and starts a new run, and tests
// read that store directly to see what was really written.
class CPlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CPlayerPrefs::SetStore(&store);
    CPlayerPrefs::Configure();
  }
  void TearDown() override {
    // The store is a member of the fixture and is destroyed after this, so the shared pointer must
    // let go of it first.
    CPlayerPrefs::SetStore(nullptr);
    CPlayerPrefs::Configure();
  }

  // Starts a run with the given switches (key hashing is a start-up setting; nothing turns it on later).
  void Switches(bool rijndael, bool xorOn, bool hashKey) {
    CPlayerPrefsSettings settings;
    settings.useHashKey = hashKey;
    // Configure comes before the two switch calls because it starts a run from the given settings.
    // Called last, it would undo them.
    CPlayerPrefs::Configure(settings);
    CPlayerPrefs::useRijndael(rijndael);
    CPlayerPrefs::useXor(xorOn);
  }

  static int Warnings(const LogCapture& log) {
    int count = 0;
    // The comparison adds 1 for a warning and 0 for any other level.
    for (const auto& line : log.Lines()) count += line.level == LogLevel::Warning;
    return count;
  }

  eng::MemoryStore store;
};

// ---- known answers: MD5, PBKDF2-HMAC-SHA1 (1000 iterations, salt "orbchain:salt"), AES-256-CBC, Base64,
// with the default salt 1583027469.

TEST_F(CPlayerPrefsTest, KnownAnswerOfTheInternalSteps) {
  EXPECT_EQ(CPlayerPrefs::hashSum("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(CPlayerPrefs::hashSum(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(CPlayerPrefs::hashedKey("coins"), "coins");  // key hashing is off by default
  // The password is the MD5, as hexadecimal text, of the key followed by the salt in decimal.
  EXPECT_EQ(CPlayerPrefs::getEncryptionPassword("coins"), "d8670a0b885192f71c178523e3b53e5e");  // md5("coins1583027469")
  EXPECT_EQ(CPlayerPrefs::computeXorOperand("coins", "coins"), 1583028009);  // salt + 99+111+105+110+115
  EXPECT_EQ(CPlayerPrefs::computePlusOperand(1583028009), 470943232);
  // The answers fit x AND (x shifted left by one). For -1 that is -1 AND -2, which is -2. For
  // 0x40000001 the shifted value is 0x80000002, which shares no bit with it, so the result is 0.
  EXPECT_EQ(CPlayerPrefs::computePlusOperand(-1), -2);
  EXPECT_EQ(CPlayerPrefs::computePlusOperand(0x40000001), 0);
}

TEST_F(CPlayerPrefsTest, KnownAnswerOfAnEncryptedInt) {
  CPlayerPrefs::SetInt("coins", 10);
  // The text can be compared exactly because both the AES key and the initialization vector come
  // from the password, so the same key name, salt and value give the same cipher text. The number
  // is encrypted as its decimal digits.
  EXPECT_EQ(store.GetString("coins", ""), "w7LbciE0i3vMnMHXxTrXLQ==");
  // And an entry made elsewhere reads back.
  store.SetString("coins", "w7LbciE0i3vMnMHXxTrXLQ==");
  CPlayerPrefs::Configure();  // a new run: nothing cached
  EXPECT_EQ(CPlayerPrefs::GetInt("coins", 0), 10);
}

TEST_F(CPlayerPrefsTest, KnownAnswerOfAnEncryptedNonAsciiString) {
  const std::string text = "Grüße 🎯";  // UTF-16LE: a two-unit character too
  CPlayerPrefs::SetString("achievement_1", text);
  // The text is eight UTF-16 units, or 16 bytes. That fills one AES block exactly, so the padding
  // adds a second block, and the 32 bytes become 44 Base64 characters.
  EXPECT_EQ(store.GetString("achievement_1", ""), "VA1LK44zF9LoDydTRrxmplz29Z9B8TndCE6ptPv/has=");
  CPlayerPrefs::Configure();
  EXPECT_EQ(CPlayerPrefs::GetString("achievement_1"), text);
}

TEST_F(CPlayerPrefsTest, KnownAnswerWithKeyHashing) {
  Switches(true, false, true);
  CPlayerPrefs::SetInt("coins", 10);
  // Asks the store itself, without hashing, so this shows that the readable key name is not
  // stored. The cipher text below also differs from the one without hashing, because the hashed
  // name goes into the password.
  EXPECT_FALSE(store.HasKey("coins"));
  EXPECT_EQ(store.GetString("68849520e7cb551715bb507436ec4605", ""), "So3Ex1a3feTpjXq72KCBXQ==");
}

TEST_F(CPlayerPrefsTest, KnownAnswerWithScrambling) {
  Switches(false, true, false);
  CPlayerPrefs::SetInt("coins", 10);
  // With p = 470943232 and x = 1583028009, p + 10 is 0x1c12060a and x is 0x5e5b1729. Their XOR is
  // 0x42491123, which is 1112084771. With encryption off, the result is stored as an integer
  // entry.
  EXPECT_EQ(store.GetInt("coins", 0), 1112084771);  // (p + 10) XOR x
  CPlayerPrefs::SetInt("coins", -7);
  EXPECT_EQ(store.GetInt("coins", 0), 1112085200);
  Switches(true, true, false);
  CPlayerPrefs::SetInt("coins", 10);
  // With both layers on, scrambling comes first and the scrambled number's decimal text is then
  // encrypted. Reading has to undo them in the opposite order.
  EXPECT_EQ(store.GetString("coins", ""), "OXyp1JcVpFmin3Dy9e++R9sW547BOtW+2f8/IGhqrRk=");  // of "1112084771"
}

// With all the layers off, ints and bools become integer entries and the other types become text.
// The entry's kind matters as much as its value, because a read that finds the wrong kind falls
// back to the default.
TEST_F(CPlayerPrefsTest, TheStoredFormatFollowsTheSwitches) {
  Switches(false, false, false);
  CPlayerPrefs::SetInt("i", 5);
  CPlayerPrefs::SetString("s", "héllo");
  CPlayerPrefs::SetLong("l", -9000000000);
  CPlayerPrefs::SetFloat("f", 0.1f);
  CPlayerPrefs::SetBool("b", true);
  EXPECT_EQ(store.GetInt("i", 0), 5);  // an integer entry
  EXPECT_EQ(store.GetString("s", ""), "héllo");
  EXPECT_EQ(store.GetString("l", ""), "-9000000000");
  EXPECT_EQ(store.GetString("f", ""), "0.1");  // the shortest text that reads back exactly
  EXPECT_EQ(store.GetInt("b", 0), 1);
}

// ---- round trips under every combination of the switches

struct Mode {
  bool rijndael;
  bool xorOn;
  bool hashKey;
};

// Inherits the store handling and the Switches helper, and runs each TEST_P once per mode.
class CPlayerPrefsRoundTrip : public CPlayerPrefsTest, public ::testing::WithParamInterface<Mode> {};

// GoogleTest needs names that are unique and made of letters, digits and underscores. The mode
// {true, false, true}, for example, becomes EncryptedHashedKey.
std::string ModeName(const ::testing::TestParamInfo<Mode>& info) {
  return std::string(info.param.rijndael ? "Encrypted" : "Plain") + (info.param.xorOn ? "Scrambled" : "") +
         (info.param.hashKey ? "HashedKey" : "");
}

// Three switches give eight combinations, and all eight are listed.
INSTANTIATE_TEST_SUITE_P(AllSwitches, CPlayerPrefsRoundTrip,
                         ::testing::Values(Mode{true, false, false}, Mode{true, true, false}, Mode{true, false, true},
                                           Mode{true, true, true}, Mode{false, false, false},
                                           Mode{false, true, false}, Mode{false, false, true},
                                           Mode{false, true, true}),
                         ModeName);

TEST_P(CPlayerPrefsRoundTrip, Ints) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  for (std::int32_t value : {0, 1, -1, 10, -123456789, std::numeric_limits<std::int32_t>::min(),
                             std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max() - 1}) {
    // The same key is overwritten for each value, so a value left in a cache from the round before
    // would show up. The default of 99 is not in the list, so a read that falls back to it fails.
    CPlayerPrefs::SetInt("int key", value);
    EXPECT_EQ(CPlayerPrefs::GetInt("int key", 99), value);
  }
}

TEST_P(CPlayerPrefsRoundTrip, Bools) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  for (bool value : {true, false}) {
    CPlayerPrefs::SetBool("music_enabled", value);
    // The default is the opposite of the stored value, so a read that fell back to it could not
    // pass.
    EXPECT_EQ(CPlayerPrefs::GetBool("music_enabled", !value), value);
  }
}

TEST_P(CPlayerPrefsRoundTrip, Strings) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  // The empty text must come back as a stored value and not as the default. The length of 10 keeps
  // the zero byte, where a plain C string would end after "nul".
  const std::vector<std::string> texts = {"",
                                          "plain ascii",
                                          "Grüße, naïve café",
                                          "日本語のテキスト",
                                          "emoji 🎯🎉 and 𝄞",
                                          std::string("nul\0inside", 10),
                                          "{\"id\": \"a\", \"description\": \"b\"}",
                                          "\xEF\xBF\xBF edge \xEE\x80\x80"};  // U+FFFF and U+E000
  for (const std::string& text : texts) {
    CPlayerPrefs::SetString("achievement_7", text);
    EXPECT_EQ(CPlayerPrefs::GetString("achievement_7", "default"), text);
  }
}

TEST_P(CPlayerPrefsRoundTrip, LongsFloatsAndDoubles) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  for (std::int64_t value : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{9000000000},
                             std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
    CPlayerPrefs::SetLong("long", value);
    EXPECT_EQ(CPlayerPrefs::GetLong("long", 5), value);
  }
  for (float value : {0.0f, -0.0f, 0.1f, -2.5f, 1.0f / 3.0f, std::numeric_limits<float>::max(),
                      std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
    CPlayerPrefs::SetFloat("float", value);
    // Compares the bits, because 0.0f == -0.0f is true and a lost sign would go unnoticed.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(CPlayerPrefs::GetFloat("float", 7.0f)), std::bit_cast<std::uint32_t>(value))
        << value;
  }
  // NaN is unequal even to itself, so it is tested apart, by kind and not by bits.
  CPlayerPrefs::SetFloat("float", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(CPlayerPrefs::GetFloat("float", 7.0f)));
  for (double value : {0.0, -0.0, 0.1, 1.0 / 3.0, 1e300, -1e-300, std::numeric_limits<double>::max(),
                       std::numeric_limits<double>::denorm_min(), 1234567890.123456789}) {
    CPlayerPrefs::SetDouble("ask_rate_time", value);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(CPlayerPrefs::GetDouble("ask_rate_time", 7.0)),
              std::bit_cast<std::uint64_t>(value))
        << value;
  }
}

TEST_P(CPlayerPrefsRoundTrip, TwoKeysWithOneValueHaveDifferentStoredValues) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  CPlayerPrefs::SetString("key one", "same value");
  CPlayerPrefs::SetString("key two", "same value");
  CPlayerPrefs::SetInt("booster_0_number", 2);
  CPlayerPrefs::SetInt("booster_1_number", 2);
  // Reads the raw entry. hashedKey returns the key unchanged when hashing is off, so the lookup
  // fits every mode.
  auto stored = [&](const char* key) { return store.AllEntries().at(CPlayerPrefs::hashedKey(key)); };
  if (GetParam().rijndael || GetParam().xorOn) {
    // Each key has its own password and its own scramble operand.
    EXPECT_NE(stored("key one"), stored("key two"));
    // The two integers are equal, so a difference here can come from the keys alone. It keeps
    // anyone from spotting equal values, or copying them between keys, by looking at the store.
    EXPECT_NE(stored("booster_0_number"), stored("booster_1_number"));
  } else {
    EXPECT_EQ(stored("key one"), stored("key two"));  // plain entries hold the value itself
    EXPECT_EQ(stored("booster_0_number"), stored("booster_1_number"));
  }
}

TEST_P(CPlayerPrefsRoundTrip, MissingKeysReadTheDefaultUnchanged) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  LogCapture log;
  EXPECT_FALSE(CPlayerPrefs::HasKey("coins"));
  EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), 10);  // never unscrambled
  EXPECT_EQ(CPlayerPrefs::GetInt("coins"), 0);
  EXPECT_EQ(CPlayerPrefs::GetBool("music_enabled", true), true);
  EXPECT_EQ(CPlayerPrefs::GetString("achievement_1", "none"), "none");
  EXPECT_EQ(CPlayerPrefs::GetLong("long", -3), -3);
  EXPECT_EQ(CPlayerPrefs::GetFloat("float", 0.1f), 0.1f);  // through its text and back, exactly
  EXPECT_EQ(CPlayerPrefs::GetDouble("time"), 0.0);
  EXPECT_EQ(CPlayerPrefs::GetDouble("time", 0.1), 0.1);
  // A missing key is a normal case and logs nothing, unlike an entry that is present but
  // unreadable.
  EXPECT_EQ(Warnings(log), 0);
}

TEST_P(CPlayerPrefsRoundTrip, HasKeyDeleteKeyAndDeleteAll) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  CPlayerPrefs::SetInt("a", 1);
  CPlayerPrefs::SetString("b", "x");
  // Written past CPlayerPrefs. DeleteAll empties the whole store, so entries that other code keeps
  // there go with the protected ones.
  store.SetInt("VIBRO", 1);  // a plain entry beside them
  EXPECT_TRUE(CPlayerPrefs::HasKey("a"));
  CPlayerPrefs::DeleteKey("a");
  EXPECT_FALSE(CPlayerPrefs::HasKey("a"));
  EXPECT_TRUE(CPlayerPrefs::HasKey("b"));
  CPlayerPrefs::DeleteAll();
  EXPECT_FALSE(CPlayerPrefs::HasKey("b"));
  EXPECT_FALSE(store.HasKey("VIBRO"));
}

// With scrambling on, units wrap at 16 bits and may become unpaired surrogates; every unit sequence
// comes back, in a plain entry too.
TEST_P(CPlayerPrefsRoundTrip, EveryUtf16UnitRoundTrips) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  bool sawStoredLoneSurrogate = false;
  // Without encryption each of the 65536 units is tried. With it the loop takes every seventh,
  // about 9400 rounds.
  for (std::uint32_t unit = 0; unit <= 0xFFFF; unit += GetParam().rijndael ? 7 : 1) {
    // The x in the middle keeps the two outer units apart, so a surrogate at either end stays
    // unpaired. The last unit runs through the range backwards.
    std::u16string units = {static_cast<char16_t>(unit), u'x', static_cast<char16_t>(0xFFFF - unit)};
    std::string text = CPlayerPrefs::ToUtf8(units);
    CPlayerPrefs::SetString("k", text);
    ASSERT_EQ(CPlayerPrefs::GetString("k", "default"), text) << unit;
    std::string stored = store.GetString(CPlayerPrefs::hashedKey("k"), "");
    if (stored.find('\xED') != std::string::npos) sawStoredLoneSurrogate = true;
  }
  // Encrypted entries are Base64 and hold ASCII characters alone, so this check makes sense for
  // plain entries only.
  if (!GetParam().rijndael) {
    EXPECT_TRUE(sawStoredLoneSurrogate);
  }
}

TEST_P(CPlayerPrefsRoundTrip, AnEntryIsReadOnlyUnderTheSaltItWasWrittenWith) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  CPlayerPrefs::SetInt("coins", 1234);
  CPlayerPrefsSettings otherSalt;
  otherSalt.salt = 7;
  otherSalt.useHashKey = GetParam().hashKey;
  // The salt is set through a new run, which leaves no password or operand cached from the write.
  // The switches then have to be set again.
  CPlayerPrefs::Configure(otherSalt);
  CPlayerPrefs::useRijndael(GetParam().rijndael);
  CPlayerPrefs::useXor(GetParam().xorOn);
  LogCapture log;
  std::int32_t read = CPlayerPrefs::GetInt("coins", -1);
  if (GetParam().rijndael || GetParam().xorOn) {
    // Compares with the written value and not with the default: a scrambled integer carries no
    // check of its own, so under another salt it reads as some other number without an error.
    EXPECT_NE(read, 1234);
  } else {
    EXPECT_EQ(read, 1234);  // no layer uses the salt
  }
}

// ---- edge cases

TEST_F(CPlayerPrefsTest, GetBoolIsTrueOnlyForOne) {
  // A stored 2 reads as false even though the default is true. The default stands in for missing
  // or unreadable entries, not for other numbers.
  CPlayerPrefs::SetInt("flag", 2);
  EXPECT_FALSE(CPlayerPrefs::GetBool("flag", true));
  CPlayerPrefs::SetInt("flag", 1);
  EXPECT_TRUE(CPlayerPrefs::GetBool("flag", false));
  CPlayerPrefs::SetInt("flag", 0);
  EXPECT_FALSE(CPlayerPrefs::GetBool("flag", true));
  EXPECT_TRUE(CPlayerPrefs::GetBool("missing", true));
}

TEST_F(CPlayerPrefsTest, ScramblingWrapsAt32BitsAndRestoresExactly) {
  Switches(false, true, false);
  // The letters of "wrap" add up to 442, so the operand wraps to -2147483207 and the plus operand
  // is 304. Adding 304 to the largest int wraps as well. Reading subtracts with the same wrapping,
  // so the value comes back.
  CPlayerPrefs::setSalt(std::numeric_limits<std::int32_t>::max());  // x and p+v overflow
  for (std::int32_t value : {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(), -1}) {
    CPlayerPrefs::SetInt("wrap", value);
    EXPECT_EQ(CPlayerPrefs::GetInt("wrap", 0), value);
  }
}

TEST_F(CPlayerPrefsTest, TheScrambleOperandIsCachedForTheRunUnderTheCallersKey) {
  Switches(false, true, false);
  std::int32_t first = CPlayerPrefs::computeXorOperand("key", "key");
  // Changing the salt in the middle of a run leaves operands already computed as they were, while
  // a key used for the first time gets the new salt.
  CPlayerPrefs::setSalt(1);
  // Computed once, then the cache answers, even after setSalt (the game never changes the salt).
  EXPECT_EQ(CPlayerPrefs::computeXorOperand("key", "key"), first);
  EXPECT_EQ(CPlayerPrefs::computeXorOperand("fresh", "fresh"), 1 + 'f' + 'r' + 'e' + 's' + 'h');
  CPlayerPrefs::Configure();  // the next run computes it again
  EXPECT_EQ(CPlayerPrefs::computeXorOperand("key", "key"), CPlayerPrefsSettings::DEFAULT_SALT + 'k' + 'e' + 'y');
}

// Passwords follow a new salt at once, even for a key used before, while a cached scramble operand
// does not.
TEST_F(CPlayerPrefsTest, SetSaltChangesThePasswordOfKeysAlreadyUsed) {
  CPlayerPrefs::SetInt("coins", 10);
  EXPECT_EQ(store.GetString("coins", ""), "w7LbciE0i3vMnMHXxTrXLQ==");
  CPlayerPrefs::setSalt(7);
  CPlayerPrefs::SetInt("coins", 10);
  std::string underSalt7 = store.GetString("coins", "");
  EXPECT_NE(underSalt7, "w7LbciE0i3vMnMHXxTrXLQ==");
  CPlayerPrefsSettings salt7;
  salt7.salt = 7;
  // A new run started with salt 7 gives the same text as the run that switched to it, so no trace
  // of the first salt's password was left behind.
  CPlayerPrefs::Configure(salt7);  // a fresh run with that salt writes the same cipher text
  CPlayerPrefs::SetInt("coins", 10);
  EXPECT_EQ(store.GetString("coins", ""), underSalt7);
  EXPECT_EQ(CPlayerPrefs::getEncryptionPassword("coins"), CPlayerPrefs::hashSum("coins7"));
}

TEST_F(CPlayerPrefsTest, TheDerivationSaltIsASetting) {
  CPlayerPrefsSettings other;
  // Flips one bit of the salt that goes into PBKDF2. The password is unchanged, but the derived
  // AES key is not, so the stored text differs and still reads back under the same settings.
  other.derivationSalt[0] ^= 1;
  CPlayerPrefs::Configure(other);
  CPlayerPrefs::SetInt("coins", 10);
  EXPECT_NE(store.GetString("coins", ""), "w7LbciE0i3vMnMHXxTrXLQ==");
  EXPECT_EQ(CPlayerPrefs::GetInt("coins", 0), 10);
}

TEST_F(CPlayerPrefsTest, DoublesArePlainTextUnderTheCallersOwnKey) {
  Switches(true, true, true);
  CPlayerPrefs::SetDouble("ask_rate_time", 1712345678.25);
  // All three switches are on, yet both the key and the number are stored as readable text:
  // doubles pass through no layer.
  EXPECT_EQ(store.GetString("ask_rate_time", ""), "1712345678.25");
  store.SetString("ask_rate_time", "");
  EXPECT_EQ(CPlayerPrefs::GetDouble("ask_rate_time", 5.0), 0.0);  // empty text reads as 0.0
  EXPECT_EQ(CPlayerPrefs::DoubleToString(0.1), "0.1");
  EXPECT_EQ(CPlayerPrefs::DoubleToString(1e100), "1e+100");
  EXPECT_EQ(CPlayerPrefs::StringToDouble(""), 0.0);
  EXPECT_EQ(CPlayerPrefs::StringToDouble("1e+100"), 1e100);
  // StringToDouble throws on bad text, while GetDouble answers such an entry with the caller's
  // default.
  EXPECT_THROW(CPlayerPrefs::StringToDouble("ten"), std::invalid_argument);
}

TEST_F(CPlayerPrefsTest, SaveFlushesTheStore) {
  // Each call flushes, even when nothing was written since the last one.
  CPlayerPrefs::Save();
  CPlayerPrefs::Save();
  EXPECT_EQ(store.FlushCount(), 2);
}

TEST_F(CPlayerPrefsTest, WithoutAStoreOperationsThrow) {
  CPlayerPrefs::SetStore(nullptr);
  EXPECT_FALSE(CPlayerPrefs::HasStore());
  // A missing store is a mistake in the program, so it throws and is not hidden behind the default
  // of 10.
  EXPECT_THROW(CPlayerPrefs::GetInt("coins", 10), std::logic_error);
  EXPECT_THROW(CPlayerPrefs::Save(), std::logic_error);
}

TEST_F(CPlayerPrefsTest, UnitConversions) {
  // Four characters become five units, because the emoji needs a surrogate pair.
  EXPECT_EQ(CPlayerPrefs::ToUtf16("aé€🎯"), std::u16string(u"a\u00e9\u20ac\U0001F3AF"));
  EXPECT_EQ(CPlayerPrefs::ToUtf8(u"a\u00e9\u20ac\U0001F3AF"), "aé€🎯");
  // Lone surrogates, both kinds and in both orders, as their three-byte forms.
  std::u16string lone = {0xD800, u'a', 0xDFFF, 0xDC00, 0xD83C};
  // The literal is split around the "a" because a is a hexadecimal digit and would be read as part
  // of the \x80 before it. No two units here form a pair: a high surrogate would have to stand
  // directly before a low one.
  EXPECT_EQ(CPlayerPrefs::ToUtf8(lone), "\xED\xA0\x80" "a" "\xED\xBF\xBF\xED\xB0\x80\xED\xA0\xBC");
  EXPECT_EQ(CPlayerPrefs::ToUtf16(CPlayerPrefs::ToUtf8(lone)), lone);
  // Bytes that are not UTF-8 read as U+FFFD each.
  EXPECT_EQ(CPlayerPrefs::ToUtf16("a\xFF\xC0\xAF" "b\xE2\x82"), std::u16string(u"a\uFFFD\uFFFD\uFFFDb\uFFFD\uFFFD"));
}

// ---- bad entries: the caller's default, one warning naming the key only, the entry untouched

struct BadEntry {
  const char* name;
  std::string stored;  // the text entry under "coins"; empty means an integer entry 5
  // A piece of the expected warning. Null skips that check, and the checks on the count and the
  // key still apply.
  const char* problem;
};

TEST_F(CPlayerPrefsTest, BadEncryptedEntriesReadAsTheDefaultAndStayAsTheyWere) {
  // Cipher texts under the wrong password and of a non-number, and an odd number of plain bytes.
  std::string otherKeys = CPlayerPrefs::encrypt("gems", u"10");
  // Encrypted with the right password, so these two entries get past decryption and fail when the
  // text is read as a number. 99999999999 is above the largest 32-bit int.
  std::string notANumber = CPlayerPrefs::encrypt("coins", u"ten");
  std::string tooBig = CPlayerPrefs::encrypt("coins", u"99999999999");
  std::string password = CPlayerPrefs::getEncryptionPassword("coins");
  eng::crypto::Bytes derived = eng::crypto::Pbkdf2HmacSha1(
      eng::crypto::AsBytes(password), CPlayerPrefsSettings::DEFAULT_DERIVATION_SALT, 1000, 48);
  // The 48 derived bytes are the 32-byte AES key followed by the 16-byte initialization vector.
  // Repeating the derivation here makes it possible to encrypt bytes that encrypt() would not
  // produce.
  eng::crypto::Aes256Cbc cipher(eng::crypto::ByteView(derived).first(32), eng::crypto::ByteView(derived).subspan(32));
  // Three bytes cannot be whole UTF-16 units of two bytes each, so the entry decrypts but cannot
  // be turned into text.
  std::string oddLength = eng::crypto::Base64Encode(cipher.Encrypt(eng::crypto::AsBytes("123")));

  const BadEntry cases[] = {
      {"not Base64", "not base64 at all!", "is not valid Base64"},
      {"Base64 with a newline", "aAaPWryoTUveaNuqh/IFXQ==\n", "is not valid Base64"},
      {"empty text", "", nullptr},
      {"wrong password", otherKeys, "does not decrypt"},
      {"truncated", "aAaPWryoTUveaNuqh/IF", "does not decrypt"},
      {"not a number", notANumber, "does not hold an int"},
      {"beyond 32 bits", tooBig, "does not hold an int"},
      {"odd length", oddLength, "odd length"},
  };
  for (const BadEntry& c : cases) {
    SCOPED_TRACE(c.name);
    store.SetString("coins", c.stored);
    {
      LogCapture log;
      EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), 10);
      // Read with both defaults, to show that a bad entry gives the caller's choice. A readable
      // number other than 1 would give false both times.
      EXPECT_EQ(CPlayerPrefs::GetBool("coins", true), true);
      EXPECT_EQ(CPlayerPrefs::GetBool("coins", false), false);
      ASSERT_EQ(Warnings(log), 3);
      for (const auto& line : log.Lines()) {
        EXPECT_NE(line.text.find("\"coins\""), std::string::npos) << line.text;
        if (c.problem) {
          EXPECT_NE(line.text.find(c.problem), std::string::npos) << line.text;
        }
        // An empty or very short text could be found in a message by chance, so the check that the
        // log does not repeat the stored value covers longer texts.
        if (c.stored.size() > 3) {
          EXPECT_EQ(line.text.find(c.stored), std::string::npos) << line.text;
        }
        EXPECT_EQ(line.text.find(password), std::string::npos) << line.text;
      }
    }
    EXPECT_TRUE(store.HasKey("coins"));
    // The default "?" differs from every stored text, so an entry that had been removed or changed
    // would show.
    EXPECT_EQ(store.GetString("coins", "?"), c.stored);
  }
}

TEST_F(CPlayerPrefsTest, BadEntriesOfEveryKindReadAsTheDefault) {
  // With encryption on, an int is expected as cipher text, so an integer entry is the wrong kind
  // even though it holds a number.
  store.SetInt("int where text", 5);
  store.SetString("garbage", "%%%");
  // Digits followed by anything else are refused as a whole and not read as 12. The double "1.5
  // meters" below follows the same rule.
  store.SetString("long", CPlayerPrefs::encrypt("long", u"12x"));
  store.SetString("float", CPlayerPrefs::encrypt("float", u"one half"));
  store.SetString("double", "1.5 meters");
  store.SetInt("int double", 3);
  LogCapture log;
  EXPECT_EQ(CPlayerPrefs::GetInt("int where text", 1), 1);
  EXPECT_EQ(CPlayerPrefs::GetString("int where text", "d"), "d");
  EXPECT_EQ(CPlayerPrefs::GetString("garbage", "d"), "d");
  EXPECT_EQ(CPlayerPrefs::GetLong("garbage", 8), 8);
  EXPECT_EQ(CPlayerPrefs::GetLong("long", 8), 8);
  EXPECT_EQ(CPlayerPrefs::GetFloat("float", 0.5f), 0.5f);
  EXPECT_EQ(CPlayerPrefs::GetDouble("double", 2.5), 2.5);
  EXPECT_EQ(CPlayerPrefs::GetDouble("int double", 2.5), 2.5);
  EXPECT_EQ(Warnings(log), 8);  // one per read
  // Reading does not repair or delete a bad entry, so its content is still there to examine.
  EXPECT_EQ(store.GetInt("int where text", 0), 5);
  EXPECT_EQ(store.GetString("garbage", ""), "%%%");
  EXPECT_EQ(store.GetString("double", ""), "1.5 meters");
}

TEST_F(CPlayerPrefsTest, BadPlainEntriesReadAsTheDefault) {
  Switches(false, false, false);
  store.SetString("coins", "10");        // a text where an integer entry belongs
  store.SetInt("name", 3);               // an integer where a text belongs
  store.SetString("bytes", "\xFF\xFE");  // not UTF-8
  LogCapture log;
  // The text "10" is not converted although it looks like a number, because a plain int must be an
  // integer entry.
  EXPECT_EQ(CPlayerPrefs::GetInt("coins", 7), 7);
  EXPECT_EQ(CPlayerPrefs::GetBool("coins", true), true);
  EXPECT_EQ(CPlayerPrefs::GetString("name", "d"), "d");
  EXPECT_EQ(CPlayerPrefs::GetString("bytes", "d"), "d");
  EXPECT_EQ(Warnings(log), 4);
  EXPECT_EQ(store.GetString("coins", ""), "10");
  EXPECT_EQ(store.GetInt("name", 0), 3);
  EXPECT_EQ(store.GetString("bytes", ""), "\xFF\xFE");
  // An integer entry holding INT_MIN is a good entry, not a mismatch.
  store.SetInt("min", std::numeric_limits<std::int32_t>::min());
  // The smallest int is an ordinary value, so code that reads integer entries cannot use it as a
  // sign that the entry is missing or of the wrong kind.
  EXPECT_EQ(CPlayerPrefs::GetInt("min", 0), std::numeric_limits<std::int32_t>::min());
}

// ---- over the file store

TEST_F(CPlayerPrefsTest, EntriesSurviveSaveAndAReopenedFileStore) {
  eng::testing::TempFolder temp;
  eng::FileStoreSettings settings{temp.Path()};
  {
    // This store lives in its own block, so it is closed before a second one opens the same
    // folder. What is read later must come from the files.
    eng::FileStore file(settings);
    CPlayerPrefs::SetStore(&file);
    CPlayerPrefs::SetInt("coins", 250);
    CPlayerPrefs::SetBool("sound_enabled", false);
    CPlayerPrefs::SetString("achievement_3", "{\"id\": \"3\", \"description\": \"Ünïcode\"}");
    CPlayerPrefs::SetLong("big", 1LL << 40);
    CPlayerPrefs::SetFloat("ratio", 0.75f);
    CPlayerPrefs::SetDouble("ask_rate_time", 1712345678.5);
    CPlayerPrefs::Save();
    // Detached while the file store still exists, so the shared pointer does not outlive it.
    CPlayerPrefs::SetStore(nullptr);
  }
  // Starts a new run, so passwords are derived again and no cached value can stand in for what the
  // file holds.
  CPlayerPrefs::Configure();
  eng::FileStore file(settings);
  CPlayerPrefs::SetStore(&file);
  EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), 250);
  EXPECT_FALSE(CPlayerPrefs::GetBool("sound_enabled", true));
  EXPECT_EQ(CPlayerPrefs::GetString("achievement_3"), "{\"id\": \"3\", \"description\": \"Ünïcode\"}");
  EXPECT_EQ(CPlayerPrefs::GetLong("big"), 1LL << 40);
  EXPECT_EQ(CPlayerPrefs::GetFloat("ratio"), 0.75f);
  EXPECT_EQ(CPlayerPrefs::GetDouble("ask_rate_time"), 1712345678.5);
  // The file store is a local variable and is gone before TearDown runs, so the shared pointer
  // goes back to the fixture's store here.
  CPlayerPrefs::SetStore(&store);
}

}  // namespace
}  // namespace Brivel
