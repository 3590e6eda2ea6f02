/*
 * Plays one match and maps the ways it can end to exit codes. RunSim parses the arguments and
 * hands them to Play, which builds the match settings from the options or from a record, opens the
 * store, plays, reports the run and, for a replay, compares it with its record. A refused match, a
 * broken invariant and a differing replay come back as return values. Record and store failures
 * travel as exceptions that RunSim turns into kExitFileError.
 */
#include "orbchain-sim/Sim.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <vector>

#include "host/MatchRecord.h"
#include "host/MatchSession.h"
#include "host/ReplayCheck.h"
#include "host/Store.h"
#include "orbchain-sim/SimOptions.h"
#include "platform/store/KeyValueStore.h"

namespace sim {
using host::MatchRecord;
using host::MatchRefused;
using host::MatchRun;
using host::MatchSettings;
using host::RecordError;

namespace {

constexpr const char* kPrefix = "orbchain-sim: ";

std::map<std::string, std::string> Params(const std::string& min, const std::string& max, const std::string& boosters) {
  return {{"minLevel", min}, {"maxLevel", max}, {"boosters", boosters}};
}

MatchSettings FromOptions(const SimOptions& options) {
  MatchSettings settings;
  settings.gameParams = Params(options.minLevel, options.maxLevel, options.boosters);
  // The seed is there because ParseArguments insists on one unless --replay is given, and Play
  // comes here only without --replay.
  settings.seed = *options.seed;
  settings.bot = options.bot;
  settings.maxSeconds = options.maxSeconds.value_or(host::kDefaultMaxSeconds);
  return settings;
}

MatchSettings FromRecord(const MatchRecord& record, const SimOptions& options) {
  MatchSettings settings = host::ReplaySettings(record);
  // The limit that ReplaySettings gives stands unless the command line names its own; Play then
  // skips the comparison.
  if (options.maxSeconds) settings.maxSeconds = *options.maxSeconds;
  return settings;
}

// The files a record is never written over.
std::vector<std::filesystem::path> KeptOff(const SimOptions& options) {
  std::vector<std::filesystem::path> files;
  for (const auto& file : {options.store, options.ledger})
    if (file) files.push_back(*file);
  return files;
}

int Play(const SimOptions& options, std::ostream& out, std::ostream& err) {
  // A record that could not be written is refused before the match changes anything.
  if (options.record) host::CheckRecordPath(*options.record, KeptOff(options));
  // Stays as constructed without --replay. It is declared out here because the comparison after
  // the match reads it again.
  MatchRecord replayed;
  MatchSettings settings;
  if (options.replay) {
    replayed = host::ReadRecord(*options.replay);
    // Another program version only draws a warning; the match is still played and the comparison
    // at the end decides.
    if (replayed.program != host::kProgramVersion)
      err << kPrefix << "warning: " << options.replay->string() << " was recorded by " << replayed.program
          << "; this is " << host::kProgramVersion << '\n';
    settings = FromRecord(replayed, options);
  } else {
    settings = FromOptions(options);
  }
  // The settings hold a plain pointer to the store, so this owner has to live until PlayMatch is
  // done.
  std::unique_ptr<eng::KeyValueStore> store = host::OpenStore(options.store);
  settings.store = store.get();
  settings.checkInvariants = options.checkInvariants;
  settings.ledger = options.ledger;
  // Event and spawn lines are written while the match is played, so they come ahead of anything
  // ReportRun prints.
  if (options.events) settings.onEvent = [&out](std::string_view line) { out << line << '\n'; };
  if (options.spawns) settings.onSpawn = [&out](std::string_view line) { out << line << '\n'; };

  MatchRun run;
  try {
    run = host::PlayMatch(settings);
  } catch (const MatchRefused& refused) {
    err << kPrefix << refused.what() << '\n';
    return kExitRefused;
  }
  // A broken invariant ends the program before ReportRun is handed the run or the record path.
  if (run.violation) {
    err << kPrefix << "chain invariant broken: " << run.violation->ToString() << '\n';
    return kExitInvariant;
  }
  if (!host::ReportRun(run, options.record, out, err, kPrefix, KeptOff(options))) return kExitFileError;
  // A replay held to another limit plays another length; there is nothing to compare it with.
  if (options.replay && !options.maxSeconds) {
    if (auto difference = host::CompareReplay(replayed, run)) {
      err << kPrefix << "replay differs from the record: " << difference->Describe() << '\n';
      return kExitReplayDiffers;
    }
  }
  return kExitPlayed;
}

}  // namespace

int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  SimOptions options;
  try {
    options = ParseArguments(args);
  } catch (const UsageError& error) {
    err << kPrefix << error.what() << '\n' << UsageText();
    return kExitUsage;
  }
  if (options.help) {
    out << UsageText();
    return kExitPlayed;
  }
  // Both kinds of file trouble share one exit code; exceptions of other types are not caught here.
  try {
    return Play(options, out, err);
  } catch (const RecordError& error) {
    err << kPrefix << error.what() << '\n';
  } catch (const eng::StoreError& error) {
    err << kPrefix << error.what() << '\n';
  }
  return kExitFileError;
}

}  // namespace sim
