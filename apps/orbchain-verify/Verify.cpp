/*
 * Turns command-line arguments into a verdict on each ledger line and one exit code. RunVerify
 * parses the arguments and hands them to Verify, which first reads the ledgers, lays out entries,
 * problem lines and gaps as Items in line order, then replays those that have an entry through
 * RunChecks. Items and tasks point into the ledgers' entries, so the ledgers must stay put until
 * the last line is printed.
 */
#include "orbchain-verify/Verify.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "orbchain-verify/Chain.h"
#include "orbchain-verify/Workers.h"
#include "platform/engine/Log.h"

namespace verify {
namespace {

constexpr const char* kPrefix = "orbchain-verify: ";

// Bad arguments, told apart from a failed check: RunVerify answers this with the usage text and
// exit code 2, where another runtime error gives 1.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Options {
  std::vector<std::filesystem::path> ledgers;
  bool json = false;
  // hardware_concurrency() may return 0 when the count is unknown, so at least one job is kept.
  std::size_t jobs = std::max(1u, std::thread::hardware_concurrency());
  bool help = false;
};

// Reads left to right, a later --jobs replacing an earlier one. An argument that does not begin
// with "--" is a ledger path, so "-x" names a file.
Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--jobs") {
      if (i + 1 >= args.size()) throw UsageError("--jobs needs a value");
      const std::string& text = args[++i];
      std::size_t jobs = 0;
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
      // from_chars stops at the first character it cannot use, so `end` must reach the end of the
      // text: "8" passes, "8x" stops after the 8 and is refused, as are "0", "-1" and a number too
      // big for size_t.
      if (text.empty() || error != std::errc{} || end != text.data() + text.size() || jobs < 1 || jobs > 1024)
        throw UsageError("--jobs takes a number of worker processes from 1 to 1024, not \"" + text + "\"");
      options.jobs = jobs;
    } else if (arg.rfind("--", 0) == 0) {
      throw UsageError("unknown option \"" + arg + "\"");
    } else {
      options.ledgers.emplace_back(arg);
    }
  }
  // --help excuses a missing ledger, but not an unknown option, which has thrown by now.
  if (!options.help && options.ledgers.empty()) throw UsageError("no ledger given");
  return options;
}

// What is said of one line of a ledger, in file order.
struct Item {
  std::filesystem::path ledger;
  std::size_t line = 0;
  const eng::LedgerEntry* entry = nullptr;  // none for a line that is not a ledger line, or missing lines
  bool missing = false;
  std::vector<std::string> chain;  // the chain's breaks at this line
  EntryCheck check;
};

struct Ledger {
  std::filesystem::path path;
  eng::LedgerContents contents;
};

// Entries, problem lines and chain breaks are collected in three passes; the map's ordering by
// line number brings them back into file order.
std::vector<Item> ItemsOf(const Ledger& ledger) {
  std::map<std::size_t, std::vector<Item>> byLine;  // a missing line stands before what is now there
  for (const eng::LedgerEntry& entry : ledger.contents.entries)
    byLine[entry.line].push_back({ledger.path, entry.line, &entry});
  for (const eng::LedgerProblem& problem : ledger.contents.problems)
    byLine[problem.line].push_back({ledger.path, problem.line});
  for (const ChainBreak& broken : CheckChain(ledger.contents)) {
    std::vector<Item>& items = byLine[broken.line];
    if (!broken.ownsLine) {
      Item missing{ledger.path, broken.line};
      missing.missing = true;
      missing.chain.push_back(broken.what);
      items.insert(items.begin(), std::move(missing));
      continue;
    }
    // A gap already placed at this number is passed over: the break belongs to the line that is
    // there.
    for (Item& item : items)
      if (!item.missing) item.chain.push_back(broken.what);
  }
  std::vector<Item> items;
  for (auto& [line, here] : byLine)
    for (Item& item : here) items.push_back(std::move(item));
  return items;
}

// Gaps and lines without an entry are settled first, because their check is a default one that
// reads Verified. A chain break lowers a verified replay to unverifiable, while a mismatch stays a
// mismatch.
std::string StatusOf(const Item& item) {
  if (item.missing) return "missing";
  if (!item.entry) return "unverifiable";
  if (item.check.status == Status::Verified && !item.chain.empty()) return "unverifiable";
  return std::string(StatusName(item.check.status));
}

std::vector<std::string> ReasonsOf(const Item& item) {
  std::vector<std::string> reasons = item.chain;
  reasons.insert(reasons.end(), item.check.reasons.begin(), item.check.reasons.end());
  return reasons;
}

// Gives, for example, "a.jsonl:3 m1 mismatch: first reason; second reason". A line without an
// entry has no match id.
void PrintText(const Item& item, std::ostream& out) {
  out << item.ledger.string() << ":" << item.line;
  if (item.entry) out << " " << item.entry->match.matchId;
  out << " " << StatusOf(item);
  std::vector<std::string> reasons = ReasonsOf(item);
  for (std::size_t i = 0; i < reasons.size(); ++i) out << (i ? "; " : ": ") << reasons[i];
  out << '\n';
}

// The top-level score, checksum, frames and draws are what the ledger claims; "replayed" holds
// what the replay gave. A part that is absent leaves its key out instead of writing null.
void PrintJson(const Item& item, std::ostream& out) {
  nlohmann::json line = {
      {"ledger", item.ledger.string()}, {"line", item.line}, {"status", StatusOf(item)}, {"reasons", ReasonsOf(item)}};
  if (item.entry) {
    line["matchId"] = item.entry->match.matchId;
    line["seed"] = item.entry->match.seed;
    line["score"] = item.entry->score;
    if (const auto& link = item.entry->link) line["chain"] = link->hash;
    if (const auto& evidence = item.entry->evidence) {
      line["checksum"] = evidence->checksum;
      line["frames"] = evidence->frames;
      line["draws"] = evidence->draws;
    }
  }
  if (const auto& replayed = item.check.replayed)
    line["replayed"] = {{"score", replayed->score},
                        {"checksum", replayed->checksum},
                        {"frames", replayed->frames},
                        {"draws", replayed->draws}};
  if (item.check.firstDifferentMark) line["firstDifferentCheckpoint"] = *item.check.firstDifferentMark;
  // Indent -1 keeps the object on one line. The replace handler puts U+FFFD for invalid UTF-8,
  // where dump would otherwise throw.
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

// Keeps the game's own log lines off the verifier's output.
class QuietLog {
 public:
  // Remembers the earlier setting, so that the destructor puts it back even when Verify leaves by
  // an exception.
  QuietLog() : was_(eng::Log::IsEnabled()) { eng::Log::SetEnabled(false); }
  ~QuietLog() { eng::Log::SetEnabled(was_); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  bool was_;
};

int Verify(const Options& options, std::ostream& out, std::ostream& err) {
  QuietLog quiet;
  // Set by a ledger that is absent or fails to read. The others are still checked, but the exit
  // code can no longer be 0.
  bool unread = false;
  std::vector<Ledger> ledgers;
  for (const std::filesystem::path& path : options.ledgers) {
    std::error_code error;
    // symlink_status does not follow a link, so a dangling link counts as present and goes on to
    // ReadLedger.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
      err << kPrefix << "ledger " << path.string() << ": no such file\n";
      unread = true;
      continue;
    }
    try {
      ledgers.push_back({path, eng::ReadLedger(path, eng::kWholeLedger)});
    } catch (const eng::LedgerError& failure) {
      err << kPrefix << failure.what() << '\n';
      unread = true;
    }
  }
  std::vector<Item> items;
  // Starts only after the last push_back into `ledgers`, since a growing vector relocates its
  // elements and the Items point inside them.
  for (const Ledger& ledger : ledgers)
    for (Item& item : ItemsOf(ledger)) items.push_back(std::move(item));
  std::vector<Task> tasks;
  for (const Item& item : items)
    if (item.entry) tasks.push_back({item.ledger, item.entry});
  // RunChecks may fork: flushing first shows the read errors before the long replays and leaves no
  // pending output to be copied into the workers.
  out.flush();
  err.flush();
  std::vector<EntryCheck> checks = RunChecks(tasks, options.jobs);
  std::map<std::string, std::size_t> counts;
  std::size_t next = 0;
  for (Item& item : items) {
    // RunChecks returns one check per task in task order, and the tasks were made from these items
    // in this order, so a running index pairs them.
    if (item.entry) item.check = std::move(checks[next++]);
    if (options.json)
      PrintJson(item, out);
    else
      PrintText(item, out);
    ++counts[StatusOf(item)];
  }
  // A gap is an Item but not an entry. Four verified entries and one gap give "4 entries: 4
  // verified" and "1 gap(s)", and the exit code is 1 because 4 is not the 5 items.
  std::size_t entries = items.size() - counts["missing"];
  // With --json, `out` carries nothing but JSON objects, one to a line.
  std::ostream& summary = options.json ? err : out;
  summary << kPrefix << entries << (entries == 1 ? " entry: " : " entries: ") << counts["verified"] << " verified, "
          << counts["mismatch"] << " mismatch, " << counts["unverifiable"] << " unverifiable";
  if (counts["missing"]) summary << "; " << counts["missing"] << " gap(s) of missing lines";
  summary << '\n';
  // Ledgers that were read but hold no items compare 0 with 0 and count as all verified.
  bool all = !unread && counts["verified"] == items.size();
  return all ? kExitAllVerified : kExitNotAllVerified;
}

}  // namespace

std::string VerifyUsage() {
  return "usage: orbchain-verify [--json] [--jobs N] LEDGER...\n"
         "Re-simulates every entry of each ledger from the record it names (beside the ledger) and prints one\n"
         "line per entry, in ledger order: verified; mismatch, naming which of score, checksum, frames and\n"
         "draws differ and the first 60-frame checkpoint the replay passed otherwise; or unverifiable, naming\n"
         "why (record missing, unreadable, digest wrong, a version it cannot replay, a match id or shuffle\n"
         "seed that does not follow from the record's seed, a break in the ledger's hash chain). Lines\n"
         "edited, missing, moved or swapped are named by the chain; then a summary.\n"
         "  --json    one JSON object per entry instead (the summary goes to standard error)\n"
         "  --jobs N  verifies in N worker processes (default: the cores there are); output stays in order\n"
         "Exit codes: 0 every entry verified, 1 any entry not verified or a ledger not read, 2 bad arguments.\n";
}

int RunVerify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  try {
    options = ParseOptions(args);
  } catch (const UsageError& error) {
    err << kPrefix << error.what() << '\n' << VerifyUsage();
    return kExitUsage;
  }
  if (options.help) {
    out << VerifyUsage();
    return kExitAllVerified;
  }
  try {
    return Verify(options, out, err);
  } catch (const std::runtime_error& error) {
    // A pipe or fork that fails in RunChecks ends up here; the run is incomplete, so the code is
    // 1.
    err << kPrefix << error.what() << '\n';
    return kExitNotAllVerified;
  }
}

}  // namespace verify
