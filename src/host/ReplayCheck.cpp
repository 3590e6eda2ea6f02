/*
 * Finds the first place where a replay departs from its record. CompareReplay looks at the result
 * line field by field and at the checkpoints separately, so one difference can carry both a field
 * and a frame, which Describe joins into one message.
 */
#include "host/ReplayCheck.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace host {
namespace {
using Line = nlohmann::ordered_json;

std::optional<std::uint64_t> FirstDifferentMark(const std::vector<Checkpoint>& a, const std::vector<Checkpoint>& b) {
  std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i)
    if (a[i] != b[i]) return std::min(a[i].frame, b[i].frame);
  // When one list merely runs on, its first extra checkpoint is the difference: with 3 against 2
  // that agree, the frame of the third is returned.
  if (a.size() != b.size()) return (a.size() > b.size() ? a : b)[common].frame;
  return std::nullopt;
}

// The first field of the replay's line, in its order, that the record's line lacks or holds otherwise.
void CompareLines(const std::string& recordedText, const std::string& replayedText, ReplayDifference& difference) {
  // With exceptions turned off, text that is not JSON parses to a discarded value, which is no
  // object, so a broken recorded line is reported whole as "result".
  Line recorded = Line::parse(recordedText, nullptr, false);
  Line replayed = Line::parse(replayedText, nullptr, false);
  if (!recorded.is_object()) {
    difference.field = "result";
    difference.replayed = replayedText;
    difference.recorded = recordedText;
    return;
  }
  // ordered_json keeps the fields as written, which makes "first" mean first in the line.
  for (const auto& [name, value] : replayed.items()) {
    auto other = recorded.find(name);
    if (other != recorded.end() && *other == value) continue;
    difference.field = name;
    difference.replayed = value.dump();
    difference.recorded = other == recorded.end() ? "nothing" : other->dump();
    return;
  }
}

}  // namespace

std::string ReplayDifference::Describe() const {
  std::string text;
  if (field) text = *field + " " + *replayed + " replayed against " + *recorded + " recorded";
  if (checkpoint)
    text += (text.empty() ? "" : "; ") + std::string("checksum at frame ") + std::to_string(*checkpoint) + " differs";
  return text;
}

std::optional<ReplayDifference> CompareReplay(const MatchRecord& recorded, const MatchRun& replay) {
  if (!recorded.result) return std::nullopt;
  ReplayDifference difference;
  CompareLines(*recorded.result, FormatReport(replay.report), difference);
  difference.checkpoint = FirstDifferentMark(recorded.checkpoints, replay.record.checkpoints);
  if (!difference.field && !difference.checkpoint) return std::nullopt;
  return difference;
}

}  // namespace host
