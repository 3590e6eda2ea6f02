// The listener type: order of calls, and what a listener that subscribes or unsubscribes during a call
// does to the rest of that call and to the next one.
#include "platform/engine/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

// Listeners that write their name into `calls`; the event carries the call's number.
struct Recorded {
  Event<int> event;
  std::vector<std::string> calls;

  Event<int>::ListenerId Add(std::string name) {
    return event.AddListener([this, name](int call) { calls.push_back(name + std::to_string(call)); });
  }
};

TEST(Event, CallsInSubscriptionOrderWithTheArguments) {
  Recorded r;
  Event<int>::ListenerId a = r.Add("a");
  Event<int>::ListenerId b = r.Add("b");
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  r.event.Invoke(1);
  r.event.RemoveListener(a);
  r.event.RemoveListener(a);  // twice, and unknown ids, are ignored
  r.event.RemoveListener(0);
  r.event.RemoveListener(b + 100);
  r.event.Invoke(2);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"a1", "b1", "b2"}));
  EXPECT_EQ(r.event.listenerCount(), 1u);
}

TEST(Event, ListenersRemovedDuringACallAreNotCalledAfterIt) {
  struct Case {
    const char* name;
    bool removeAll;  // else the first listener removes the listener named "b" and itself
    int more;        // listeners "d", "e", ... after "c": a call with many copies them off the stack
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"one removed", false, 0, {"a1", "c1", "c2"}},
      {"all removed", true, 0, {"a1"}},
      {"one removed of many", false, 3, {"a1", "c1", "d1", "e1", "f1", "c2", "d2", "e2", "f2"}},
      {"all removed of many", true, 3, {"a1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorded r;
    Event<int>::ListenerId a = 0, b = 0;
    a = r.event.AddListener([&](int call) {
      r.calls.push_back("a" + std::to_string(call));
      if (c.removeAll) {
        r.event.RemoveAllListeners();
      } else {
        r.event.RemoveListener(a);  // itself: its own function stays alive until it returns
        r.event.RemoveListener(b);  // one not yet called in this call
      }
    });
    b = r.Add("b");
    r.Add("c");
    for (int k = 0; k < c.more; ++k) r.Add(std::string(1, static_cast<char>('d' + k)));
    r.event.Invoke(1);
    r.event.Invoke(2);
    EXPECT_EQ(r.calls, c.calls);
  }
}

TEST(Event, ListenersAddedDuringACallWaitForTheNextCall) {
  Recorded r;
  bool added = false;
  r.event.AddListener([&](int call) {
    r.calls.push_back("a" + std::to_string(call));
    if (!added) r.Add("late");
    added = true;
  });
  r.Add("b");
  r.event.Invoke(1);
  r.event.Invoke(2);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"a1", "b1", "a2", "b2", "late2"}));
}

}  // namespace
}  // namespace eng
