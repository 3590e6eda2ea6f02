// The desktop program's command line: what it takes, and what it refuses with a message saying why.
#include "orbchain/DesktopOptions.h"

#include <gtest/gtest.h>

namespace {

using desktop::DesktopOptions;
using desktop::ParseDesktopArguments;
using desktop::UsageError;

// Hands argument lists to the desktop program's parser and checks the options it returns or the
// message of the UsageError it throws; no window opens. The accepted lines have a test each. The
// refused ones share one parameterised test fed by the table at the end, so a new refusal needs
// only a new row.
TEST(DesktopOptions, ALevelStartsAMatchWithItsParametersAsGiven) {
  DesktopOptions options = ParseDesktopArguments({"--level", "4", "--seed", "9", "--boosters", "2", "--bot", "greedy"});
  ASSERT_TRUE(options.matchMode());
  // A single --level fills both ends of the range, and the values stay text, while the seed
  // becomes a number.
  EXPECT_EQ(*options.minLevel, "4");
  EXPECT_EQ(*options.maxLevel, "4");
  EXPECT_EQ(*options.boosters, "2");
  EXPECT_EQ(*options.seed, 9u);
  EXPECT_EQ(*options.bot, host::BotKind::Greedy);
}

TEST(DesktopOptions, NoArgumentsStartTheWholeGame) {
  DesktopOptions options = ParseDesktopArguments({});
  EXPECT_FALSE(options.matchMode());
  EXPECT_FALSE(options.screenshot);
  EXPECT_TRUE(options.colourSymbols);
}

TEST(DesktopOptions, ARangeOfLevelsAndAScreenshotGoTogetherWithTheirPartners) {
  // --min-level without --max-level, or --screenshot without --frames, is refused in the table
  // below.
  DesktopOptions options = ParseDesktopArguments(
      {"--min-level", "2", "--max-level", "6", "--screenshot", "a.png", "--frames", "30", "--no-symbols"});
  EXPECT_EQ(*options.minLevel, "2");
  EXPECT_EQ(*options.maxLevel, "6");
  EXPECT_EQ(options.frames, 30);
  EXPECT_FALSE(options.colourSymbols);
}

// --platform is not match mode: a bot is accepted with it, but a seed is refused, as the table
// shows.
TEST(DesktopOptions, ABotMayPlayThePlatformsMatches) {
  DesktopOptions options = ParseDesktopArguments({"--platform", "--bot", "random"});
  EXPECT_FALSE(options.matchMode());
  EXPECT_EQ(options.bot, host::BotKind::Random);
}

// `says` is a fragment of the message, so the wording around it may change.
struct Refused {
  std::vector<std::string> args;
  const char* says;
};

class DesktopOptionsRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(DesktopOptionsRefused, WithAMessageNamingTheFault) {
  try {
    ParseDesktopArguments(GetParam().args);
    // Reached only when nothing was thrown. An exception of another type passes the handler and
    // fails the test by itself.
    FAIL() << "accepted";
  } catch (const UsageError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().says), std::string::npos) << error.what();
  }
}

// Rows with a bad value add the partner option it needs, so that only one rule is broken: "-3"
// comes with --level, and the message must then be about the number.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopOptionsRefused,
    ::testing::Values(
        Refused{{"--level"}, "needs a value"}, Refused{{"--frames", "0", "--screenshot", "a"}, "at least 1"},
        Refused{{"--seed", "-3", "--level", "1"}, "whole number"},
        Refused{{"--seed", "12x", "--level", "1"}, "whole number"},
        Refused{{"--bot", "clever", "--level", "1"}, "greedy, random or none"},
        Refused{{"--min-level", "2"}, "go together"}, Refused{{"--seed", "4"}, "belong to a match"},
        Refused{{"--bot", "greedy"}, "give --level or --platform"},
        Refused{{"--platform", "--seed", "3"}, "belong to a match"}, Refused{{"--screenshot", "a.png"}, "go together"},
        Refused{{"--bench-frames", "10", "--screenshot", "a", "--frames", "2"}, "exclude"},
        Refused{{"--display-hz", "0"}, "at least 1"}, Refused{{"--display-hz", "240", "--fast"}, "exclude"},
        Refused{{"--fullscreen"}, "unknown argument"}));

}  // namespace
