/*
 * Decides for one ledger line whether playing its record again gives the result the line claims.
 * CheckEntry reads the record's bytes, compares their digest, parses them, checks the record's
 * fields and only then replays the match. A step that cannot go on throws Unverifiable, which ends
 * the check with a single reason, while CompareRun gathers the differences it finds. No step sets
 * Verified: a check that finds nothing returns the status an EntryCheck starts with.
 */
#include "orbchain-verify/EntryCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/MatchRecord.h"
#include "host/MatchSession.h"
#include "host/ReplayCheck.h"
#include "host/Store.h"
#include "match/MatchEntry.h"
#include "platform/crypto/Crypto.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tournament/LocalPlatform.h"
#include "platform/tournament/MatchIdHash.h"

namespace verify {
namespace {

// 256 MiB. It bounds the memory RecordBytes sets aside before it reads.
constexpr std::uint64_t kMaxRecordBytes = 256ull << 20;

// Why an entry cannot be verified, or, for a record of another match, that it is not its match.
struct Unverifiable {
  std::string why;
  // CheckRecord overrides this with Mismatch for a record of another match. The struct does not
  // derive from std::exception, so it takes a handler for this very type, as in CheckEntry.
  Status status = Status::Unverifiable;
};

// The record's bytes, from a regular file beside the ledger only.
std::string RecordBytes(const std::filesystem::path& ledger, const std::string& name) {
  std::filesystem::path relative(name);
  // Tests each part, so "a/../b" is refused as well, although it would lead back into the folder.
  for (const auto& part : relative)
    if (part == "..") throw Unverifiable{"record " + name + " lies outside the ledger's folder"};
  // In the join below an absolute path would replace the ledger's folder, and an empty name would
  // leave the folder itself.
  if (relative.is_absolute() || name.empty())
    throw Unverifiable{"record " + name + " lies outside the ledger's folder"};
  std::filesystem::path file = ledger.parent_path() / relative;
  // O_NONBLOCK keeps the open from waiting when the name is a FIFO, and O_NOFOLLOW makes it fail
  // when the last part of the path is a symbolic link.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) throw Unverifiable{"record " + name + " missing"};
    throw Unverifiable{"record " + name + " cannot be read: " + std::strerror(errno)};
  }
  // Closes the descriptor on each way out below, the throws included.
  struct Close {
    int fd;
    ~Close() { ::close(fd); }
  } closing{fd};
  struct stat info {};
  // Asks about the open descriptor and not the path, so the answer holds for the very file that is
  // read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    throw Unverifiable{"record " + name + " is not a regular file"};
  if (static_cast<std::uint64_t>(info.st_size) > kMaxRecordBytes)
    throw Unverifiable{"record " + name + " is larger than any record"};
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t got = 0;
  // read may return fewer bytes than asked for, so it is repeated until the size is reached. A
  // return of 0 means the file has become shorter since fstat; that is refused, as the rest of the
  // string would still be zero bytes.
  while (got < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw Unverifiable{"record " + name + " cannot be read"};
    got += static_cast<std::size_t>(n);
  }
  return bytes;
}

// The line's game parameters as the game reads them ("04" is 4), against the record's.
bool SameParameters(const host::MatchRecord& record, const eng::LedgerEntry& entry) {
  try {
    const auto& params = entry.match.gameParams;
    return Brivel::ReadGameParameter(params, "minLevel") == record.minLevel &&
           Brivel::ReadGameParameter(params, "maxLevel") == record.maxLevel &&
           Brivel::ReadGameParameter(params, "boosters") == record.boosters;
  } catch (const Brivel::MatchParameterError&) {
    // A parameter the game cannot read counts as different, which CheckRecord reports as a
    // mismatch.
    return false;
  }
}

// What a replay may trust of the record before it is played.
void CheckRecord(const host::MatchRecord& record, const eng::LedgerEntry& entry) {
  if (record.program != host::kProgramVersion)
    throw Unverifiable{"recorded by " + record.program + "; this program replays " +
                       std::string(host::kProgramVersion)};
  // The seed fixes the other two values: LocalMatchId makes the match id from it, and MatchIdHash
  // makes the shuffle seed from that id. A record where they disagree is not played.
  if (record.matchId != eng::LocalMatchId(record.seed))
    throw Unverifiable{"refused: the record's match id " + record.matchId + " does not follow from its seed " +
                       std::to_string(record.seed) + " (" + eng::LocalMatchId(record.seed) + ")"};
  if (record.shuffleSeed != eng::MatchIdHash(record.matchId))
    throw Unverifiable{"refused: the record's shuffle seed " + std::to_string(record.shuffleSeed) +
                       " does not follow from its match id " + record.matchId};
  if (!record.result) throw Unverifiable{"the record holds no result line to compare (an older format)"};
  // Comes after the tests of the record itself, so Mismatch is kept for a record that passed them
  // but belongs to another match.
  if (record.matchId != entry.match.matchId || record.seed != entry.match.seed || !SameParameters(record, entry))
    throw Unverifiable{"the record is of match " + record.matchId + " seed " + std::to_string(record.seed) +
                           ", the line of match " + entry.match.matchId + " seed " + std::to_string(entry.match.seed),
                       Status::Mismatch};
}

host::MatchRun Replay(const host::MatchRecord& record) {
  // Without a path the store is a fresh one in memory, so saved progress does not influence the
  // replay. It must outlive PlayMatch, because the settings hold only a pointer to it.
  std::unique_ptr<eng::KeyValueStore> store = host::OpenStore(std::nullopt);
  host::MatchSettings settings = host::ReplaySettings(record);
  settings.store = store.get();
  try {
    return host::PlayMatch(settings);
  } catch (const host::MatchRefused& refused) {
    throw Unverifiable{std::string("the game refused the record's match: ") + refused.what()};
  }
}

// Adds a reason such as "score 120 in the ledger, 100 replayed" when the values differ. Both must
// have the same type, or the template argument cannot be deduced.
template <class Value>
void Compare(const char* field, const Value& ledger, const Value& replayed, EntryCheck& check) {
  if (ledger == replayed) return;
  auto text = [](const Value& value) {
    if constexpr (std::is_same_v<Value, std::string>)
      return value;
    else
      return std::to_string(value);
  };
  check.reasons.push_back(std::string(field) + " " + text(ledger) + " in the ledger, " + text(replayed) + " replayed");
}

void CompareRun(const eng::LedgerEntry& entry, const host::MatchRecord& record, const host::MatchRun& run,
                EntryCheck& check) {
  // Room for 16 hex digits and the closing zero. Padding matters because checksums are compared as
  // text: 0x1a becomes "000000000000001a".
  char checksum[17];
  std::snprintf(checksum, sizeof checksum, "%016llx", static_cast<unsigned long long>(run.report.checksum));
  check.replayed = Replayed{run.report.score, checksum, run.report.frames, run.draws};
  // CheckEntry has already turned away lines without evidence.
  const eng::MatchEvidence& evidence = *entry.evidence;
  if (run.report.outcome == "unfinished") check.reasons.push_back("the replay reports no score");
  Compare("score", entry.score, run.report.score, check);
  Compare("checksum", evidence.checksum, check.replayed->checksum, check);
  Compare("frames", evidence.frames, run.report.frames, check);
  Compare("draws", evidence.draws, run.draws, check);
  // The run is held to the record as well as to the ledger line; this comparison also supplies the
  // checkpoint for firstDifferentMark.
  if (auto difference = host::CompareReplay(record, run)) {
    check.firstDifferentMark = difference->checkpoint;
    check.reasons.push_back("the record's own result: " + difference->Describe());
  }
  if (!check.reasons.empty()) check.status = Status::Mismatch;
}

}  // namespace

std::string_view StatusName(Status status) {
  switch (status) {
    case Status::Verified:
      return "verified";
    case Status::Mismatch:
      return "mismatch";
    case Status::Unverifiable:
      return "unverifiable";
  }
  // Reached only by a value outside the enum. With no default case in the switch, compilers can
  // warn when a new status is not handled.
  return "?";
}

EntryCheck CheckEntry(const std::filesystem::path& ledger, const eng::LedgerEntry& entry) {
  EntryCheck check;
  try {
    if (!entry.evidence) throw Unverifiable{"the line names no record (written by an older program)"};
    const eng::MatchEvidence& evidence = *entry.evidence;
    std::string bytes = RecordBytes(ledger, evidence.recordFile);
    // The digest is taken from the same bytes in memory that are parsed below, so the file is not
    // read a second time.
    std::string digest = eng::crypto::ToHex(eng::crypto::Sha256(bytes));
    if (digest != evidence.recordSha256)
      throw Unverifiable{"record " + evidence.recordFile + " does not match its digest in the ledger (SHA-256 " +
                         digest.substr(0, 12) + "... against " + evidence.recordSha256.substr(0, 12) + "...)"};
    host::MatchRecord record;
    try {
      record = host::ParseRecord(bytes, evidence.recordFile);
    } catch (const host::RecordError& error) {
      throw Unverifiable{std::string("unreadable: ") + error.what()};
    }
    CheckRecord(record, entry);
    // Replay runs before CompareRun is entered, so if the game refuses the match, check holds no
    // reasons yet and the refusal is the only one.
    CompareRun(entry, record, Replay(record), check);
  } catch (const Unverifiable& unverifiable) {
    check.status = unverifiable.status;
    check.reasons.push_back(unverifiable.why);
  }
  return check;
}

}  // namespace verify
