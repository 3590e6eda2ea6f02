#pragma once
// Listeners that may subscribe and unsubscribe at any time, also from inside a call: the one listener
// type of the engine and the game.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class Event {
 public:
  using ListenerId = std::uint64_t;
  using Listener = std::function<void(Args...)>;

  // Returns the id that removes this listener again; never 0.
  ListenerId AddListener(Listener listener) {
    entries_.push_back({++lastId_, std::make_shared<Listener>(std::move(listener))});
    return lastId_;
  }
  // Unknown ids (also 0, or one removed before) are ignored. A listener removed during a call is not
  // called in the rest of it.
  void RemoveListener(ListenerId id) {
    std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
  }
  void RemoveAllListeners() { entries_.clear(); }
  bool HasListeners() const { return !entries_.empty(); }
  std::size_t listenerCount() const { return entries_.size(); }

  // Calls the listeners present when the call began, in subscription order, skipping any that an
  // earlier listener removed meanwhile; listeners added during the call wait for the next one.
  void Invoke(Args... args) const {
    // The copy keeps each function alive even if it removes itself; a few fit on the stack.
    if (entries_.size() <= kOnStack) {
      std::array<Entry, kOnStack> calling;
      std::copy(entries_.begin(), entries_.end(), calling.begin());
      CallEach(calling.data(), calling.data() + entries_.size(), args...);
    } else {
      std::vector<Entry> calling = entries_;
      CallEach(calling.data(), calling.data() + calling.size(), args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<Listener> listener;
  };
  // Enough for the booster count's listeners (a button per booster and the match's tally), raised in play.
  static constexpr std::size_t kOnStack = 8;
  void CallEach(const Entry* from, const Entry* to, Args&... args) const {
    for (const Entry* entry = from; entry != to; ++entry)
      if (IsSubscribed(entry->id) && *entry->listener) (*entry->listener)(args...);
  }
  bool IsSubscribed(ListenerId id) const {
    for (const Entry& entry : entries_)
      if (entry.id == id) return true;
    return false;
  }

  std::vector<Entry> entries_;
  ListenerId lastId_ = 0;
};

}  // namespace eng
