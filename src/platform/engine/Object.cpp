#include "platform/engine/Object.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace eng {
namespace detail {
std::vector<std::uint32_t> g_generations(1, 1);
}  // namespace detail

namespace {
// Kept storage comes in sizes rounded up to a grain; larger objects use the heap directly.
constexpr std::size_t kGrain = 16, kLargestKept = 2048;
#if defined(__SANITIZE_ADDRESS__)
#define ORB_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORB_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef ORB_ADDRESS_SANITIZER
constexpr bool kKeepStorage = false;  // the sanitizer is to see each object's memory come and go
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

std::vector<std::uint32_t>& FreeSlots() {
  static std::vector<std::uint32_t> freeSlots;
  return freeSlots;
}
}  // namespace

Object::Object() {
  auto& generations = detail::g_generations;
  auto& freeSlots = FreeSlots();
  if (!freeSlots.empty()) {
    slot_ = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(generations.size());
    generations.push_back(1);
  }
  generation_ = generations[slot_];
}

Object::~Object() {
  std::uint32_t& generation = detail::g_generations[slot_];
  // Skip the value 0 on wrap-around so that a default ref can never match a reused slot.
  if (++generation == 0) generation = 1;
  FreeSlots().push_back(slot_);
}

void* Object::operator new(std::size_t size) {
  if (!kKeepStorage || size > kLargestKept) return ::operator new(size);
  FreeBlock*& list = FreeList(size);
  if (FreeBlock* block = list) {
    list = block->next;
    return block;
  }
  return ::operator new(GrainsOf(size) * kGrain);
}

void Object::operator delete(void* memory, std::size_t size) noexcept {
  if (!memory) return;
  if (!kKeepStorage || size > kLargestKept) {
    ::operator delete(memory);
    return;
  }
  FreeBlock*& list = FreeList(size);
  list = new (memory) FreeBlock{list};
}

namespace detail {

std::uint32_t NewClassId() {
  // 0 is never handed out: it marks a component made other than by AddComponent.
  static std::uint32_t next = 0;
  return ++next;
}

void FailReclaimedAccess() {
  std::fprintf(stderr, "eng::Ref: access to an object that was destroyed in an earlier frame\n");
  std::abort();
}

}  // namespace detail
}  // namespace eng
