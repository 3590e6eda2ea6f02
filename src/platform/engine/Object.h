#pragma once
// Every scene object and component is an Object with an id in a process-wide table. A Ref<T> keeps
// that id and reads as none once the target's destruction has taken effect.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Scene objects and components are made and destroyed all through play: the storage of one that is
  // destroyed is kept for the next of about its size instead of going back to the heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;

  std::uint32_t slot() const { return slot_; }
  std::uint32_t generation() const { return generation_; }
  // False once destruction has taken effect; the memory stays until the end of the frame.
  bool IsAlive() const { return alive_; }

 protected:
  friend class World;
  void MarkDead();

 private:
  std::uint32_t slot_;
  std::uint32_t generation_;
  bool alive_ = true;
};

namespace detail {
// The generation of the object now in each slot; a slot's generation moves on when its object is
// reclaimed, so a ref with an older one names nothing. Slot 0 stays empty so that a zero ref never
// resolves. Refs read it on every test: the look-up is inline, and four bytes a slot keep the table
// small enough to stay in the cache. Generations use 31 bits: the top one is set once the object's
// destruction has taken effect, so that a ref's usual test, alive and not reclaimed, is one compare.
extern std::vector<std::uint32_t> g_generations;
inline constexpr std::uint32_t kDeadBit = 0x80000000u;

// The table only grows and every ref's slot was handed out from it (a ref to nothing has slot 0), so
// the slot needs no test against its size.
inline bool Unreclaimed(std::uint32_t slot, std::uint32_t generation) {
  return (g_generations.data()[slot] & ~kDeadBit) == generation;
}
inline bool AliveAndUnreclaimed(std::uint32_t slot, std::uint32_t generation) {
  return g_generations.data()[slot] == generation;
}
[[noreturn]] void FailReclaimedAccess();
}  // namespace detail

// Room in the id table for this many objects and components alive at once, made ahead of play.
void ReserveObjectSlots(std::size_t count);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target) {
      slot_ = target->slot();
      generation_ = target->generation();
    }
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Peek()) {
    if (!other) target_ = nullptr;
  }

  // The target while it is alive, else null.
  T* get() const { return target_ && detail::AliveAndUnreclaimed(slot_, generation_) ? target_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }

  // Field access works on a destroyed target until the engine reclaims it at the end of the frame.
  T* operator->() const { return Readable(); }
  T& operator*() const { return *Readable(); }
  // The target even when destroyed but not yet reclaimed; null when never set or reclaimed.
  T* Peek() const { return target_ && detail::Unreclaimed(slot_, generation_) ? target_ : nullptr; }

  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  // Two refs are equal when they name the same live target; every dead ref equals none.
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* Readable() const {
    T* target = Peek();
    if (!target) detail::FailReclaimedAccess();
    return target;
  }

  T* target_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

// The live targets of a list of refs, walked in place: no copy of the list is made, so the list must
// not change while it is walked.
template <class T>
class LiveTargets {
 public:
  class Iterator {
   public:
    Iterator(const Ref<T>* at, const Ref<T>* end) : at_(at), end_(end) { SkipDead(); }
    T* operator*() const { return at_->get(); }
    Iterator& operator++() {
      ++at_;
      SkipDead();
      return *this;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    void SkipDead() {
      while (at_ != end_ && !*at_) ++at_;
    }
    const Ref<T>* at_;
    const Ref<T>* end_;
  };
  explicit LiveTargets(const std::vector<Ref<T>>& refs) : refs_(refs) {}
  Iterator begin() const { return {refs_.data(), refs_.data() + refs_.size()}; }
  Iterator end() const { return {refs_.data() + refs_.size(), refs_.data() + refs_.size()}; }
  bool empty() const { return begin() == end(); }

 private:
  const std::vector<Ref<T>>& refs_;
};

}  // namespace eng
