// The protected preference store: known answers for the stored format (computed apart from this
// code, with Python's hashlib and the openssl command), round trips under every combination of the three
// switches, the edge cases, and bad entries read as the default and left in place.
#include "progress/CProtectedPrefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "platform/engine/Log.h"
#include "platform/store/FileStore.h"
#include "platform/store/MemoryStore.h"
#include "support/TempFolder.h"

namespace Brivel {
namespace {

using eng::LogCapture;
using eng::LogLevel;

// CProtectedPrefs keeps its store, switches, salt and caches in static state, so the tests share
// it within one process. The fixture attaches a fresh memory store and default settings before
// each test and detaches them afterwards. Tests can thus read the raw entry through `store` and
// compare it with what the class returns for the same key.
class CProtectedPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CProtectedPrefs::SetStore(&store);
    CProtectedPrefs::Configure();
  }
  void TearDown() override {
    // The static pointer is cleared before the member store is destroyed, so nothing is left
    // pointing at a dead store between tests.
    CProtectedPrefs::SetStore(nullptr);
    CProtectedPrefs::Configure();
  }

  // Starts a run with the given switches (key hashing is a start-up setting; nothing turns it on later).
  void Switches(bool rijndael, bool xorOn, bool hashKey) {
    CProtectedPrefsSettings settings;
    settings.useHashKey = hashKey;
    // Configure comes first because it puts both switches back to their defaults, encryption on
    // and scrambling off. Setters called before it would have no effect on the run.
    CProtectedPrefs::Configure(settings);
    CProtectedPrefs::useRijndael(rijndael);
    CProtectedPrefs::useXor(xorOn);
  }

  static int Warnings(const LogCapture& log) {
    int count = 0;
    for (const auto& line : log.Lines()) count += line.level == LogLevel::Warning;
    return count;
  }

  // Owned by the fixture, while CProtectedPrefs only holds the pointer passed in SetUp. Tests
  // write to it directly to plant entries and read it to see the stored form.
  eng::MemoryStore store;
};

// ---- known answers: MD5, PBKDF2-HMAC-SHA1 (1000 iterations, salt "orbchain:salt"), AES-256-CBC, Base64,
// with the default salt 1583027469.

TEST_F(CProtectedPrefsTest, KnownAnswerOfTheInternalSteps) {
  EXPECT_EQ(CProtectedPrefs::hashSum("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(CProtectedPrefs::hashSum(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(CProtectedPrefs::hashedKey("coins"), "coins");  // key hashing is off by default
  EXPECT_EQ(CProtectedPrefs::getEncryptionPassword("coins"),
            "d8f730730fba472186b2e93eeb3cab7b");                                // md5("coins1583027469")
  EXPECT_EQ(CProtectedPrefs::computeXorOperand("coins", "coins"), 1583028009);  // salt + 99+111+105+110+115
  // The three results fit x & (x << 1) in 32 bits: 0x5E5B1729 & 0xBCB62E52 is 0x1C120600, or
  // 470943232. With all bits set only the lowest is lost, giving -2, and 0x40000001 has no two
  // neighbouring bits set, giving 0.
  EXPECT_EQ(CProtectedPrefs::computePlusOperand(1583028009), 470943232);
  EXPECT_EQ(CProtectedPrefs::computePlusOperand(-1), -2);
  EXPECT_EQ(CProtectedPrefs::computePlusOperand(0x40000001), 0);
}

// An int is encrypted as its decimal text in UTF-16LE. "10" is 4 bytes, which pads to one 16-byte
// block and so to 24 Base64 characters.
TEST_F(CProtectedPrefsTest, KnownAnswerOfAnEncryptedInt) {
  CProtectedPrefs::SetInt("coins", 10);
  EXPECT_EQ(store.GetString("coins", ""), "w7LbciE0i3vMnMHXxTrXLQ==");
  // And an entry made elsewhere reads back.
  store.SetString("coins", "w7LbciE0i3vMnMHXxTrXLQ==");
  CProtectedPrefs::Configure();  // a new run: nothing cached
  EXPECT_EQ(CProtectedPrefs::GetInt("coins", 0), 10);
}

// The text is 8 UTF-16 units, six single ones and a surrogate pair, so exactly 16 bytes. Padding
// then adds a whole block, and the 32 bytes become 44 Base64 characters.
TEST_F(CProtectedPrefsTest, KnownAnswerOfAnEncryptedNonAsciiString) {
  const std::string text = "Grüße 🎯";  // UTF-16LE: a two-unit character too
  CProtectedPrefs::SetString("achievement_1", text);
  EXPECT_EQ(store.GetString("achievement_1", ""), "VA1LK44zF9LoDydTRrxmplz29Z9B8TndCE6ptPv/has=");
  CProtectedPrefs::Configure();
  EXPECT_EQ(CProtectedPrefs::GetString("achievement_1"), text);
}

// Key hashing changes both the entry name and the cipher text: the same key and value give another
// text than without it. Turning it on therefore makes entries written under plain names
// unreachable.
TEST_F(CProtectedPrefsTest, KnownAnswerWithKeyHashing) {
  Switches(true, false, true);
  CProtectedPrefs::SetInt("coins", 10);
  EXPECT_FALSE(store.HasKey("coins"));
  EXPECT_EQ(store.GetString("68849520e7cb551715bb507436ec4605", ""), "So3Ex1a3feTpjXq72KCBXQ==");
}

TEST_F(CProtectedPrefsTest, KnownAnswerWithScrambling) {
  Switches(false, true, false);
  CProtectedPrefs::SetInt("coins", 10);
  // For "coins", x is 0x5E5B1729 and p is 0x1C120600. Adding 10 to p gives 0x1C12060A, and XOR
  // with x gives 0x42491123, or 1112084771. Reading goes backwards: XOR with x, then subtract p.
  EXPECT_EQ(store.GetInt("coins", 0), 1112084771);  // (p + 10) XOR x
  CProtectedPrefs::SetInt("coins", -7);
  EXPECT_EQ(store.GetInt("coins", 0), 1112085200);
  // With both layers on, scrambling runs first and encryption takes the decimal text of its
  // result. Those ten digits are 20 bytes in UTF-16LE, hence two cipher blocks. Swapping the
  // layers would make existing entries unreadable.
  Switches(true, true, false);
  CProtectedPrefs::SetInt("coins", 10);
  EXPECT_EQ(store.GetString("coins", ""), "OXyp1JcVpFmin3Dy9e++R9sW547BOtW+2f8/IGhqrRk=");  // of "1112084771"
}

// With both layers off, ints and bools are integer entries, while strings, longs and floats are
// text entries. The long here does not fit in 32 bits, so an integer entry could not hold it.
TEST_F(CProtectedPrefsTest, TheStoredFormatFollowsTheSwitches) {
  Switches(false, false, false);
  CProtectedPrefs::SetInt("i", 5);
  CProtectedPrefs::SetString("s", "héllo");
  CProtectedPrefs::SetLong("l", -9000000000);
  CProtectedPrefs::SetFloat("f", 0.1f);
  CProtectedPrefs::SetBool("b", true);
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

// Each TEST_P of this suite runs once per Mode, with its own SetUp and TearDown, and starts by
// applying its Mode through Switches.
class CProtectedPrefsRoundTrip : public CProtectedPrefsTest, public ::testing::WithParamInterface<Mode> {};

// Builds the test name suffix, which GoogleTest requires to be unique and made of letters, digits
// or underscores. Mode{false, true, true} becomes "PlainScrambledHashedKey".
std::string ModeName(const ::testing::TestParamInfo<Mode>& info) {
  return std::string(info.param.rijndael ? "Encrypted" : "Plain") + (info.param.xorOn ? "Scrambled" : "") +
         (info.param.hashKey ? "HashedKey" : "");
}

// The eight modes are all 2 x 2 x 2 combinations. A fourth switch would need this list doubled and
// ModeName extended to keep the names unique.
INSTANTIATE_TEST_SUITE_P(AllSwitches, CProtectedPrefsRoundTrip,
                         ::testing::Values(Mode{true, false, false}, Mode{true, true, false}, Mode{true, false, true},
                                           Mode{true, true, true}, Mode{false, false, false}, Mode{false, true, false},
                                           Mode{false, false, true}, Mode{false, true, true}),
                         ModeName);

TEST_P(CProtectedPrefsRoundTrip, Ints) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  for (std::int32_t value : {0, 1, -1, 10, -123456789, std::numeric_limits<std::int32_t>::min(),
                             std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max() - 1}) {
    CProtectedPrefs::SetInt("int key", value);
    // The default 99 is not among the values, so a read that fell back to the default could not
    // pass.
    EXPECT_EQ(CProtectedPrefs::GetInt("int key", 99), value);
  }
}

TEST_P(CProtectedPrefsRoundTrip, Bools) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  for (bool value : {true, false}) {
    CProtectedPrefs::SetBool("music_enabled", value);
    // The default is the opposite of the stored value, so only a real read of the entry can match.
    EXPECT_EQ(CProtectedPrefs::GetBool("music_enabled", !value), value);
  }
}

TEST_P(CProtectedPrefsRoundTrip, Strings) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  // The embedded NUL needs the explicit length 10, since the literal alone would end at the NUL.
  // U+FFFF is the last single-unit code point and U+E000 the first after the surrogates, both easy
  // to lose at a range boundary.
  const std::vector<std::string> texts = {"",
                                          "plain ascii",
                                          "Grüße, naïve café",
                                          "日本語のテキスト",
                                          "emoji 🎯🎉 and 𝄞",
                                          std::string("nul\0inside", 10),
                                          "{\"id\": \"a\", \"description\": \"b\"}",
                                          "\xEF\xBF\xBF edge \xEE\x80\x80"};  // U+FFFF and U+E000
  for (const std::string& text : texts) {
    CProtectedPrefs::SetString("achievement_7", text);
    // For the empty text this shows that a stored "" is told apart from a missing key, which would
    // give "default".
    EXPECT_EQ(CProtectedPrefs::GetString("achievement_7", "default"), text);
  }
}

TEST_P(CProtectedPrefsRoundTrip, LongsFloatsAndDoubles) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  for (std::int64_t value : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{9000000000},
                             std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
    CProtectedPrefs::SetLong("long", value);
    EXPECT_EQ(CProtectedPrefs::GetLong("long", 5), value);
  }
  // Floats are compared by their bits, because -0.0f == 0.0f would hide a lost sign. The smallest
  // denormal and the largest float check that the stored text keeps full precision at both ends.
  for (float value : {0.0f, -0.0f, 0.1f, -2.5f, 1.0f / 3.0f, std::numeric_limits<float>::max(),
                      std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
    CProtectedPrefs::SetFloat("float", value);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(CProtectedPrefs::GetFloat("float", 7.0f)),
              std::bit_cast<std::uint32_t>(value))
        << value;
  }
  // NaN equals nothing, itself included, so it is checked apart from the loop. Only its being NaN
  // has to survive, not its exact bits.
  CProtectedPrefs::SetFloat("float", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(CProtectedPrefs::GetFloat("float", 7.0f)));
  for (double value : {0.0, -0.0, 0.1, 1.0 / 3.0, 1e300, -1e-300, std::numeric_limits<double>::max(),
                       std::numeric_limits<double>::denorm_min(), 1234567890.123456789}) {
    CProtectedPrefs::SetDouble("ask_rate_time", value);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(CProtectedPrefs::GetDouble("ask_rate_time", 7.0)),
              std::bit_cast<std::uint64_t>(value))
        << value;
  }
}

TEST_P(CProtectedPrefsRoundTrip, TwoKeysWithOneValueHaveDifferentStoredValues) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  CProtectedPrefs::SetString("key one", "same value");
  CProtectedPrefs::SetString("key two", "same value");
  CProtectedPrefs::SetInt("booster_0_number", 2);
  CProtectedPrefs::SetInt("booster_1_number", 2);
  // Entries are looked up under hashedKey, which gives the key back unchanged when key hashing is
  // off. The call to at throws if the entry is absent, so a wrong name fails the test instead of
  // comparing two empty values.
  auto stored = [&](const char* key) { return store.AllEntries().at(CProtectedPrefs::hashedKey(key)); };
  if (GetParam().rijndael || GetParam().xorOn) {
    // Each key has its own password and its own scramble operand.
    EXPECT_NE(stored("key one"), stored("key two"));
    // Integers differ under scrambling alone because the operand depends on the key. Without key
    // hashing, the codes of '0' and '1' put the two operands 1 apart.
    EXPECT_NE(stored("booster_0_number"), stored("booster_1_number"));
  } else {
    EXPECT_EQ(stored("key one"), stored("key two"));  // plain entries hold the value itself
    EXPECT_EQ(stored("booster_0_number"), stored("booster_1_number"));
  }
}

// A missing key is a normal case: the default comes back as given, through none of the layers, and
// no warning is logged. Bad entries also give the default, but with a warning for each read.
TEST_P(CProtectedPrefsRoundTrip, MissingKeysReadTheDefaultUnchanged) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  LogCapture log;
  EXPECT_FALSE(CProtectedPrefs::HasKey("coins"));
  EXPECT_EQ(CProtectedPrefs::GetInt("coins", 10), 10);  // never unscrambled
  EXPECT_EQ(CProtectedPrefs::GetInt("coins"), 0);
  EXPECT_EQ(CProtectedPrefs::GetBool("music_enabled", true), true);
  EXPECT_EQ(CProtectedPrefs::GetString("achievement_1", "none"), "none");
  EXPECT_EQ(CProtectedPrefs::GetLong("long", -3), -3);
  EXPECT_EQ(CProtectedPrefs::GetFloat("float", 0.1f), 0.1f);  // through its text and back, exactly
  EXPECT_EQ(CProtectedPrefs::GetDouble("time"), 0.0);
  EXPECT_EQ(CProtectedPrefs::GetDouble("time", 0.1), 0.1);
  EXPECT_EQ(Warnings(log), 0);
}

TEST_P(CProtectedPrefsRoundTrip, HasKeyDeleteKeyAndDeleteAll) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  CProtectedPrefs::SetInt("a", 1);
  CProtectedPrefs::SetString("b", "x");
  store.SetInt("VIBRO", 1);  // a plain entry beside them
  EXPECT_TRUE(CProtectedPrefs::HasKey("a"));
  CProtectedPrefs::DeleteKey("a");
  EXPECT_FALSE(CProtectedPrefs::HasKey("a"));
  EXPECT_TRUE(CProtectedPrefs::HasKey("b"));
  // DeleteAll empties the whole store, including entries such as VIBRO that were written beside
  // this class. Callers lose their plain preferences too.
  CProtectedPrefs::DeleteAll();
  EXPECT_FALSE(CProtectedPrefs::HasKey("b"));
  EXPECT_FALSE(store.HasKey("VIBRO"));
}

// With scrambling on, units wrap at 16 bits and may become unpaired surrogates; every unit sequence
// comes back, in a plain entry too.
TEST_P(CProtectedPrefsRoundTrip, EveryUtf16UnitRoundTrips) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  bool sawStoredLoneSurrogate = false;
  // Without encryption all 65536 units are tried. With it, every seventh is, which still makes
  // 9363 round trips per mode.
  for (std::uint32_t unit = 0; unit <= 0xFFFF; unit += GetParam().rijndael ? 7 : 1) {
    // The 'x' keeps the outer units from joining into a surrogate pair. A surrogate among them
    // therefore stands alone: 0xD83C comes with 0x27C3.
    std::u16string units = {static_cast<char16_t>(unit), u'x', static_cast<char16_t>(0xFFFF - unit)};
    std::string text = CProtectedPrefs::ToUtf8(units);
    CProtectedPrefs::SetString("k", text);
    ASSERT_EQ(CProtectedPrefs::GetString("k", "default"), text) << unit;
    std::string stored = store.GetString(CProtectedPrefs::hashedKey("k"), "");
    // 0xED is the first byte of the three-byte form of every surrogate, as in \xED\xA0\x80 for
    // 0xD800.
    if (stored.find('\xED') != std::string::npos) sawStoredLoneSurrogate = true;
  }
  // Encrypted entries are Base64 and so pure ASCII. The byte can only turn up in entries stored
  // without encryption.
  if (!GetParam().rijndael) {
    EXPECT_TRUE(sawStoredLoneSurrogate);
  }
}

TEST_P(CProtectedPrefsRoundTrip, AnEntryIsReadOnlyUnderTheSaltItWasWrittenWith) {
  Switches(GetParam().rijndael, GetParam().xorOn, GetParam().hashKey);
  CProtectedPrefs::SetInt("coins", 1234);
  // Configure replaces all settings, so the hashing choice is carried over here and the two
  // switches are set again below. Only the salt then differs between writing and reading.
  CProtectedPrefsSettings otherSalt;
  otherSalt.salt = 7;
  otherSalt.useHashKey = GetParam().hashKey;
  CProtectedPrefs::Configure(otherSalt);
  CProtectedPrefs::useRijndael(GetParam().rijndael);
  CProtectedPrefs::useXor(GetParam().xorOn);
  LogCapture log;
  std::int32_t read = CProtectedPrefs::GetInt("coins", -1);
  if (GetParam().rijndael || GetParam().xorOn) {
    // With scrambling alone and plain keys, 1234 is stored as 1112088059. Under salt 7 the
    // operands become x = 547 and p = 2, so the read gives 1112088534.
    EXPECT_NE(read, 1234);
  } else {
    // This branch also runs with key hashing on, so it shows that the hashed entry name does not
    // depend on the salt.
    EXPECT_EQ(read, 1234);  // no layer uses the salt
  }
}

// ---- edge cases

TEST_F(CProtectedPrefsTest, GetBoolIsTrueOnlyForOne) {
  CProtectedPrefs::SetInt("flag", 2);
  EXPECT_FALSE(CProtectedPrefs::GetBool("flag", true));
  CProtectedPrefs::SetInt("flag", 1);
  EXPECT_TRUE(CProtectedPrefs::GetBool("flag", false));
  CProtectedPrefs::SetInt("flag", 0);
  EXPECT_FALSE(CProtectedPrefs::GetBool("flag", true));
  EXPECT_TRUE(CProtectedPrefs::GetBool("missing", true));
}

TEST_F(CProtectedPrefsTest, ScramblingWrapsAt32BitsAndRestoresExactly) {
  Switches(false, true, false);
  // The salt is set before "wrap" is first used, because the operand is cached from then on. The
  // key's codes add up to 442, so x wraps to 0x800001B9 and p is 304. Adding p to the largest int
  // wraps again, and the read has to undo both.
  CProtectedPrefs::setSalt(std::numeric_limits<std::int32_t>::max());  // x and p+v overflow
  for (std::int32_t value : {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(), -1}) {
    CProtectedPrefs::SetInt("wrap", value);
    EXPECT_EQ(CProtectedPrefs::GetInt("wrap", 0), value);
  }
}

TEST_F(CProtectedPrefsTest, TheScrambleOperandIsCachedForTheRunUnderTheCallersKey) {
  Switches(false, true, false);
  std::int32_t first = CProtectedPrefs::computeXorOperand("key", "key");
  CProtectedPrefs::setSalt(1);
  // Computed once, then the cache answers, even after setSalt (the game never changes the salt).
  EXPECT_EQ(CProtectedPrefs::computeXorOperand("key", "key"), first);
  EXPECT_EQ(CProtectedPrefs::computeXorOperand("fresh", "fresh"), 1 + 'f' + 'r' + 'e' + 's' + 'h');
  CProtectedPrefs::Configure();  // the next run computes it again
  EXPECT_EQ(CProtectedPrefs::computeXorOperand("key", "key"), CProtectedPrefsSettings::DEFAULT_SALT + 'k' + 'e' + 'y');
}

// Passwords follow setSalt at once, unlike the scramble operand, which stays cached until
// Configure. With scrambling on, a changed salt would therefore reach the two layers at different
// times.
TEST_F(CProtectedPrefsTest, SetSaltChangesThePasswordOfKeysAlreadyUsed) {
  CProtectedPrefs::SetInt("coins", 10);
  EXPECT_EQ(store.GetString("coins", ""), "w7LbciE0i3vMnMHXxTrXLQ==");
  CProtectedPrefs::setSalt(7);
  CProtectedPrefs::SetInt("coins", 10);
  std::string underSalt7 = store.GetString("coins", "");
  EXPECT_NE(underSalt7, "w7LbciE0i3vMnMHXxTrXLQ==");
  CProtectedPrefsSettings salt7;
  salt7.salt = 7;
  CProtectedPrefs::Configure(salt7);  // a fresh run with that salt writes the same cipher text
  CProtectedPrefs::SetInt("coins", 10);
  EXPECT_EQ(store.GetString("coins", ""), underSalt7);
  // The password is the MD5 of the key followed by the salt in decimal, here "coins7".
  EXPECT_EQ(CProtectedPrefs::getEncryptionPassword("coins"), CProtectedPrefs::hashSum("coins7"));
}

TEST_F(CProtectedPrefsTest, TheDerivationSaltIsASetting) {
  CProtectedPrefsSettings other;
  // Flipping one bit in this copy of the settings is enough to change the cipher text. The value
  // still reads back, because writing and reading derive the same key from the changed salt.
  other.derivationSalt[0] ^= 1;
  CProtectedPrefs::Configure(other);
  CProtectedPrefs::SetInt("coins", 10);
  EXPECT_NE(store.GetString("coins", ""), "w7LbciE0i3vMnMHXxTrXLQ==");
  EXPECT_EQ(CProtectedPrefs::GetInt("coins", 0), 10);
}

TEST_F(CProtectedPrefsTest, ARunReusesTheKeysEarlierRunsDerivedUnderTheSameSalts) {
  // Earlier tests in this process may have derived the key for "coins" already. Without clearing
  // the process-wide cache, the first count could be 0 instead of 1.
  eng::crypto::ClearCachedPbkdf2HmacSha1();
  // Derivations are counted from here, because the counter covers the whole process.
  std::uint64_t start = eng::crypto::Pbkdf2HmacSha1Count();
  auto derivations = [&] { return eng::crypto::Pbkdf2HmacSha1Count() - start; };
  CProtectedPrefs::SetInt("coins", 10);
  EXPECT_EQ(store.GetString("coins", ""), "w7LbciE0i3vMnMHXxTrXLQ==");
  CProtectedPrefs::Configure();  // the next run asks for the same key
  EXPECT_EQ(CProtectedPrefs::GetInt("coins", 0), 10);
  CProtectedPrefs::SetInt("coins", 10);
  EXPECT_EQ(store.GetString("coins", ""), "w7LbciE0i3vMnMHXxTrXLQ==");
  // One derivation serves both runs and both directions. Configure starts a new run but leaves the
  // process-wide cache alone.
  EXPECT_EQ(derivations(), 1u);
  // Another derivation salt is another key, however the same password was derived before.
  CProtectedPrefsSettings other;
  other.derivationSalt[0] ^= 1;
  CProtectedPrefs::Configure(other);
  CProtectedPrefs::SetInt("coins", 10);
  EXPECT_NE(store.GetString("coins", ""), "w7LbciE0i3vMnMHXxTrXLQ==");
  EXPECT_EQ(derivations(), 2u);
  CProtectedPrefs::Configure();
  CProtectedPrefs::SetInt("coins", 10);
  EXPECT_EQ(store.GetString("coins", ""), "w7LbciE0i3vMnMHXxTrXLQ==");
  // Going back to the default salt costs nothing, because its key stayed cached while the other
  // salt was in use.
  EXPECT_EQ(derivations(), 2u);
  CProtectedPrefs::ForgetDerivedKeys();  // as a new process: the key is derived again
  EXPECT_EQ(CProtectedPrefs::GetInt("coins", 0), 10);
  EXPECT_EQ(derivations(), 3u);
}

// Doubles pass through none of the three layers: even with all switches on, the entry lies under
// the plain key as readable text.
TEST_F(CProtectedPrefsTest, DoublesArePlainTextUnderTheCallersOwnKey) {
  Switches(true, true, true);
  CProtectedPrefs::SetDouble("ask_rate_time", 1712345678.25);
  EXPECT_EQ(store.GetString("ask_rate_time", ""), "1712345678.25");
  store.SetString("ask_rate_time", "");
  // Empty text in a double entry counts as 0.0, not as a bad entry, so the default 5.0 is not
  // used. For an int, empty text gives the default.
  EXPECT_EQ(CProtectedPrefs::GetDouble("ask_rate_time", 5.0), 0.0);  // empty text reads as 0.0
  EXPECT_EQ(CProtectedPrefs::DoubleToString(0.1), "0.1");
  EXPECT_EQ(CProtectedPrefs::DoubleToString(1e100), "1e+100");
  EXPECT_EQ(CProtectedPrefs::StringToDouble(""), 0.0);
  EXPECT_EQ(CProtectedPrefs::StringToDouble("1e+100"), 1e100);
  // The conversion itself throws on text that is not a number. GetDouble does not pass this on:
  // such an entry reads as the default.
  EXPECT_THROW(CProtectedPrefs::StringToDouble("ten"), std::invalid_argument);
}

TEST_F(CProtectedPrefsTest, SaveFlushesTheStore) {
  CProtectedPrefs::Save();
  CProtectedPrefs::Save();
  // Each Save flushes, even with nothing written since the last one.
  EXPECT_EQ(store.FlushCount(), 2);
}

// With no store attached, reads throw instead of giving the default. Code that uses preferences
// must therefore run after SetStore.
TEST_F(CProtectedPrefsTest, WithoutAStoreOperationsThrow) {
  CProtectedPrefs::SetStore(nullptr);
  EXPECT_FALSE(CProtectedPrefs::HasStore());
  EXPECT_THROW(CProtectedPrefs::GetInt("coins", 10), std::logic_error);
  EXPECT_THROW(CProtectedPrefs::Save(), std::logic_error);
}

TEST_F(CProtectedPrefsTest, UnitConversions) {
  // One character of each UTF-8 length, from one to four bytes. The last, U+1F3AF, becomes the
  // pair 0xD83C 0xDFAF.
  EXPECT_EQ(CProtectedPrefs::ToUtf16("aé€🎯"), std::u16string(u"a\u00e9\u20ac\U0001F3AF"));
  EXPECT_EQ(CProtectedPrefs::ToUtf8(u"a\u00e9\u20ac\U0001F3AF"), "aé€🎯");
  // Lone surrogates, both kinds and in both orders, as their three-byte forms.
  std::u16string lone = {0xD800, u'a', 0xDFFF, 0xDC00, 0xD83C};
  // The "a" is a literal of its own because it is also a hex digit, and \x80a would be read as one
  // escape.
  EXPECT_EQ(CProtectedPrefs::ToUtf8(lone),
            "\xED\xA0\x80"
            "a"
            "\xED\xBF\xBF\xED\xB0\x80\xED\xA0\xBC");
  EXPECT_EQ(CProtectedPrefs::ToUtf16(CProtectedPrefs::ToUtf8(lone)), lone);
  // Bytes that are not UTF-8 read as U+FFFD each.
  EXPECT_EQ(CProtectedPrefs::ToUtf16("a\xFF\xC0\xAF"
                                     "b\xE2\x82"),
            std::u16string(u"a\uFFFD\uFFFD\uFFFDb\uFFFD\uFFFD"));
}

// ---- bad entries: the caller's default, one warning naming the key only, the entry untouched

struct BadEntry {
  const char* name;
  std::string stored;  // the text entry under "coins"; empty means an integer entry 5
  const char* problem;
};

TEST_F(CProtectedPrefsTest, BadEncryptedEntriesReadAsTheDefaultAndStayAsTheyWere) {
  // Cipher texts under the wrong password and of a non-number, and an odd number of plain bytes.
  std::string otherKeys = CProtectedPrefs::encrypt("gems", u"10");
  std::string notANumber = CProtectedPrefs::encrypt("coins", u"ten");
  // 99999999999 is all digits but exceeds 2147483647, so it must be refused, not wrapped or
  // clamped.
  std::string tooBig = CProtectedPrefs::encrypt("coins", u"99999999999");
  std::string password = CProtectedPrefs::getEncryptionPassword("coins");
  // The cipher is rebuilt by hand because encrypt takes whole UTF-16 units and cannot produce an
  // odd byte count. Of the 48 derived bytes, the first 32 are the AES key and the last 16 the IV.
  // "123" then decrypts properly but leaves 3 bytes, which cannot be split into units.
  eng::crypto::Bytes derived = eng::crypto::Pbkdf2HmacSha1(eng::crypto::AsBytes(password),
                                                           CProtectedPrefsSettings::DEFAULT_DERIVATION_SALT, 1000, 48);
  eng::crypto::Aes256Cbc cipher(eng::crypto::ByteView(derived).first(32), eng::crypto::ByteView(derived).subspan(32));
  std::string oddLength = eng::crypto::Base64Encode(cipher.Encrypt(eng::crypto::AsBytes("123")));

  // The rows fail at successive stages: Base64, decryption, splitting into units, and parsing the
  // number. The truncated text is valid Base64 but gives 15 bytes, which is not a whole AES block.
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
      EXPECT_EQ(CProtectedPrefs::GetInt("coins", 10), 10);
      EXPECT_EQ(CProtectedPrefs::GetBool("coins", true), true);
      // Reading with both defaults shows that a bad entry gives the caller's value and not a fixed
      // false.
      EXPECT_EQ(CProtectedPrefs::GetBool("coins", false), false);
      // Three reads give three warnings, GetBool reporting the same problems as GetInt. The
      // assertion stops the test here, because with no lines the loop below would check nothing.
      ASSERT_EQ(Warnings(log), 3);
      for (const auto& line : log.Lines()) {
        EXPECT_NE(line.text.find("\"coins\""), std::string::npos) << line.text;
        if (c.problem) {
          EXPECT_NE(line.text.find(c.problem), std::string::npos) << line.text;
        }
        // An empty string is found in every line, so without this guard the empty-text row would
        // fail.
        if (c.stored.size() > 3) {
          EXPECT_EQ(line.text.find(c.stored), std::string::npos) << line.text;
        }
        EXPECT_EQ(line.text.find(password), std::string::npos) << line.text;
      }
    }
    EXPECT_TRUE(store.HasKey("coins"));
    // A failed read must not repair or remove the entry, so it would still read under the right
    // settings.
    EXPECT_EQ(store.GetString("coins", "?"), c.stored);
  }
}

TEST_F(CProtectedPrefsTest, BadEntriesOfEveryKindReadAsTheDefault) {
  // With encryption on, even ints are stored as text, so an integer entry is a mismatch for GetInt
  // as well as for GetString.
  store.SetInt("int where text", 5);
  store.SetString("garbage", "%%%");
  store.SetString("long", CProtectedPrefs::encrypt("long", u"12x"));
  store.SetString("float", CProtectedPrefs::encrypt("float", u"one half"));
  // The whole text has to be a number. Neither "1.5 meters" nor "12x" is cut down to its leading
  // digits.
  store.SetString("double", "1.5 meters");
  store.SetInt("int double", 3);
  LogCapture log;
  EXPECT_EQ(CProtectedPrefs::GetInt("int where text", 1), 1);
  EXPECT_EQ(CProtectedPrefs::GetString("int where text", "d"), "d");
  EXPECT_EQ(CProtectedPrefs::GetString("garbage", "d"), "d");
  EXPECT_EQ(CProtectedPrefs::GetLong("garbage", 8), 8);
  EXPECT_EQ(CProtectedPrefs::GetLong("long", 8), 8);
  EXPECT_EQ(CProtectedPrefs::GetFloat("float", 0.5f), 0.5f);
  EXPECT_EQ(CProtectedPrefs::GetDouble("double", 2.5), 2.5);
  EXPECT_EQ(CProtectedPrefs::GetDouble("int double", 2.5), 2.5);
  EXPECT_EQ(Warnings(log), 8);  // one per read
  EXPECT_EQ(store.GetInt("int where text", 0), 5);
  EXPECT_EQ(store.GetString("garbage", ""), "%%%");
  EXPECT_EQ(store.GetString("double", ""), "1.5 meters");
}

TEST_F(CProtectedPrefsTest, BadPlainEntriesReadAsTheDefault) {
  Switches(false, false, false);
  // The text "10" is not converted to an int: the kind of entry must match, not just its content.
  store.SetString("coins", "10");        // a text where an integer entry belongs
  store.SetInt("name", 3);               // an integer where a text belongs
  // Stored text is checked more strictly than ToUtf16 converts: bytes that are not UTF-8 make the
  // entry bad instead of reading as U+FFFD.
  store.SetString("bytes", "\xFF\xFE");  // not UTF-8
  LogCapture log;
  EXPECT_EQ(CProtectedPrefs::GetInt("coins", 7), 7);
  EXPECT_EQ(CProtectedPrefs::GetBool("coins", true), true);
  EXPECT_EQ(CProtectedPrefs::GetString("name", "d"), "d");
  EXPECT_EQ(CProtectedPrefs::GetString("bytes", "d"), "d");
  EXPECT_EQ(Warnings(log), 4);
  EXPECT_EQ(store.GetString("coins", ""), "10");
  EXPECT_EQ(store.GetInt("name", 0), 3);
  EXPECT_EQ(store.GetString("bytes", ""), "\xFF\xFE");
  // An integer entry holding INT_MIN is a good entry, not a mismatch.
  store.SetInt("min", std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(CProtectedPrefs::GetInt("min", 0), std::numeric_limits<std::int32_t>::min());
}

// ---- over the file store

TEST_F(CProtectedPrefsTest, EntriesSurviveSaveAndAReopenedFileStore) {
  // Declared first so that the folder outlives both file stores that use it.
  eng::testing::TempFolder temp;
  eng::FileStoreSettings settings{temp.Path()};
  {
    eng::FileStore file(settings);
    CProtectedPrefs::SetStore(&file);
    CProtectedPrefs::SetInt("coins", 250);
    CProtectedPrefs::SetBool("sound_enabled", false);
    CProtectedPrefs::SetString("achievement_3", "{\"id\": \"3\", \"description\": \"Ünïcode\"}");
    CProtectedPrefs::SetLong("big", 1LL << 40);
    CProtectedPrefs::SetFloat("ratio", 0.75f);
    CProtectedPrefs::SetDouble("ask_rate_time", 1712345678.5);
    CProtectedPrefs::Save();
    // Detached before the block ends and destroys the file store, so the static pointer does not
    // dangle.
    CProtectedPrefs::SetStore(nullptr);
  }
  // A new run together with a second FileStore on the same folder means that the values below come
  // from what was saved.
  CProtectedPrefs::Configure();
  eng::FileStore file(settings);
  CProtectedPrefs::SetStore(&file);
  EXPECT_EQ(CProtectedPrefs::GetInt("coins", 10), 250);
  EXPECT_FALSE(CProtectedPrefs::GetBool("sound_enabled", true));
  EXPECT_EQ(CProtectedPrefs::GetString("achievement_3"), "{\"id\": \"3\", \"description\": \"Ünïcode\"}");
  EXPECT_EQ(CProtectedPrefs::GetLong("big"), 1LL << 40);
  EXPECT_EQ(CProtectedPrefs::GetFloat("ratio"), 0.75f);
  EXPECT_EQ(CProtectedPrefs::GetDouble("ask_rate_time"), 1712345678.5);
  // The local file store is destroyed when the body ends, before TearDown runs, so the pointer
  // goes back to the fixture's store.
  CProtectedPrefs::SetStore(&store);
}

}  // namespace
}  // namespace Brivel
