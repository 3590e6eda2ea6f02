#pragma once
// Storage for what play makes and drops all the time (scene objects, components, routines and their
// frames, the lists they hold): a block given back is kept for the next request of about its size instead
// of going back to the heap. Under AddressSanitizer every request goes to the heap, so that it sees each
// block come and go.
#include <cstddef>
#include <vector>

namespace eng {

#if defined(__SANITIZE_ADDRESS__)
#define ORB_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORB_ADDRESS_SANITIZER 1
#endif
#endif
// Whether storage given back is kept (not under AddressSanitizer); other kept storage follows it.
#ifdef ORB_ADDRESS_SANITIZER
inline constexpr bool kKeepsStorage = false;
#else
inline constexpr bool kKeepsStorage = true;
#endif

void* TakeKeptBlock(std::size_t size);
// `size` is the size the block was taken with.
void KeepBlock(void* block, std::size_t size) noexcept;

// Room made ahead, at a match's load, so that play meets no new peak: each size of block is stocked to
// `timesPeak` times the most of it that were ever in use at once, and small blocks (objects, components,
// routine frames) to at least `smallAbovePeak` more than that, for a board a little larger than any before.
struct KeptStock {
  std::size_t timesPeak = 2;
  std::size_t smallAbovePeak = 32;
};
void StockKeptBlocks(const KeptStock& stock = {});
// Other pools of kept storage (the spare lists of KeptBuffer) stock themselves along with the blocks.
void AddKeptStock(void (*stock)(const KeptStock&));
void StockKeptStorage(const KeptStock& stock = {});

// What the kept blocks hold, in use or free.
struct KeptCensus {
  std::size_t blocksMade = 0, bytesMade = 0;
  std::size_t bytesAtPeak = 0;  // of each size, the most in use at once
};
KeptCensus CountKeptBlocks();

// For standard containers whose storage comes and goes with the objects of play: a list that grows takes
// a block kept from lists that went before it, in this world or an earlier one.
template <class T>
struct KeptAllocator {
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "kept blocks have the heap's alignment");
  using value_type = T;
  // NOLINTNEXTLINE(bugprone-sizeof-expression): lists of pointers are kept too
  static constexpr std::size_t kItemSize = sizeof(value_type);

  KeptAllocator() = default;
  template <class U>
  KeptAllocator(const KeptAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) { return static_cast<T*>(TakeKeptBlock(count * kItemSize)); }
  void deallocate(T* items, std::size_t count) noexcept { KeepBlock(items, count * kItemSize); }

  friend bool operator==(const KeptAllocator&, const KeptAllocator&) { return true; }
};

template <class T>
using KeptVector = std::vector<T, KeptAllocator<T>>;

}  // namespace eng
