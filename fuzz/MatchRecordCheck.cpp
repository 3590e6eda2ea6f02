// A recorded match from outside, as the simulator's replay reads it: refused with a RecordError that
// names the file, or accepted within its bounds and written back to a text that reads the same.
#include <cmath>
#include <string>

#include "fuzz/Checks.h"
#include "host/MatchRecord.h"

namespace Brivel::fuzz {
namespace {

const std::filesystem::path kSource = "fuzz.record";

bool InputsInBounds(const host::MatchRecord& record) {
  std::uint64_t previous = 1;
  for (const host::InputEvent& event : record.inputs) {
    if (event.frame < previous || !std::isfinite(event.x) || !std::isfinite(event.y)) return false;
    previous = event.frame;
  }
  return true;
}

bool CheckAccepted(const host::MatchRecord& record) {
  if (!(record.maxSeconds >= 0) || record.matchId.empty())
    return Fail("a record with fields out of bounds was accepted");
  if (!InputsInBounds(record)) return Fail("inputs out of order or off the board were accepted");
  host::MatchRecord again;
  try {
    again = host::ParseRecord(host::FormatRecord(record), kSource);
  } catch (const host::RecordError& error) {
    return Fail(std::string("an accepted record, written again, is refused: ") + error.what());
  }
  return again == record || Fail("an accepted record, written again, reads differently");
}

}  // namespace

bool CheckMatchRecord(const std::uint8_t* data, std::size_t size) {
  ClearFailure();
  host::MatchRecord record;
  try {
    record = host::ParseRecord(AsText(data, size), kSource);
  } catch (const host::RecordError& error) {
    std::string message = error.what();
    return message.rfind("record " + kSource.string(), 0) == 0 ||
           Fail("the refusal does not name the file: " + message);
  }
  return CheckAccepted(record);
}

}  // namespace Brivel::fuzz
