/*
 * Pins two pure functions to fixed results: a 64-bit hash of a string, and the choice of a data
 * folder from two strings that may each be null.
 */
#include <gtest/gtest.h>

#include "platform/engine/UserDataFolder.h"
#include "platform/tournament/MatchIdHash.h"

namespace {

TEST(MatchIdHash, IsFnv1a64) {
  // The published FNV-1a test values: a real platform's ids must shuffle alike on every machine.
  EXPECT_EQ(eng::MatchIdHash(""), 0xcbf29ce484222325ULL);
  EXPECT_EQ(eng::MatchIdHash("a"), 0xaf63dc4c8601ec8cULL);
  EXPECT_EQ(eng::MatchIdHash("foobar"), 0x85944171f73967e8ULL);
  // Worked by hand for one byte: the start value XOR 0xff, times the prime. A sign-extended char
  // would flip the upper 56 bits too and give another hash.
  EXPECT_EQ(eng::MatchIdHash("\xff"), (0xcbf29ce484222325ULL ^ 0xffULL) * 0x100000001b3ULL) << "bytes are unsigned";
}

TEST(UserDataFolder, PrefersAnAbsoluteXdgDataHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data", "/home/p", "/data/orbchain"},
      {nullptr, "/home/p", "/home/p/.local/share/orbchain"},
      {"", "/home/p", "/home/p/.local/share/orbchain"},
      {"relative/data", "/home/p", "/home/p/.local/share/orbchain"},
      {nullptr, nullptr, ""},
      {"", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(eng::UserDataFolder(c.xdg, c.home), std::filesystem::path(c.expected))
        << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
}

}  // namespace
