/*
 * Turns a match's result into one line of JSON, and reports it together with whatever could not be
 * saved. MatchRecorder stores the same text in the match's record, so changing a field's order or
 * number format changes what new records hold.
 */
#include "host/MatchReport.h"

#include <charconv>
#include <cstdio>
#include <ostream>

#include "platform/engine/NumberText.h"

namespace host {
namespace {

// The comma goes before each id but the first, so 3 and 5 give [3,5] and an empty list gives [].
std::string IdList(const std::vector<int>& ids) {
  std::string text = "[";
  for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? "," : "") + std::to_string(ids[i]);
  return text + "]";
}

}  // namespace

std::string Fixed(double value, int decimals) { return eng::FixedText(value, decimals); }

std::string FormatReport(const MatchReport& r) {
  // Sixteen hex digits for 64 bits plus the terminating null; zero padding keeps the width fixed,
  // so 255 prints as 00000000000000ff.
  char checksum[17];
  std::snprintf(checksum, sizeof checksum, "%016llx", static_cast<unsigned long long>(r.checksum));
  return "{\"level\":" + std::to_string(r.level) + ",\"seed\":" + std::to_string(r.seed) + ",\"outcome\":\"" +
         r.outcome + "\",\"score\":" + std::to_string(r.score) + ",\"stars\":" + std::to_string(r.stars) +
         ",\"frames\":" + std::to_string(r.frames) + ",\"seconds\":" + Fixed(r.seconds, 3) +
         ",\"shots\":" + std::to_string(r.shots) + ",\"fallen\":" + std::to_string(r.fallen) +
         ",\"groups\":" + std::to_string(r.groups) + ",\"longestReaction\":" + std::to_string(r.longestReaction) +
         ",\"boostersUsed\":" + IdList(r.boostersUsed) + ",\"checksum\":\"" + checksum + "\"}";
}

bool ReportRun(const MatchRun& run, const std::optional<std::filesystem::path>& record, std::ostream& out,
               std::ostream& err, std::string_view prefix, const std::vector<std::filesystem::path>& keepOff) {
  out << FormatReport(run.report) << '\n';
  // One failure does not stop the later checks, so several can be printed in one call. A broken
  // invariant in the run does not affect this value.
  bool written = true;
  if (record) {
    try {
      WriteRecord(*record, run.record, keepOff);
    } catch (const RecordError& error) {
      err << prefix << error.what() << '\n';
      written = false;
    }
  }
  if (run.ledgerFailure) {
    err << prefix << "ledger: " << *run.ledgerFailure << '\n';
    written = false;
  }
  if (run.storeFailure) {
    err << prefix << *run.storeFailure << '\n';
    written = false;
  }
  return written;
}

}  // namespace host
