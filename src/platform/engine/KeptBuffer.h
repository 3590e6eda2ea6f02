#pragma once
// A list that play makes and drops often (a routine's snapshot of points, held across its waits): taken
// from the lists given back before, storage and all, so that once a few have been made none allocates.
// Several may be held at once; each is its own. Lists of one element type but of different uses (a
// chain's ball list, an exploding run) name a `Pool` each, so that each is handed storage of its own size.
#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

template <class T, class Pool = void>
class KeptBuffer {
 public:
  // `room`: what a list made afresh reserves.
  explicit KeptBuffer(std::size_t room) {
    std::vector<std::vector<T>>& spare = Spare();
    if (spare.empty()) {
      items.reserve(room);
    } else {
      items = std::move(spare.back());
      spare.pop_back();
    }
  }
  ~KeptBuffer() {
    items.clear();
    Spare().push_back(std::move(items));
  }
  KeptBuffer(const KeptBuffer&) = delete;
  KeptBuffer& operator=(const KeptBuffer&) = delete;

  std::vector<T> items;

 private:
  static std::vector<std::vector<T>>& Spare() {
    static auto* spare = new std::vector<std::vector<T>>();  // outlives every holder, routines included
    return *spare;
  }
};

}  // namespace eng
