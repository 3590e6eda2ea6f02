#include "platform/engine/Object.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace eng {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a zero ref never resolves
  std::vector<std::uint32_t> freeSlots;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() {
  ObjectTable& table = Table();
  if (!table.freeSlots.empty()) {
    slot_ = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(table.slots.size());
    table.slots.push_back(Slot{});
  }
  Slot& slot = table.slots[slot_];
  slot.object = this;
  generation_ = slot.generation;
}

Object::~Object() {
  ObjectTable& table = Table();
  Slot& slot = table.slots[slot_];
  slot.object = nullptr;
  // Skip the value 0 on wrap-around so that a default ref can never match a reused slot.
  if (++slot.generation == 0) slot.generation = 1;
  table.freeSlots.push_back(slot_);
}

namespace detail {

Object* UnreclaimedObject(std::uint32_t slotIndex, std::uint32_t generation) {
  ObjectTable& table = Table();
  if (slotIndex >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[slotIndex];
  return slot.generation == generation ? slot.object : nullptr;
}

Object* LiveObject(std::uint32_t slotIndex, std::uint32_t generation) {
  Object* object = UnreclaimedObject(slotIndex, generation);
  return object && object->IsAlive() ? object : nullptr;
}

void FailReclaimedAccess() {
  std::fprintf(stderr, "eng::Ref: access to an object that was destroyed in an earlier frame\n");
  std::abort();
}

}  // namespace detail
}  // namespace eng
