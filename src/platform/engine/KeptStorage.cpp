#include "platform/engine/KeptStorage.h"

#include <algorithm>
#include <bit>
#include <new>

namespace eng {
namespace {
// Small blocks come in sizes rounded up to a grain, larger ones (a long list of children or of objects)
// in powers of two; beyond the largest, requests use the heap directly.
constexpr std::size_t kGrain = 16, kLargestGrained = 2048, kLargestKept = std::size_t{1} << 20;
constexpr std::size_t kGrainedLists = kLargestGrained / kGrain + 1;
constexpr std::size_t kLists = kGrainedLists + std::bit_width(kLargestKept) - std::bit_width(kLargestGrained);

struct FreeBlock {
  FreeBlock* next;
};

std::size_t GrainsOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

// The list a size's blocks are kept in, and the size of those blocks.
struct SizeClass {
  std::size_t list;
  std::size_t blockSize;
};

SizeClass ClassOf(std::size_t size) {
  if (size == 0) size = 1;  // a block kept holds at least the link to the next
  if (size <= kLargestGrained) return {GrainsOf(size), GrainsOf(size) * kGrain};
  std::size_t blockSize = std::bit_ceil(size);
  return {kGrainedLists + std::bit_width(blockSize) - std::bit_width(kLargestGrained) - 1, blockSize};
}

std::size_t BlockSizeOf(std::size_t list) {
  if (list < kGrainedLists) return list * kGrain;
  return kLargestGrained << (list - kGrainedLists + 1);
}

// One list of kept blocks per size class; blocks are only ever reused, never handed back. Each list
// counts its blocks, so that room can be made ahead of the next peak (StockKeptBlocks).
struct KeptList {
  FreeBlock* free = nullptr;
  std::size_t made = 0;  // blocks taken from the heap: in use or free
  std::size_t inUse = 0;
  std::size_t peak = 0;  // the most in use at once
};

KeptList& ListOf(std::size_t list) {
  static KeptList lists[kLists]{};
  return lists[list];
}
}  // namespace

void* TakeKeptBlock(std::size_t size) {
  if (!kKeepsStorage || size > kLargestKept) return ::operator new(size);
  SizeClass sizeClass = ClassOf(size);
  KeptList& list = ListOf(sizeClass.list);
  list.peak = std::max(list.peak, ++list.inUse);
  if (FreeBlock* block = list.free) {
    list.free = block->next;
    return block;
  }
  ++list.made;
  return ::operator new(sizeClass.blockSize);
}

void KeepBlock(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kKeepsStorage || size > kLargestKept) {
    ::operator delete(block);
    return;
  }
  KeptList& list = ListOf(ClassOf(size).list);
  --list.inUse;
  list.free = new (block) FreeBlock{list.free};
}

void StockKeptBlocks(const KeptStock& stock) {
  if (!kKeepsStorage) return;
  for (std::size_t index = 1; index < kLists; ++index) {
    KeptList& list = ListOf(index);
    if (list.peak == 0) continue;
    std::size_t room = list.peak * stock.timesPeak;
    if (index < kGrainedLists) room = std::max(room, list.peak + stock.smallAbovePeak);
    for (std::size_t blockSize = BlockSizeOf(index); list.made < room; ++list.made)
      list.free = new (::operator new(blockSize)) FreeBlock{list.free};
  }
}

namespace {
std::vector<void (*)(const KeptStock&)>& Stocks() {
  static std::vector<void (*)(const KeptStock&)> stocks;
  return stocks;
}
}  // namespace

void AddKeptStock(void (*stock)(const KeptStock&)) { Stocks().push_back(stock); }

void StockKeptStorage(const KeptStock& stock) {
  if (!kKeepsStorage) return;
  StockKeptBlocks(stock);
  for (auto* stockPool : Stocks()) stockPool(stock);
}

KeptCensus CountKeptBlocks() {
  KeptCensus census;
  for (std::size_t index = 1; index < kLists; ++index) {
    const KeptList& list = ListOf(index);
    census.blocksMade += list.made;
    census.bytesMade += list.made * BlockSizeOf(index);
    census.bytesAtPeak += list.peak * BlockSizeOf(index);
  }
  return census;
}

}  // namespace eng
