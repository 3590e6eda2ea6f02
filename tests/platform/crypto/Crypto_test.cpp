// Known answers from the standards (RFC 1321, FIPS 180-2, RFC 6070, NIST SP 800-38A, RFC 4648) and the failure
// reports of decryption and Base64 decoding.
#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>
// The web build has no OpenSSL to hold its backend to; there the known answers hold it.
#if __has_include(<openssl/evp.h>)
#include <openssl/evp.h>
// The direct comparison with OpenSSL further down is compiled only under this macro; the other
// tests build without it.
#define ORB_HAS_OPENSSL 1
#endif

#include <random>
#include <string>
#include <thread>

namespace eng::crypto {
namespace {

// Reads two digits per byte, so "0fa0" gives 15 and 160. A leftover odd digit at the end is
// dropped without an error.
Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

std::string Hex(const Bytes& bytes) { return ToHex(bytes); }

TEST(Md5, KnownAnswers) {
  EXPECT_EQ(ToHex(Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(ToHex(Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(ToHex(Md5("The quick brown fox jumps over the lazy dog")), "9e107d9d372bb6826bd81d3542a419d6");
  // The explicit length of 3 keeps the zero byte in the view; built from the bare literal, it
  // would end after the "a". The text and byte overloads must both hash all three bytes.
  EXPECT_EQ(ToHex(Md5(std::string_view("a\0b", 3))), ToHex(Md5(AsBytes(std::string_view("a\0b", 3)))));
}

TEST(Sha256, KnownAnswers) {
  // An empty message is still hashed as one padded block, so it has a digest of its own.
  EXPECT_EQ(ToHex(Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(ToHex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(ToHex, LowercaseWithLeadingZeros) {
  // 0x00 and 0x0f would lose digits if each byte were not padded to two.
  EXPECT_EQ(ToHex(Bytes{0x00, 0x0f, 0xa0, 0xff}), "000fa0ff");
  EXPECT_EQ(ToHex(Bytes{}), "");
}

struct Pbkdf2Case {
  // Password and salt are strings with a stored length because one case has zero bytes inside
  // both.
  std::string password;
  std::string salt;
  int iterations;
  std::size_t length;
  const char* expected;
};

TEST(Pbkdf2HmacSha1, Rfc6070Vectors) {
  // The lengths matter as well as the iterations: 25 bytes need a second 20-byte block cut after
  // 5, and 16 bytes cut the first block short.
  const Pbkdf2Case cases[] = {
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const Pbkdf2Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Hex(Pbkdf2HmacSha1(AsBytes(c.password), AsBytes(c.salt), c.iterations, c.length)), c.expected);
  }
}

TEST(Pbkdf2HmacSha1, LongerOutputContinuesTheShorterOne) {
  // 48 bytes (key and IV of the protected store) begin with the 32 of a shorter derivation.
  Bytes longer = Pbkdf2HmacSha1(AsBytes("pw"), AsBytes("salt"), 10, 48);
  // 32 bytes are one full 20-byte block and 12 bytes of the next; 48 are two full blocks and 8
  // bytes of a third. A block depends on its index and not on the total length, so the shared part
  // must agree.
  Bytes shorter = Pbkdf2HmacSha1(AsBytes("pw"), AsBytes("salt"), 10, 32);
  ASSERT_EQ(longer.size(), 48u);
  // The size check above matters here, because std::equal reads as many bytes from the longer
  // result as the shorter one holds.
  EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), longer.begin()));
}

#ifdef ORB_HAS_OPENSSL
// OpenSSL's own PBKDF2, the derivation the store's entries were first written with.
Bytes OpenSslPbkdf2(const Bytes& password, const Bytes& salt, int iterations, std::size_t length) {
  // OpenSSL writes straight into this buffer, so it must have its full length before the call.
  Bytes out(length);
  // The call returns 1 on success. EXPECT is used because ASSERT cannot stand in a function that
  // returns a value.
  EXPECT_EQ(
      PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(length), out.data()),
      1);
  return out;
}

TEST(Pbkdf2HmacSha1, SameBytesAsOpenSslsPbkdf2) {
  // The edges of the pad states and of the output blocks: passwords up to, at and past one SHA-1 block
  // (hashed first), empty inputs, and lengths around multiples of the 20-byte digest.
  struct Case {
    std::size_t passwordSize;
    std::size_t saltSize;
    int iterations;
    std::size_t length;
  };
  // Passwords of 63, 64 and 65 bytes straddle the 64-byte SHA-1 block; the 65-byte one is replaced
  // by its 20-byte digest before use. A length of 21 needs a whole second block for a single byte.
  const Case cases[] = {
      {0, 0, 1, 20},  {0, 13, 3, 48}, {32, 13, 1000, 48}, {63, 8, 2, 19},   {64, 8, 2, 21},
      {65, 8, 2, 40}, {200, 1, 5, 1}, {1, 200, 7, 41},    {16, 64, 1, 100},
  };
  // The fixed seed makes the generator give the same sequence in each run, so a failing round can
  // be repeated.
  std::mt19937 random(20240611);
  auto randomBytes = [&](std::size_t size) {
    Bytes bytes(size);
    // Keeps the low eight bits of each 32-bit draw.
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.passwordSize << "/" << c.saltSize << "/" << c.iterations << "/" << c.length);
    Bytes password = randomBytes(c.passwordSize);
    Bytes salt = randomBytes(c.saltSize);
    EXPECT_EQ(Hex(Pbkdf2HmacSha1(password, salt, c.iterations, c.length)),
              Hex(OpenSslPbkdf2(password, salt, c.iterations, c.length)));
  }
  for (int round = 0; round < 200; ++round) {
    // Each size is drawn in its own statement, which fixes the order of the draws. Passwords run
    // from 0 to 149 bytes and salts from 0 to 79.
    Bytes password = randomBytes(random() % 150);
    Bytes salt = randomBytes(random() % 80);
    // The added 1 keeps the count between 1 and 40, since zero iterations are refused with an
    // exception.
    int iterations = 1 + static_cast<int>(random() % 40);
    std::size_t length = 1 + random() % 90;
    SCOPED_TRACE(round);
    // Stops at the first differing round, whereas the fixed cases above are all tried even after a
    // mismatch.
    ASSERT_EQ(Hex(Pbkdf2HmacSha1(password, salt, iterations, length)),
              Hex(OpenSslPbkdf2(password, salt, iterations, length)));
  }
}

#endif  // ORB_HAS_OPENSSL

TEST(Pbkdf2HmacSha1, RefusesZeroIterations) {
  EXPECT_THROW(Pbkdf2HmacSha1(AsBytes("pw"), AsBytes("salt"), 0, 16), std::invalid_argument);
}

// The process's table of derived keys: every input is part of the entry, and a repeat derives nothing.
class CachedPbkdf2HmacSha1Test : public ::testing::Test {
 protected:
  // The table outlives a single test, so it is emptied before and after; a leftover entry would
  // turn an expected derivation into a lookup.
  void SetUp() override { ClearCachedPbkdf2HmacSha1(); }
  void TearDown() override { ClearCachedPbkdf2HmacSha1(); }

  // The derived bytes and how many derivations the call computed.
  static std::pair<Bytes, std::uint64_t> Derive(std::string_view password, std::string_view salt, int iterations,
                                                std::size_t length) {
    // The counter also runs across tests, so the difference over this one call is taken instead of
    // its absolute value.
    std::uint64_t before = Pbkdf2HmacSha1Count();
    Bytes derived = CachedPbkdf2HmacSha1(AsBytes(password), AsBytes(salt), iterations, length);
    return {derived, Pbkdf2HmacSha1Count() - before};
  }
};

TEST_F(CachedPbkdf2HmacSha1Test, DerivesOncePerInputsAndGivesTheSameKey) {
  auto [first, firstCount] = Derive("pw", "salt", 10, 48);
  EXPECT_EQ(firstCount, 1u);
  // The uncached function serves as the reference, so the cache has to return the real key and not
  // merely a stable one.
  EXPECT_EQ(first, Pbkdf2HmacSha1(AsBytes("pw"), AsBytes("salt"), 10, 48));
  auto [again, againCount] = Derive("pw", "salt", 10, 48);
  EXPECT_EQ(againCount, 0u);
  EXPECT_EQ(again, first);
  // Emptying the table forces the same inputs to be derived again, which the count of 1 confirms.
  ClearCachedPbkdf2HmacSha1();
  EXPECT_EQ(Derive("pw", "salt", 10, 48).second, 1u);
}

TEST_F(CachedPbkdf2HmacSha1Test, EveryInputIsPartOfTheEntry) {
  // Fills the table with the entry that the four variations below must not be answered from.
  Derive("pw", "salt", 10, 48);
  // Each differs from the first in one input, and in none a prefix or a repeat of the cached answer.
  const std::tuple<const char*, const char*, int, std::size_t> others[] = {
      {"pw2", "salt", 10, 48}, {"pw", "salt2", 10, 48}, {"pw", "salt", 11, 48}, {"pw", "salt", 10, 32}};
  for (const auto& [password, salt, iterations, length] : others) {
    SCOPED_TRACE(testing::Message() << password << "/" << salt << "/" << iterations << "/" << length);
    auto [derived, count] = Derive(password, salt, iterations, length);
    // The 32-byte request counts too: it is derived anew although 48 bytes for the same password,
    // salt and iterations are already held.
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(derived, Pbkdf2HmacSha1(AsBytes(password), AsBytes(salt), iterations, length));
  }
}

TEST_F(CachedPbkdf2HmacSha1Test, ThreadsDerivingAtOnceGetTheSameKeys) {
  Bytes expected[4];
  // The expected keys come from the uncached function before any thread starts, so they do not
  // fill the table in advance.
  for (int i = 0; i < 4; ++i) expected[i] = Pbkdf2HmacSha1(AsBytes("pw" + std::to_string(i)), AsBytes("salt"), 50, 48);
  std::vector<std::thread> threads;
  // Sized once up front; each thread then writes its own element, so the results need no lock and
  // the vector does not move under them.
  std::vector<Bytes> got(16);
  // Sixteen threads share four passwords, so four of them want the same key at about the same
  // time, while others add different entries.
  for (std::size_t t = 0; t < got.size(); ++t)
    threads.emplace_back(
        [&got, t] { got[t] = CachedPbkdf2HmacSha1(AsBytes("pw" + std::to_string(t % 4)), AsBytes("salt"), 50, 48); });
  // All threads must be finished before the results are read, and a std::thread destroyed while
  // still joinable would end the process.
  for (auto& thread : threads) thread.join();
  for (std::size_t t = 0; t < got.size(); ++t) EXPECT_EQ(got[t], expected[t % 4]) << t;
}

// NIST SP 800-38A F.2.5 (CBC-AES256.Encrypt): four blocks; PKCS#7 then adds one whole block of padding.
const Bytes NIST_KEY = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes NIST_IV = FromHex("000102030405060708090a0b0c0d0e0f");
const Bytes NIST_PLAIN = FromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
// 64 bytes of plain text plus 16 of padding make 80 bytes, or 160 digits. The last row is the
// encrypted padding block.
constexpr const char* NIST_CIPHER_WITH_PADDING_BLOCK =
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"
    "3f461796d6b0d6b2e0c2a72b4d80e644";

TEST(Aes256Cbc, NistVectorWithPkcs7Padding) {
  Aes256Cbc cipher(NIST_KEY, NIST_IV);
  Bytes encrypted = cipher.Encrypt(NIST_PLAIN);
  EXPECT_EQ(Hex(encrypted), NIST_CIPHER_WITH_PADDING_BLOCK);
  std::optional<Bytes> decrypted = cipher.Decrypt(encrypted);
  // Decrypt returns an optional, so the test stops here on a failure instead of reading an empty
  // one.
  ASSERT_TRUE(decrypted);
  EXPECT_EQ(*decrypted, NIST_PLAIN);
}

TEST(Aes256Cbc, EveryMessageStartsFromTheInitialisationVector) {
  Aes256Cbc cipher(NIST_KEY, NIST_IV);
  Bytes first = cipher.Encrypt(AsBytes("same text"));
  Bytes second = cipher.Encrypt(AsBytes("same text"));
  // CBC chains each block to the one before. If the last block of a message carried over to the
  // next, the second result would differ.
  EXPECT_EQ(first, second);
  // Decrypting in between does not disturb the next encryption either.
  ASSERT_TRUE(cipher.Decrypt(first));
  EXPECT_EQ(cipher.Encrypt(AsBytes("same text")), first);
}

TEST(Aes256Cbc, RoundTripsEveryLengthAroundTheBlockSize) {
  Aes256Cbc cipher(NIST_KEY, NIST_IV);
  // 0 to 40 passes the block boundaries at 16 and 32 and includes the empty message.
  for (std::size_t length = 0; length <= 40; ++length) {
    Bytes plain(length);
    // Neighbouring bytes differ, so swapped or shifted output would not compare equal.
    for (std::size_t i = 0; i < length; ++i) plain[i] = static_cast<std::uint8_t>(i * 37 + 1);
    Bytes encrypted = cipher.Encrypt(plain);
    // Padding is added even to whole blocks: 15 bytes become 16, 16 become 32 and 40 become 48.
    EXPECT_EQ(encrypted.size(), (length / 16 + 1) * 16) << length;
    std::optional<Bytes> decrypted = cipher.Decrypt(encrypted);
    ASSERT_TRUE(decrypted) << length;
    EXPECT_EQ(*decrypted, plain) << length;
  }
}

TEST(Aes256Cbc, EncryptingIntoABufferReplacesWhatItHeld) {
  Aes256Cbc cipher(Bytes(32, 0x11), Bytes(16, 0x22));
  // Larger than any result here, so the buffer has to shrink on the first call; a leftover 0xEE or
  // an old size would break the comparison.
  Bytes buffer(100, 0xEE);
  // The results are 16, 16, 32 and 48 bytes long, so the same buffer is cut down, reused at equal
  // size and then grown.
  for (std::size_t length : {0u, 5u, 16u, 40u}) {
    Bytes plain(length, 0x33);
    cipher.Encrypt(plain, buffer);
    EXPECT_EQ(buffer, cipher.Encrypt(plain)) << length << " bytes";
  }
}

TEST(Aes256Cbc, DecryptReportsBadInput) {
  Aes256Cbc cipher(NIST_KEY, NIST_IV);
  EXPECT_FALSE(cipher.Decrypt(Bytes{}));          // nothing
  EXPECT_FALSE(cipher.Decrypt(Bytes(15, 0x41)));  // not whole blocks
  Bytes encrypted = cipher.Encrypt(AsBytes("hello"));
  // "hello" encrypts to one block of 16 bytes; without its last byte the input is no longer whole
  // blocks.
  encrypted.pop_back();
  EXPECT_FALSE(cipher.Decrypt(encrypted));  // cut short
  // Another key: wrong padding in (nearly) every case; count how many of many texts come back.
  Bytes otherKey = NIST_KEY;
  // A single flipped bit is enough to make it a different key of valid size.
  otherKey[0] ^= 1;
  Aes256Cbc other(otherKey, NIST_IV);
  int decryptedWithWrongKey = 0;
  for (int i = 0; i < 64; ++i) {
    std::string text = "value " + std::to_string(i);
    if (other.Decrypt(cipher.Encrypt(AsBytes(text)))) ++decryptedWithWrongKey;
  }
  // A block decrypted with the wrong key looks random and ends in valid padding about once in 256
  // times, mostly as a final byte of 1. Over 64 texts that is about 0.25 expected, so 4 leaves
  // ample room. A returned value therefore does not prove that the key was right.
  EXPECT_LE(decryptedWithWrongKey, 4);
  // A failure leaves the set-up usable.
  std::optional<Bytes> again = cipher.Decrypt(cipher.Encrypt(AsBytes("hello")));
  ASSERT_TRUE(again);
  // Compares the text as well, since a result that merely exists could still hold wrong bytes.
  EXPECT_EQ(std::string(again->begin(), again->end()), "hello");
}

TEST(Aes256Cbc, RefusesWrongKeyOrIvSizes) {
  // The key must be 32 bytes and the initialisation vector 16; the constructor throws for other
  // sizes instead of cutting or filling them.
  EXPECT_THROW(Aes256Cbc(Bytes(31), NIST_IV), std::invalid_argument);
  EXPECT_THROW(Aes256Cbc(NIST_KEY, Bytes(8)), std::invalid_argument);
}

TEST(Base64, Rfc4648Vectors) {
  // Three bytes become four characters. One byte left over gives two characters and "==", two give
  // three characters and "=".
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(AsBytes(plain)), encoded);
    std::optional<Bytes> decoded = Base64Decode(encoded);
    ASSERT_TRUE(decoded) << encoded;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
  }
}

TEST(Base64, StandardAlphabetAndAllByteValues) {
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  // 256 is 85 groups of three and one byte over, so this text also ends in padding.
  std::string encoded = Base64Encode(all);
  EXPECT_NE(encoded.find('+'), std::string::npos);
  EXPECT_NE(encoded.find('/'), std::string::npos);
  EXPECT_EQ(Base64Decode(encoded), all);
  // The bits of fb ff split into 62, 63 and 60, the last filled up with two zero bits, which gives
  // "+", "/" and "8" and then one "=".
  EXPECT_EQ(Base64Encode(Bytes{0xfb, 0xff}), "+/8=");
}

TEST(Base64, EncodingIntoATextReplacesWhatItHeld) {
  std::string text = "left over from before";
  Base64Encode(AsBytes("foob"), text);
  EXPECT_EQ(text, "Zm9vYg==");
  // Empty input has to clear the text too; leaving it alone would pass off the previous result as
  // the new one.
  Base64Encode({}, text);
  EXPECT_EQ(text, "");
}

TEST(Base64, StrictDecodeReportsInvalidText) {
  // The texts cover missing or misplaced padding, the URL-safe characters, and blanks or line ends
  // in any place. "Zh==" and "Zm9=" have the right shape, but their last character carries bits
  // beyond the final byte that are not zero. "Zg==Zg==" has padding before the end.
  for (const char* bad : {"Zg", "Zg=", "Zm9vY", "Z===", "====", "=Zg=", "Zm=v", "Zm9-", "Zm9_", "Zm9v\n", " Zm9v",
                          "Zm9v ", "Zh==", "Zm9=", "Zm 9", "Zg==Zg=="}) {
    EXPECT_FALSE(Base64Decode(bad)) << '"' << bad << '"';
  }
  // The explicit length makes the zero byte a fourth character. Without it the view would be
  // "Zm9", which is refused for its length instead.
  EXPECT_FALSE(Base64Decode(std::string_view("Zm9\0", 4)));
}

}  // namespace
}  // namespace eng::crypto
