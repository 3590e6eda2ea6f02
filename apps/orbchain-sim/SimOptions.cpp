/*
 * Turns the command line into a SimOptions, or throws UsageError with a message for the user. Two
 * tables drive it: one maps an option to a setter for the word that follows it, the other maps a
 * flag to the bool member it switches on. ParseArguments walks the words once and refuses those
 * that are unknown, repeated or lacking a value. CheckCombination then judges the names as a set,
 * so the order of the options does not matter.
 */
#include "orbchain-sim/SimOptions.h"

#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "host/MatchRecord.h"
#include "platform/engine/NumberText.h"

namespace sim {
namespace {

// The whole text has to be digits that fit 64 bits. from_chars skips no spaces and takes no sign
// here, so " 7", "+7" and "-7" fail; "7x" stops early and fails the end test; 18446744073709551616
// is one too large. Leading zeros pass: "007" is 7.
std::uint64_t ParseSeed(const std::string& text) {
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size())
    throw UsageError("--seed takes an unsigned 64-bit decimal integer, not \"" + text + "\"");
  return value;
}

// Accepts values above 0 up to and including kLongestMatchSeconds, with no text left over, so "5s"
// fails. The isfinite test is needed for NaN: comparisons with it are false, so neither range test
// would stop it.
double ParseSeconds(const std::string& text) {
  double value = 0;
  auto [end, error] = eng::FromChars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value <= 0 ||
      value > host::kLongestMatchSeconds)
    throw UsageError("--max-seconds takes a number of seconds above 0 and up to " +
                     std::to_string(static_cast<int>(host::kLongestMatchSeconds)) + ", not \"" + text + "\"");
  return value;
}

BotKind ParseBot(const std::string& text) {
  std::optional<BotKind> bot = BotFromName(text);
  if (!bot) throw UsageError("--bot takes greedy, random or none, not \"" + text + "\"");
  return *bot;
}

using Setter = void (*)(SimOptions&, const std::string&);

// The options that take a value.
const std::map<std::string, Setter, std::less<>> kValued = {
    {"--level", [](SimOptions& o, const std::string& v) { o.minLevel = o.maxLevel = v; }},
    {"--min-level", [](SimOptions& o, const std::string& v) { o.minLevel = v; }},
    {"--max-level", [](SimOptions& o, const std::string& v) { o.maxLevel = v; }},
    {"--boosters", [](SimOptions& o, const std::string& v) { o.boosters = v; }},
    {"--seed", [](SimOptions& o, const std::string& v) { o.seed = ParseSeed(v); }},
    {"--bot", [](SimOptions& o, const std::string& v) { o.bot = ParseBot(v); }},
    {"--record", [](SimOptions& o, const std::string& v) { o.record = v; }},
    {"--replay", [](SimOptions& o, const std::string& v) { o.replay = v; }},
    {"--max-seconds", [](SimOptions& o, const std::string& v) { o.maxSeconds = ParseSeconds(v); }},
    {"--store", [](SimOptions& o, const std::string& v) { o.store = v; }},
    {"--ledger", [](SimOptions& o, const std::string& v) { o.ledger = v; }},
};

// A pointer to member lets one statement in ParseArguments set whichever flag was named. A new
// flag needs an entry here and a bool in SimOptions.
const std::map<std::string, bool SimOptions::*, std::less<>> kFlags = {
    {"--check-invariants", &SimOptions::checkInvariants},
    {"--events", &SimOptions::events},
    {"--spawns", &SimOptions::spawns},
    {"--help", &SimOptions::help},
};

// Works from the names given because the options cannot show where a value came from: minLevel is
// "1" both by default and after "--min-level 1".
void CheckCombination(const std::set<std::string, std::less<>>& given, const SimOptions& options) {
  auto has = [&given](const char* name) { return given.contains(name); };
  if (has("--level") && (has("--min-level") || has("--max-level")))
    throw UsageError("--level and --min-level/--max-level exclude each other");
  // One bound alone would be paired with the other's default: "--min-level 5" would ask for levels
  // 5 to 1.
  if (has("--min-level") != has("--max-level")) throw UsageError("--min-level and --max-level go together");
  if (options.replay) {
    // What the record settles may not be given again. The time limit, the store, the ledger and
    // the flags are still allowed.
    for (const char* name : {"--level", "--min-level", "--max-level", "--boosters", "--seed", "--bot", "--record"})
      if (has(name)) throw UsageError(std::string(name) + " does not go with --replay: the record holds the match");
    // Returns before the seed test, since a replay takes its seed from the record.
    return;
  }
  // Sim.cpp dereferences the seed without a test and relies on this line.
  if (!options.seed) throw UsageError("--seed is required");
}

}  // namespace

SimOptions ParseArguments(const std::vector<std::string>& args) {
  SimOptions options;
  std::set<std::string, std::less<>> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    auto valued = kValued.find(name);
    auto flag = kFlags.find(name);
    if (valued == kValued.end() && flag == kFlags.end()) throw UsageError("unknown argument \"" + name + "\"");
    // Refused even when both values agree, so no setter runs twice for one name.
    if (!given.insert(name).second) throw UsageError(name + " is given twice");
    if (flag != kFlags.end()) {
      options.*(flag->second) = true;
      continue;
    }
    if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
    // The next word is taken as it stands, even with leading dashes: "--store --events" names a
    // file "--events" and switches no flag on. Advancing i keeps the loop from reading the value
    // as an option.
    const std::string& value = args[++i];
    if (value.empty()) throw UsageError(name + " needs a non-empty value");
    valued->second(options, value);
  }
  // "--help" would otherwise be refused for want of a seed. Unknown words and bad values have
  // already thrown by now, with or without it.
  if (!options.help) CheckCombination(given, options);
  return options;
}

// Nothing ties this text to kValued, kFlags, the ExitCode values or the defaults in SimOptions, so
// a change to one of them has to be repeated here by hand.
std::string UsageText() {
  return "usage: orbchain-sim [--level N | --min-level A --max-level B] [--boosters K] --seed S\n"
         "                    [--bot greedy|random|none] [--record FILE] [--replay FILE] [--max-seconds T]\n"
         "                    [--store FILE] [--ledger FILE] [--check-invariants] [--events]\n"
         "                    [--spawns]\n"
         "Plays one match headless, entered through the local tournament platform with the game parameters\n"
         "\"minLevel\" = A, \"maxLevel\" = B (the level drawn is below B unless A = B; --level N is A = B = N;\n"
         "default level 1) and \"boosters\" = K (default 4), and the match seed S. Prints one JSON line when the\n"
         "score is reported.\n"
         "  --bot           who plays: greedy (default), random, or none (nobody shoots)\n"
         "  --record FILE   writes the match's inputs and parameters for --replay\n"
         "  --replay FILE   plays a recorded match again (its parameters and seeds come from the record) and\n"
         "                  holds it to the record's result line and checksum every 60 frames\n"
         "  --max-seconds T simulated seconds before the match is left \"unfinished\" (default and most 3600)\n"
         "  --store FILE    the saved progress in this store file (default: a fresh store in memory)\n"
         "  --ledger FILE   appends the reported score to this ledger, with the match's record beside it\n"
         "                  (records/) and what orbchain-verify needs to re-simulate it\n"
         "  --check-invariants  checks the chain's bookkeeping after every frame\n"
         "  --events        prints a line per explosion group and compliment before the JSON line\n"
         "  --spawns        prints a line per ball entering a path (frame, path, list index, type, ice) and\n"
         "                  per cannon refill (refill number, shots fired, type), and each value a stream\n"
         "                  of chance gives (chain0, chain1, cannon, specials: how many so far, the value)\n"
         "Exit codes: 0 played, 1 a file could not be used, 2 bad arguments, 3 level or parameter refused,\n"
         "4 an invariant broke, 5 a replay differs from its record (the first differing field is named).\n";
}

}  // namespace sim
