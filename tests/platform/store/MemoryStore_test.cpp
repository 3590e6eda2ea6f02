// The memory store keeps the entries stores let go of for the keys of later stores: a store made in such
// an entry's storage holds exactly what it was told, whatever the entry held before.
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

TEST(MemoryStore, AStoreMadeInKeptEntriesHoldsOnlyWhatItWasTold) {
  const std::string longText(100, 'x');
  {
    MemoryStore before;  // leaves entries of both kinds, long keys and long texts
    before.SetString("a_rather_long_key_of_an_earlier_store", longText);
    before.SetInt("n", 5);
    before.SetString("short", "t");
    before.DeleteKey("short");
  }
  MemoryStore store;
  store.SetInt("is_guide_TipSkipBall_done", 1);      // an int where a text was
  store.SetString("t", "w7LbciE0i3vMnMHXxTrXLQ==");  // a text where an int was
  store.SetString("empty", "");
  store.SetString("long", longText + "y");  // longer than any text kept
  store.SetString("t", "again");            // set again in its own storage
  MemoryStore::Entries expected{{"is_guide_TipSkipBall_done", std::int32_t{1}},
                                {"t", std::string("again")},
                                {"empty", std::string()},
                                {"long", longText + "y"}};
  EXPECT_EQ(store.AllEntries(), expected);
  store.DeleteAll();
  store.SetInt("t", 2);
  EXPECT_EQ(store.AllEntries(), (MemoryStore::Entries{{"t", std::int32_t{2}}}));
}

}  // namespace
}  // namespace eng
