#include "platform/engine/KeptStorage.h"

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

// One list of kept blocks per size class; blocks are only ever reused, never handed back.
FreeBlock*& FreeList(std::size_t list) {
  static FreeBlock* lists[kLists]{};
  return lists[list];
}
}  // namespace

void* TakeKeptBlock(std::size_t size) {
  if (!kKeepsStorage || size > kLargestKept) return ::operator new(size);
  SizeClass sizeClass = ClassOf(size);
  FreeBlock*& list = FreeList(sizeClass.list);
  if (FreeBlock* block = list) {
    list = block->next;
    return block;
  }
  return ::operator new(sizeClass.blockSize);
}

void KeepBlock(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kKeepsStorage || size > kLargestKept) {
    ::operator delete(block);
    return;
  }
  FreeBlock*& list = FreeList(ClassOf(size).list);
  list = new (block) FreeBlock{list};
}

}  // namespace eng
