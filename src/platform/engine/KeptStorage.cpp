#include "platform/engine/KeptStorage.h"

#include <new>

namespace eng {
namespace {
// Kept blocks come in sizes rounded up to a grain; larger requests use the heap directly.
constexpr std::size_t kGrain = 16, kLargestKept = 2048;
#if defined(__SANITIZE_ADDRESS__)
#define ORB_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORB_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef ORB_ADDRESS_SANITIZER
constexpr bool kKeepStorage = false;
#else
constexpr bool kKeepStorage = true;
#endif

struct FreeBlock {
  FreeBlock* next;
};

std::size_t GrainsOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

// One list of kept blocks per rounded size; blocks are only ever reused, never handed back.
FreeBlock*& FreeList(std::size_t size) {
  static FreeBlock* lists[kLargestKept / kGrain + 1]{};
  return lists[GrainsOf(size)];
}
}  // namespace

void* TakeKeptBlock(std::size_t size) {
  if (!kKeepStorage || size > kLargestKept) return ::operator new(size);
  FreeBlock*& list = FreeList(size);
  if (FreeBlock* block = list) {
    list = block->next;
    return block;
  }
  return ::operator new(GrainsOf(size) * kGrain);
}

void KeepBlock(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kKeepStorage || size > kLargestKept) {
    ::operator delete(block);
    return;
  }
  FreeBlock*& list = FreeList(size);
  list = new (block) FreeBlock{list};
}

}  // namespace eng
