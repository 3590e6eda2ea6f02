#pragma once
// Counting replacements of the global allocation functions, for the benchmarks that report heap
// allocations per frame and the test that holds a frame of play to none. Include this in exactly one
// source file of a program (AllocationCounter.h in the others) and read `bench::g_allocations` before
// and after the code measured.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"

namespace bench {
inline void* Allocate(std::size_t size) {
  Count();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Count();
  std::size_t alignment = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)) return p;
  throw std::bad_alloc();
}
}  // namespace bench

// The replacements pair malloc with free; inlined library code makes the compiler see a free of
// memory from operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) { return bench::Allocate(size); }
void* operator new[](std::size_t size) { return bench::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  bench::Count();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) { return bench::AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return bench::AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
