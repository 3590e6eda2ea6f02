#include "host/MatchRecord.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/engine/NumberText.h"

namespace host {
namespace {

constexpr std::uintmax_t kMaxRecordBytes = 256ull << 20;
constexpr std::size_t kMaxLineBytes = 512;
constexpr std::uint64_t kMaxInputs = 50'000'000;
constexpr std::uint64_t kMaxFrame = 1'000'000'000;
constexpr float kMaxCoordinate = 1e6f;
constexpr double kMaxSeconds = 1e7;

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  if (text.empty() || text.front() == '+') return std::nullopt;
  auto [end, error] = eng::FromChars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<Number>)
    if (!std::isfinite(value)) return std::nullopt;
  return value;
}

template <class Number>
std::string Text(Number value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)error;
  return std::string(buffer, end);
}

std::string Quoted(std::string_view text) {
  std::string shown = "\"";
  for (char c : text.substr(0, 60)) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  return shown + (text.size() > 60 ? "...\"" : "\"");
}

// Reads the text line by line, with line numbers for the errors.
class Lines {
 public:
  Lines(std::string_view text, const std::filesystem::path& source) : text_(text), source_(source) {}

  std::string_view Next(const char* expected) {
    if (position_ >= text_.size()) Fail(line_ + 1, std::string("the file ends early; expected ") + expected);
    std::size_t end = text_.find('\n', position_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(position_, end - position_);
    position_ = end + 1;
    ++line_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxLineBytes) Fail(line_, "line too long");
    return line;
  }

  // The value after "key ", or an error naming the field.
  std::string_view Field(std::string_view key) {
    std::string expected = std::string(key) + " <value>";
    std::string_view line = Next(expected.c_str());
    if (line.size() <= key.size() + 1 || line.substr(0, key.size()) != key || line[key.size()] != ' ')
      Fail(line_, "expected field \"" + std::string(key) + "\", found " + Quoted(line));
    return line.substr(key.size() + 1);
  }

  template <class Number>
  Number NumberField(std::string_view key, Number min, Number max) {
    std::string_view text = Field(key);
    std::optional<Number> value = ParseNumber<Number>(text);
    if (!value || *value < min || *value > max)
      Fail(line_, "field \"" + std::string(key) + "\" holds " + Quoted(text) + ", not a number from " + Text(min) +
                      " to " + Text(max));
    return *value;
  }

  bool AtEnd() const { return position_ >= text_.size(); }
  std::size_t line() const { return line_; }
  [[noreturn]] void Fail(std::size_t line, const std::string& fault) const { throw RecordError(source_, line, fault); }

 private:
  std::string_view text_;
  const std::filesystem::path& source_;
  std::size_t position_ = 0;
  std::size_t line_ = 0;
};

std::optional<InputEvent::Kind> KindFromName(std::string_view name) {
  for (auto kind : {InputEvent::Kind::Down, InputEvent::Kind::Move, InputEvent::Kind::Up, InputEvent::Kind::Back})
    if (KindName(kind) == name) return kind;
  return std::nullopt;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

InputEvent ParseInput(Lines& lines, std::uint64_t previousFrame) {
  std::string_view line = lines.Next("an input line");
  std::vector<std::string_view> words = Words(line);
  auto fail = [&](const std::string& fault) { lines.Fail(lines.line(), "input " + Quoted(line) + ": " + fault); };
  InputEvent event;
  std::optional<std::uint64_t> frame = ParseNumber<std::uint64_t>(words[0]);
  if (!frame || *frame < 1 || *frame > kMaxFrame) fail("the frame is not a number from 1 to " + Text(kMaxFrame));
  if (*frame < previousFrame) fail("the frame comes before the previous input's");
  event.frame = *frame;
  std::optional<InputEvent::Kind> kind = words.size() > 1 ? KindFromName(words[1]) : std::nullopt;
  if (!kind) fail("expected down, move, up or back after the frame");
  event.kind = *kind;
  std::size_t wanted = event.kind == InputEvent::Kind::Back ? 2 : 4;
  if (words.size() != wanted)
    fail(event.kind == InputEvent::Kind::Back ? "back takes no position" : "expected x and y");
  if (wanted == 4) {
    std::optional<float> x = ParseNumber<float>(words[2]), y = ParseNumber<float>(words[3]);
    if (!x || !y || std::fabs(*x) > kMaxCoordinate || std::fabs(*y) > kMaxCoordinate)
      fail("the position is not two finite numbers within " + Text(kMaxCoordinate));
    event.x = *x;
    event.y = *y;
  }
  return event;
}

bool IsVisible(std::string_view text, bool blanksInside) {
  if (text.empty() || text.size() > 200 || text.front() == ' ' || text.back() == ' ') return false;
  for (char c : text)
    if (c < ' ' || c == 0x7f || (c == ' ' && !blanksInside)) return false;
  return true;
}

}  // namespace

std::string_view KindName(InputEvent::Kind kind) {
  switch (kind) {
    case InputEvent::Kind::Down:
      return "down";
    case InputEvent::Kind::Move:
      return "move";
    case InputEvent::Kind::Up:
      return "up";
    case InputEvent::Kind::Back:
      return "back";
  }
  return "?";
}

RecordError::RecordError(const std::filesystem::path& file, std::size_t line, const std::string& fault)
    : std::runtime_error("record " + file.string() + (line ? ":" + std::to_string(line) : std::string()) + ": " +
                         fault) {}

std::string FormatRecord(const MatchRecord& record) {
  std::ostringstream out;
  out << "orbchain-sim record " << kRecordFormat << '\n'
      << "program " << record.program << '\n'
      << "minLevel " << record.minLevel << '\n'
      << "maxLevel " << record.maxLevel << '\n'
      << "boosters " << record.boosters << '\n'
      << "seed " << record.seed << '\n'
      << "matchId " << record.matchId << '\n'
      << "shuffleSeed " << record.shuffleSeed << '\n'
      << "maxSeconds " << Text(record.maxSeconds) << '\n'
      << "inputs " << record.inputs.size() << '\n';
  for (const InputEvent& event : record.inputs) {
    out << event.frame << ' ' << KindName(event.kind);
    if (event.kind != InputEvent::Kind::Back) out << ' ' << Text(event.x) << ' ' << Text(event.y);
    out << '\n';
  }
  out << "end\n";
  return out.str();
}

MatchRecord ParseRecord(std::string_view text, const std::filesystem::path& source) {
  Lines lines(text, source);
  std::string_view magic = lines.Next("the header");
  std::string expected = "orbchain-sim record " + std::to_string(kRecordFormat);
  if (magic == "orbchain-sim record 1")
    lines.Fail(1, "format \"1\" is not the format this program reads (" + std::to_string(kRecordFormat) +
                      "): it was recorded when every draw came from the one shared sequence in play order, "
                      "and would replay to another match");
  if (magic.rfind("orbchain-sim record ", 0) == 0 && magic != expected)
    lines.Fail(1, "format " + Quoted(magic.substr(20)) + " is not the format this program reads (" +
                      std::to_string(kRecordFormat) + ")");
  if (magic != expected) lines.Fail(1, "not an orbchain-sim record (expected \"" + expected + "\")");
  MatchRecord record;
  record.program = std::string(lines.Field("program"));
  // Control characters would not survive being written again (a line's last carriage return is dropped).
  if (!IsVisible(record.program, true))
    lines.Fail(lines.line(), "field \"program\" must be 1 to 200 visible characters, blanks only between words");
  constexpr std::int32_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kHigh = std::numeric_limits<std::int32_t>::max();
  record.minLevel = lines.NumberField<std::int32_t>("minLevel", kLow, kHigh);
  record.maxLevel = lines.NumberField<std::int32_t>("maxLevel", kLow, kHigh);
  record.boosters = lines.NumberField<std::int32_t>("boosters", kLow, kHigh);
  record.seed = lines.NumberField<std::uint64_t>("seed", 0, std::numeric_limits<std::uint64_t>::max());
  record.matchId = std::string(lines.Field("matchId"));
  if (!IsVisible(record.matchId, false))
    lines.Fail(lines.line(), "field \"matchId\" must be 1 to 200 visible characters");
  record.shuffleSeed = lines.NumberField<std::uint64_t>("shuffleSeed", 0, std::numeric_limits<std::uint64_t>::max());
  record.maxSeconds = lines.NumberField<double>("maxSeconds", 0, kMaxSeconds);
  std::uint64_t count = lines.NumberField<std::uint64_t>("inputs", 0, kMaxInputs);
  std::uint64_t previous = 1;
  for (std::uint64_t i = 0; i < count; ++i) {
    record.inputs.push_back(ParseInput(lines, previous));
    previous = record.inputs.back().frame;
  }
  std::string_view end = lines.Next("\"end\"");
  if (end != "end")
    lines.Fail(lines.line(), "expected \"end\" after " + std::to_string(count) + " inputs, found " + Quoted(end));
  if (!lines.AtEnd()) lines.Fail(lines.line() + 1, "text after \"end\"");
  return record;
}

void WriteRecord(const std::filesystem::path& file, const MatchRecord& record) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw RecordError(file, 0, "cannot be opened for writing");
  out << FormatRecord(record);
  out.close();
  if (!out) throw RecordError(file, 0, "could not be written completely");
}

MatchRecord ReadRecord(const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) throw RecordError(file, 0, "is a folder, not a record");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw RecordError(file, 0, "cannot be opened for reading");
  std::uintmax_t size = std::filesystem::file_size(file, error);
  if (!error && size > kMaxRecordBytes)
    throw RecordError(file, 0, "is larger than any record (" + std::to_string(size) + " bytes)");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw RecordError(file, 0, "could not be read");
  return ParseRecord(text, file);
}

}  // namespace host
