// The web store keeps everything in one text: every key and value must come back as it was, and a text
// that is not a whole store must be refused naming the line, never half read.
#include "platform/store/StoreText.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

using namespace std::string_literals;

TEST(StoreText, EveryKeyAndValueRoundTrips) {
  MemoryStore::Entries entries{{"plain", std::int32_t{7}},
                               {"min", std::int32_t{-2147483647 - 1}},
                               {"max", std::int32_t{2147483647}},
                               {"text", "cipher+/=="s},
                               {"empty", ""s},
                               {"nul\0key"s, "a\0b\xff\n"s},
                               {"", "key may be empty"s}};
  std::string text = EncodeStoreText(entries);
  EXPECT_EQ(DecodeStoreText(text), entries);
  // Deterministic: the same entries give the same text, one line each after the header.
  EXPECT_EQ(EncodeStoreText(DecodeStoreText(text)), text);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(entries.size()) + 1);
  EXPECT_EQ(DecodeStoreText(EncodeStoreText({})), MemoryStore::Entries{});
}

TEST(StoreText, RefusesTextThatIsNotAWholeStore) {
  const std::string header = std::string(STORE_TEXT_HEADER) + "\n";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"", "line 1: the text is empty"},
      {"{\"some\":\"json\"}\n", "line 1: not an orbchain store"},
      {header + "i a2V5 12", "line 2: the text ends inside a line"},
      {header + "i a2V5 12\ni a2V5 13\n", "line 3: the key \"key\" is there twice"},
      {header + "x a2V5 12\n", "line 2: unknown kind \"x\""},
      {header + "i a2V5\n", "line 2: an entry is a kind, a key and a value"},
      {header + "i a2V5  12\n", "line 2: an entry is a kind, a key and a value"},
      {header + "i a2V5 2147483648\n", "line 2: the integer \"2147483648\" is not a 32-bit integer"},
      {header + "i a2V5 12x\n", "line 2: the integer \"12x\""},
      {header + "s a2V5 not*base64\n", "line 2: the text is not Base64"},
      {header + "s a2V! dGV4dA==\n", "line 2: the key is not Base64"},
  };
  for (const Case& c : cases) {
    try {
      DecodeStoreText(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace eng
