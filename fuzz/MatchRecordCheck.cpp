// A recorded match from outside, as the simulator's replay reads it: refused with a RecordError that
// names the file, or accepted within its bounds and written back to a text that reads the same.
#include <cmath>
#include <string>

#include "fuzz/Checks.h"
#include "orbchain-sim/MatchRecord.h"

namespace Brivel::fuzz {
namespace {

const std::filesystem::path kSource = "fuzz.record";

bool InputsInBounds(const sim::MatchRecord& record) {
  std::uint64_t previous = 1;
  for (const sim::InputEvent& event : record.inputs) {
    if (event.frame < previous || !std::isfinite(event.x) || !std::isfinite(event.y)) return false;
    previous = event.frame;
  }
  return true;
}

bool CheckAccepted(const sim::MatchRecord& record) {
  if (!(record.maxSeconds >= 0) || record.matchId.empty())
    return Fail("a record with fields out of bounds was accepted");
  if (!InputsInBounds(record)) return Fail("inputs out of order or off the board were accepted");
  sim::MatchRecord again;
  try {
    again = sim::ParseRecord(sim::FormatRecord(record), kSource);
  } catch (const sim::RecordError& error) {
    return Fail(std::string("an accepted record, written again, is refused: ") + error.what());
  }
  return again == record || Fail("an accepted record, written again, reads differently");
}

}  // namespace

bool CheckMatchRecord(const std::uint8_t* data, std::size_t size) {
  ClearFailure();
  sim::MatchRecord record;
  try {
    record = sim::ParseRecord(AsText(data, size), kSource);
  } catch (const sim::RecordError& error) {
    std::string message = error.what();
    return message.rfind("record " + kSource.string(), 0) == 0 ||
           Fail("the refusal does not name the file: " + message);
  }
  return CheckAccepted(record);
}

}  // namespace Brivel::fuzz
