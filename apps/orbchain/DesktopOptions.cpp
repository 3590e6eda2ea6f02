/*
 * Turns the command line into a DesktopOptions in two passes: a loop reads the flags one by one,
 * then checks on the finished result refuse combinations that don't fit together. Because those
 * checks wait for the loop, flags may come in any order. Whatever is wrong leaves as a UsageError,
 * which RunDesktop prints above the usage text before any window opens.
 */
#include "orbchain/DesktopOptions.h"

#include <charconv>

namespace desktop {
namespace {

// The whole text must be the number: from_chars skips no spaces and takes no plus sign, so "12x",
// " 12" and "" are refused, as are a value too big for Number and a minus sign when Number is
// unsigned.
template <class Number>
Number ParseNumber(const std::string& flag, const std::string& text, Number least) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < least)
    throw UsageError(flag + " takes a whole number of at least " + std::to_string(least) + ", not \"" + text + "\"");
  return value;
}

}  // namespace

DesktopOptions ParseDesktopArguments(const std::vector<std::string>& args) {
  DesktopOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Moves i on to the value, so the loop's own ++i then lands on the next flag. `flag` stays
    // bound to the earlier element and still names the right flag in messages.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(flag + " needs a value");
      return args[++i];
    };
    if (flag == "--help" || flag == "-h") {
      options.help = true;
    } else if (flag == "--level") {
      // Levels stay text here. A later flag overwrites an earlier one: --level 3 --max-level 5
      // gives 3 to 5.
      options.minLevel = options.maxLevel = value();
    } else if (flag == "--min-level") {
      options.minLevel = value();
    } else if (flag == "--max-level") {
      options.maxLevel = value();
    } else if (flag == "--boosters") {
      options.boosters = value();
    } else if (flag == "--seed") {
      options.seed = ParseNumber<std::uint64_t>(flag, value(), 0);
    } else if (flag == "--bot") {
      const std::string& name = value();
      options.bot = host::BotFromName(name);
      if (!options.bot) throw UsageError("--bot takes greedy, random or none, not \"" + name + "\"");
    } else if (flag == "--record") {
      options.record = value();
    } else if (flag == "--screenshot") {
      options.screenshot = value();
    } else if (flag == "--frames") {
      options.frames = ParseNumber<int>(flag, value(), 1);
    } else if (flag == "--bench-frames") {
      options.benchFrames = ParseNumber<int>(flag, value(), 1);
    } else if (flag == "--press-back-at") {
      options.pressBackAt = ParseNumber<int>(flag, value(), 1);
    } else if (flag == "--display-hz") {
      options.displayHz = ParseNumber<int>(flag, value(), 1);
    } else if (flag == "--store") {
      options.store = value();
    } else if (flag == "--ledger") {
      options.ledger = value();
    } else if (flag == "--platform") {
      options.platform = true;
    } else if (flag == "--fast") {
      options.fast = true;
    } else if (flag == "--no-symbols") {
      options.colourSymbols = false;
    } else {
      throw UsageError("unknown argument \"" + flag + "\"");
    }
  }
  // From here on minLevel alone tells a match, which is why matchMode() tests just that one, and
  // MatchHost can read both.
  if (options.minLevel.has_value() != options.maxLevel.has_value())
    throw UsageError("--min-level and --max-level go together (or use --level)");
  // Tests presence, not value, so --seed 0 counts as given.
  bool matchOnly = options.seed || options.boosters || options.record;
  if (matchOnly && !options.matchMode())
    throw UsageError("--seed, --boosters and --record belong to a match: give --level or --min-level/--max-level");
  if (options.bot && !options.matchMode() && !options.platform)
    throw UsageError("--bot plays a match or the platform's matches: give --level or --platform");
  if (options.platform && options.matchMode()) throw UsageError("--platform opens the platform's screen, not a match");
  // frames is 0 only when not given, as the parser takes at least 1. --frames 30 alone is refused,
  // but with --bench-frames 100 it is the warm-up.
  if (options.screenshot.has_value() != (options.frames > 0) && options.benchFrames == 0)
    throw UsageError("--screenshot FILE and --frames N go together");
  if (options.displayHz && options.fast) throw UsageError("--display-hz and --fast exclude each other");
  // Both use frames: the screenshot would end the loop at the very frame where the warm-up ends,
  // leaving nothing measured.
  if (options.benchFrames > 0 && options.screenshot)
    throw UsageError("--bench-frames and --screenshot exclude each other");
  return options;
}

std::string DesktopUsage() {
  return "usage: orbchain [--level N | --min-level A --max-level B] [--seed S] [--boosters K]\n"
         "                [--bot greedy|random|none] [--record FILE] [--store FILE] [--ledger FILE]\n"
         "                [--screenshot FILE --frames N] [--press-back-at F] [--bench-frames N [--frames W]]\n"
         "                [--platform [--bot greedy|random]] [--fast | --display-hz HZ] [--no-symbols]\n"
         "Without a level the game starts at its first scene (logo, menu, the local platform's screen).\n"
         "With one it starts a match on the local platform at once; without --bot you play it.\n"
         "With --platform and --bot, the bot plays each match started from the platform's screen.\n"
         "--display-hz takes each drawn frame as 1/HZ s of game time, whatever time passed, as on a display\n"
         "of that rate: most drawn frames of a fast display run no game step.\n";
}

}  // namespace desktop
