#pragma once
// A list that play makes and drops often (a routine's snapshot of points, held across its waits): taken
// from the lists given back before, storage and all, so that once a few have been made none allocates.
// Several may be held at once; each is its own. Lists of one element type but of different uses (a
// chain's ball list, an exploding run) name a `Pool` each, so that each is handed storage of its own size.
// A match's load stocks every pool (StockKeptStorage) with spare lists beyond the most ever held at once.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/engine/KeptStorage.h"

namespace eng {

template <class T, class Pool = void>
class KeptBuffer {
 public:
  // `room`: what a list made afresh reserves.
  explicit KeptBuffer(std::size_t room) {
    (void)madeAtStart_;
    Kept& kept = TheKept();
    kept.mostHeld = std::max(kept.mostHeld, ++kept.held);
    if (kept.spare.empty()) {
      items.reserve(room);
      kept.spare.reserve(kept.held);  // room for every list to come back
    } else {
      items = std::move(kept.spare.back());
      kept.spare.pop_back();
    }
    startRoom_ = items.capacity();
  }
  ~KeptBuffer() {
    Kept& kept = TheKept();
    --kept.held;
    kept.longest = std::max(kept.longest, items.capacity());
    if (items.capacity() > startRoom_) kept.grownTo = std::max(kept.grownTo, items.capacity());
    items.clear();
    kept.spare.push_back(std::move(items));
  }
  KeptBuffer(const KeptBuffer&) = delete;
  KeptBuffer& operator=(const KeptBuffer&) = delete;

  std::vector<T> items;

 private:
  struct Kept {
    static constexpr std::size_t kSpareRoom = 16;
    Kept() { spare.reserve(kSpareRoom); }
    std::vector<std::vector<T>> spare;
    std::size_t held = 0, mostHeld = 0;
    std::size_t longest = 0;  // the largest storage a list came back with
    std::size_t grownTo = 0;  // the largest storage a list grew to while it was held
  };
  static Kept& TheKept() {
    static auto* kept = [] {
      AddKeptStock(&Stock);
      return new Kept();  // outlives every holder, routines included
    }();
    return *kept;
  }
  // Every spare list gets room beyond the longest a list grew to; new spares, as long as the longest yet,
  // go under those given back, so that those are handed out first.
  static void Stock(const KeptStock& stock) {
    Kept& kept = TheKept();
    std::size_t room = std::max(kept.longest, kept.grownTo * stock.timesPeak);
    for (std::vector<T>& list : kept.spare) list.reserve(room);
    std::size_t wanted = kept.mostHeld * stock.timesPeak;
    if (kept.held + kept.spare.size() >= wanted) return;
    std::vector<std::vector<T>> stocked(wanted - kept.held - kept.spare.size());
    for (std::vector<T>& list : stocked) list.reserve(room);
    stocked.reserve(wanted);
    for (std::vector<T>& list : kept.spare) stocked.push_back(std::move(list));
    kept.spare = std::move(stocked);
  }

  // The pool is made with the process, so that one first used in play (a kind of bonus first won) only
  // makes its list then.
  static inline Kept* const madeAtStart_ = &TheKept();
  std::size_t startRoom_ = 0;
};

}  // namespace eng
