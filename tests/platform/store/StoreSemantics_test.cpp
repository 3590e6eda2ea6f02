// The entry semantics every key-value store shares: one entry per key, an integer or a text; the kinds
// replace each other; a read of the other kind gives the default. Run on the memory store and on the
// file store (before and after a flush and a reopen).
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "platform/store/FileStore.h"
#include "platform/store/MemoryStore.h"
#include "support/TempFolder.h"

namespace eng {
namespace {

struct MemoryStoreMaker {
  std::unique_ptr<KeyValueStore> Make() { return std::make_unique<MemoryStore>(); }
  // Memory has nothing to reopen: the same store stands for itself.
  std::unique_ptr<KeyValueStore> Reopen(std::unique_ptr<KeyValueStore> store) { return store; }
};

struct FileStoreMaker {
  testing::TempFolder folder;
  std::unique_ptr<KeyValueStore> Make() { return std::make_unique<FileStore>(FileStoreSettings{folder.Path()}); }
  std::unique_ptr<KeyValueStore> Reopen(std::unique_ptr<KeyValueStore> store) {
    store->Flush();
    store.reset();
    return Make();
  }
};

template <typename Maker>
class StoreSemantics : public ::testing::Test {
 protected:
  void SetUp() override { store = maker.Make(); }
  // Checks `check` now and again after a flush and (for the file store) a reopen.
  template <typename Check>
  void NowAndAfterReopen(Check check) {
    {
      SCOPED_TRACE("before flush");
      check(*store);
    }
    store = maker.Reopen(std::move(store));
    SCOPED_TRACE("after flush and reopen");
    check(*store);
  }

  Maker maker;
  std::unique_ptr<KeyValueStore> store;
};

using Makers = ::testing::Types<MemoryStoreMaker, FileStoreMaker>;
class MakerNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    return std::is_same_v<T, MemoryStoreMaker> ? "MemoryStore" : "FileStore";
  }
};
TYPED_TEST_SUITE(StoreSemantics, Makers, MakerNames);

TYPED_TEST(StoreSemantics, MissingKeyReadsTheDefault) {
  this->NowAndAfterReopen([](KeyValueStore& store) {
    EXPECT_FALSE(store.HasKey("absent"));
    EXPECT_EQ(store.GetInt("absent", 42), 42);
    EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
  });
}

TYPED_TEST(StoreSemantics, IntsAndTextsRoundTrip) {
  this->store->SetInt("min", std::numeric_limits<std::int32_t>::min());
  this->store->SetInt("max", std::numeric_limits<std::int32_t>::max());
  this->store->SetInt("zero", 0);
  this->store->SetString("text", "héllo wörld");
  this->store->SetString("empty", "");
  this->NowAndAfterReopen([](KeyValueStore& store) {
    EXPECT_EQ(store.GetInt("min", 1), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.GetInt("max", 1), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.GetInt("zero", 1), 0);
    EXPECT_EQ(store.GetString("text", "x"), "héllo wörld");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "x"), "");
  });
}

TYPED_TEST(StoreSemantics, TextsKeepArbitraryBytes) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  bytes += std::string("\0\0\xED\xA0\x80\xFF", 6);  // NULs, a lone surrogate's WTF-8 form, a byte never in UTF-8
  this->store->SetString("bytes", bytes);
  this->store->SetString(std::string("key\0with nul", 12), "v");
  this->NowAndAfterReopen([&](KeyValueStore& store) {
    EXPECT_EQ(store.GetString("bytes", ""), bytes);
    EXPECT_EQ(store.GetString(std::string("key\0with nul", 12), ""), "v");
    EXPECT_FALSE(store.HasKey("key"));
  });
}

TYPED_TEST(StoreSemantics, OneEntryPerKeyTheLastKindWins) {
  this->store->SetInt("a", 5);
  this->store->SetString("a", "five");  // the text replaces the integer
  this->store->SetString("b", "six");
  this->store->SetInt("b", 6);  // the integer replaces the text
  this->NowAndAfterReopen([](KeyValueStore& store) {
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_EQ(store.GetString("a", ""), "five");
    EXPECT_EQ(store.GetInt("a", -1), -1);  // the other kind reads as the default
    EXPECT_EQ(store.GetInt("b", -1), 6);
    EXPECT_EQ(store.GetString("b", "default"), "default");
  });
}

TYPED_TEST(StoreSemantics, DeleteKeyAndDeleteAll) {
  this->store->SetInt("keep", 1);
  this->store->SetInt("gone", 2);
  this->store->SetString("gone too", "x");
  this->store->DeleteKey("gone");
  this->store->DeleteKey("gone too");
  this->store->DeleteKey("never there");
  this->NowAndAfterReopen([](KeyValueStore& store) {
    EXPECT_TRUE(store.HasKey("keep"));
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_FALSE(store.HasKey("gone too"));
  });
  this->store->DeleteAll();
  this->store->SetInt("after", 3);
  this->NowAndAfterReopen([](KeyValueStore& store) {
    EXPECT_FALSE(store.HasKey("keep"));
    EXPECT_EQ(store.GetInt("after", 0), 3);
  });
}

TYPED_TEST(StoreSemantics, SetAfterDeleteBeforeFlush) {
  this->store->SetInt("k", 1);
  this->store->Flush();
  this->store->DeleteKey("k");
  this->store->SetString("k", "back");
  this->store->DeleteAll();
  this->store->SetInt("k", 9);
  this->NowAndAfterReopen([](KeyValueStore& store) { EXPECT_EQ(store.GetInt("k", 0), 9); });
}

}  // namespace
}  // namespace eng
