#include "platform/engine/KeptStorage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace eng {
namespace {

// A block given back serves the next request of its size class, small (rounded to 16 bytes) or large
// (rounded to a power of two), and holds the whole of the larger request.
TEST(KeptStorage, ABlockGivenBackServesTheNextRequestOfItsClass) {
  if (!kKeepsStorage) GTEST_SKIP() << "nothing is kept under AddressSanitizer";
  struct Case {
    std::size_t first, second;
  };
  const Case cases[] = {{1, 16}, {17, 32}, {2040, 2048}, {2049, 4096}, {5000, 8000}, {(1u << 20) - 5, 1u << 20}};
  for (const Case& c : cases) {
    void* block = TakeKeptBlock(c.first);
    KeepBlock(block, c.first);
    void* again = TakeKeptBlock(c.second);
    EXPECT_EQ(again, block) << c.first << " then " << c.second << " bytes";
    std::memset(again, 0xA5, c.second);
    KeepBlock(again, c.second);
  }
}

TEST(KeptStorage, AListDroppedLeavesItsStorageToTheNextOfItsSize) {
  if (!kKeepsStorage) GTEST_SKIP() << "nothing is kept under AddressSanitizer";
  const int* storage = nullptr;
  {
    KeptVector<int> list(3000, 7);  // beyond the small classes
    storage = list.data();
  }
  KeptVector<int> next;
  next.reserve(2500);
  EXPECT_EQ(next.data(), storage);
  next.assign(2500, 1);
  EXPECT_EQ(next.back(), 1);
}

// Stocked at a load, a size holds twice its peak: a board twice the largest before takes no new block.
TEST(KeptStorage, StockingMakesRoomForTwiceThePeakOfEachSize) {
  if (!kKeepsStorage) GTEST_SKIP() << "nothing is kept under AddressSanitizer";
  constexpr std::size_t kSize = 1500, kPeak = 40;
  std::vector<void*> taken;
  for (std::size_t i = 0; i < kPeak; ++i) taken.push_back(TakeKeptBlock(kSize));
  for (void* block : taken) KeepBlock(block, kSize);
  taken.clear();

  StockKeptBlocks();
  std::size_t made = CountKeptBlocks().blocksMade;
  for (std::size_t i = 0; i < 2 * kPeak; ++i) taken.push_back(TakeKeptBlock(kSize));
  EXPECT_EQ(CountKeptBlocks().blocksMade, made);
  for (void* block : taken) KeepBlock(block, kSize);
}

}  // namespace
}  // namespace eng
