#include "platform/engine/KeptBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace eng {
namespace {

// Pools of this test's own, so that no other list of ints is handed what these give back.
struct Chains;
struct Runs;

TEST(KeptBuffer, AListGivenBackGoesEmptiedToTheNextBufferOfItsPoolOnly) {
  const int* storage = nullptr;
  {
    KeptBuffer<int, Chains> chain(4);
    chain.items.assign(1000, 7);
    storage = chain.items.data();
  }
  KeptBuffer<int, Runs> run(4);
  EXPECT_NE(run.items.data(), storage) << "another pool's storage";
  EXPECT_LT(run.items.capacity(), 1000u);

  KeptBuffer<int, Chains> next(4);
  EXPECT_TRUE(next.items.empty());
  EXPECT_EQ(next.items.data(), storage);
  EXPECT_GE(next.items.capacity(), 1000u);
}

TEST(KeptBuffer, BuffersHeldAtOnceAreEachTheirOwnAndAllComeBack) {
  const int* outerStorage = nullptr;
  const int* innerStorage = nullptr;
  {
    KeptBuffer<int, Runs> outer(8);
    outer.items = {1, 2, 3};
    {
      KeptBuffer<int, Runs> inner(8);
      EXPECT_NE(inner.items.data(), outer.items.data());
      inner.items = {4, 5};
      innerStorage = inner.items.data();
    }
    EXPECT_EQ(outer.items, (std::vector<int>{1, 2, 3})) << "untouched by the one made and dropped inside";
    outerStorage = outer.items.data();
  }
  KeptBuffer<int, Runs> first(8);
  KeptBuffer<int, Runs> second(8);
  EXPECT_EQ(first.items.data(), outerStorage) << "the last given back comes first";
  EXPECT_EQ(second.items.data(), innerStorage);
}

// After a list grew while held, a load's stock gives twice as many lists as were ever held at once, each
// with room for twice that growth, so that none grows in play.
TEST(KeptBuffer, StockingGivesEveryListRoomBeyondTheLongestGrowth) {
  if (!kKeepsStorage) GTEST_SKIP() << "nothing is stocked under AddressSanitizer";
  struct Stocked;
  {
    KeptBuffer<int, Stocked> first(4), second(4), third(4);
    first.items.assign(1000, 1);
  }
  StockKeptStorage();
  std::vector<std::unique_ptr<KeptBuffer<int, Stocked>>> held;
  for (int i = 0; i < 6; ++i) held.push_back(std::make_unique<KeptBuffer<int, Stocked>>(4));
  for (const auto& buffer : held) EXPECT_GE(buffer->items.capacity(), 2000u);
}

}  // namespace
}  // namespace eng
