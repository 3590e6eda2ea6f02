#pragma once
// The counters of CountingAllocator.h, for any other source file of a program that includes that header
// in one of its files: this one holds no allocation functions, so any number of files may include it.
#include <cstdint>

namespace bench {
inline std::uint64_t g_allocations = 0;
// Called at each allocation while set, before it is made: a test that wants to know where allocations
// come from records the stack there. It must not allocate.
inline void (*g_onAllocation)() = nullptr;

inline void Count() {
  ++g_allocations;
  if (g_onAllocation) g_onAllocation();
}
}  // namespace bench
