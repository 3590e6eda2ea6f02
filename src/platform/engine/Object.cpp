#include "platform/engine/Object.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/engine/KeptStorage.h"

namespace eng {
namespace detail {
std::vector<std::uint32_t> g_generations(1, 1);
}  // namespace detail

namespace {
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
  // The next generation, within 31 bits; 0 is skipped on wrap-around so that a default ref can never
  // match a reused slot.
  generation = ((generation & ~detail::kDeadBit) + 1) & ~detail::kDeadBit;
  if (generation == 0) generation = 1;
  FreeSlots().push_back(slot_);
}

void ReserveObjectSlots(std::size_t count) {
  detail::g_generations.reserve(count);
  FreeSlots().reserve(count);
}

void Object::MarkDead() {
  alive_ = false;
  detail::g_generations[slot_] |= detail::kDeadBit;
}

void* Object::operator new(std::size_t size) { return TakeKeptBlock(size); }
void Object::operator delete(void* memory, std::size_t size) noexcept { KeepBlock(memory, size); }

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
