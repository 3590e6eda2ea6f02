#pragma once
// Storage for what play makes and drops all the time (scene objects, components, routines and their
// frames): a block given back is kept for the next request of about its size instead of going back to
// the heap. Under AddressSanitizer every request goes to the heap, so that it sees each block come and go.
#include <cstddef>

namespace eng {

void* TakeKeptBlock(std::size_t size);
// `size` is the size the block was taken with.
void KeepBlock(void* block, std::size_t size) noexcept;

}  // namespace eng
