#include "platform/engine/Object.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace eng {
namespace detail {
std::vector<Slot> g_slots(1);
}  // namespace detail

namespace {
std::vector<std::uint32_t>& FreeSlots() {
  static std::vector<std::uint32_t> freeSlots;
  return freeSlots;
}
}  // namespace

Object::Object() {
  auto& slots = detail::g_slots;
  auto& freeSlots = FreeSlots();
  if (!freeSlots.empty()) {
    slot_ = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(slots.size());
    slots.push_back(detail::Slot{});
  }
  detail::Slot& slot = slots[slot_];
  slot.object = this;
  generation_ = slot.generation;
}

Object::~Object() {
  detail::Slot& slot = detail::g_slots[slot_];
  slot.object = nullptr;
  // Skip the value 0 on wrap-around so that a default ref can never match a reused slot.
  if (++slot.generation == 0) slot.generation = 1;
  FreeSlots().push_back(slot_);
}

namespace detail {

void FailReclaimedAccess() {
  std::fprintf(stderr, "eng::Ref: access to an object that was destroyed in an earlier frame\n");
  std::abort();
}

}  // namespace detail
}  // namespace eng
