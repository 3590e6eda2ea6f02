/*
 * Writes a match record as text and reads it back, refusing what breaks the format. ParseRecord
 * and ReadRecord give Lines a source of bytes, from memory or from a file, and Parse takes the
 * fields from it one by one in a fixed order. FormatRecord writes in that same order, so a field
 * added to one must be added to the other. Faults in a record leave as RecordError, with the line
 * where there is one. The views Lines hands out point into its buffer, so what must last is copied
 * before the next read.
 */
#include "host/MatchRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

#include "host/OutputFile.h"
#include "platform/engine/NumberText.h"

namespace host {
namespace {

constexpr OutputKind kRecordOutput{"record", kRecordHeader};
// 268,435,456 bytes. ReadRecord holds both the size the system reports and the bytes it really
// gets to this bound.
constexpr std::uint64_t kMaxRecordBytes = 256ull << 20;
constexpr std::size_t kMaxLineBytes = 512;
constexpr std::uint64_t kMaxInputs = 50'000'000;
constexpr std::uint64_t kMaxFrame = 1'000'000'000;
constexpr float kMaxCoordinate = 1e6f;
// The shortest input line, "1 back" and its newline: a record's size bounds how many inputs it can hold.
constexpr std::uint64_t kShortestInputBytes = 7;

// The whole text must be one finite number: an empty text, a leading plus or anything left over
// gives no value, so "12x" is refused because the parse stops before the text does.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  if (text.empty() || text.front() == '+') return std::nullopt;
  auto [end, error] = eng::FromChars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  // A NaN is neither below a minimum nor above a maximum, so NumberField's range test would let it
  // through.
  if constexpr (std::is_floating_point_v<Number>)
    if (!std::isfinite(value)) return std::nullopt;
  return value;
}

template <class Number>
std::string Text(Number value) {
  if constexpr (std::is_floating_point_v<Number>) {
    return eng::ShortestText(value);
  } else {
    // A 64-bit integer takes at most 20 characters, so the buffer cannot run short and the error
    // needs no look.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return std::string(buffer, end);
  }
}

// A piece of the record as an error message shows it: cut after 60 bytes with "..." and control
// characters as '?', so that the message stays on one line. The cast keeps bytes from 0x80 up from
// counting as negative, which would turn them into '?' too.
std::string Quoted(std::string_view text) {
  std::string shown = "\"";
  for (char c : text.substr(0, 60)) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  return shown + (text.size() > 60 ? "...\"" : "\"");
}

// Where the record's bytes come from: fills the buffer, returns how many it gave (0 at the end); throws
// RecordError.
using ReadSome = std::function<std::size_t(char*, std::size_t)>;

// Reads the record line by line as it comes, holding one buffer of it, with line numbers for the errors.
class Lines {
 public:
  Lines(ReadSome read, const std::filesystem::path& source) : read_(std::move(read)), source_(source) {}

  // The next line without its ending. The view points into buffer_, which a later Next, Field or
  // AtEnd may move, so it must be used or copied before then.
  std::string_view Next(const char* expected) {
    if (AtEnd()) Fail(line_ + 1, std::string("the file ends early; expected ") + expected);
    ++line_;
    // Counted from start_, not from the buffer's front, so it still holds after Fill has moved the
    // line there; bytes already looked through are not searched again.
    std::size_t searched = 0;
    for (;;) {
      std::size_t end = buffer_.find('\n', start_ + searched);
      if (end != std::string::npos) return Take(end, end + 1);
      searched = buffer_.size() - start_;
      // A carriage return may stand after the longest line.
      if (searched > kMaxLineBytes + 1) Fail(line_, "line too long");
      // With no more bytes the rest is the last line, so a final "end" needs no newline.
      if (!Fill()) return Take(buffer_.size(), buffer_.size());
    }
  }

  // The value after "key ", or an error naming the field.
  std::string_view Field(std::string_view key) {
    std::string expected = std::string(key) + " <value>";
    std::string_view line = Next(expected.c_str());
    if (!HasKey(line, key)) Fail(line_, "expected field \"" + std::string(key) + "\", found " + Quoted(line));
    return line.substr(key.size() + 1);
  }

  // Both bounds are allowed values. Text that does not parse as a Number fails with the same
  // message as a number out of range.
  template <class Number>
  Number NumberField(std::string_view key, Number min, Number max) {
    std::string_view text = Field(key);
    std::optional<Number> value = ParseNumber<Number>(text);
    if (!value || *value < min || *value > max)
      Fail(line_, "field \"" + std::string(key) + "\" holds " + Quoted(text) + ", not a number from " + Text(min) +
                      " to " + Text(max));
    return *value;
  }

  // Reads ahead when the buffer is used up, since only the source can tell whether more follows;
  // this too can end the life of an earlier view.
  bool AtEnd() {
    if (start_ < buffer_.size()) return false;
    return !Fill();
  }
  std::size_t line() const { return line_; }
  // Bytes read so far.
  std::uint64_t consumed() const { return consumed_ - (buffer_.size() - start_); }
  [[noreturn]] void Fail(std::size_t line, const std::string& fault) const { throw RecordError(source_, line, fault); }

 private:
  // Asks for the key, a blank and at least one more character, so "seed " alone is refused and the
  // value Field returns is not empty.
  static bool HasKey(std::string_view line, std::string_view key) {
    return line.size() > key.size() + 1 && line.substr(0, key.size()) == key && line[key.size()] == ' ';
  }

  // `end` is where the line stops and `next` where the following one starts; they are equal when
  // the last line has no newline. The length is tested after the carriage return is gone, so 512
  // bytes and a return still pass.
  std::string_view Take(std::size_t end, std::size_t next) {
    std::string_view line = std::string_view(buffer_).substr(start_, end - start_);
    start_ = next;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxLineBytes) Fail(line_, "line too long");
    return line;
  }

  // Moves what is left to the front and reads more after it; false at the end of the bytes.
  bool Fill() {
    // Once the source has given nothing it is not asked again.
    if (ended_) return false;
    buffer_.erase(0, start_);
    start_ = 0;
    std::size_t kept = buffer_.size();
    // Room for a full chunk is made first and cut back to what came, since a source may give less
    // than asked.
    buffer_.resize(kept + kChunk);
    std::size_t got = read_(buffer_.data() + kept, kChunk);
    buffer_.resize(kept + got);
    consumed_ += got;
    if (got == 0) ended_ = true;
    return got > 0;
  }

  static constexpr std::size_t kChunk = 64 << 10;
  ReadSome read_;
  // A reference, so the path must outlive this object.
  const std::filesystem::path& source_;
  std::string buffer_;
  std::size_t start_ = 0;
  std::uint64_t consumed_ = 0;
  bool ended_ = false;
  std::size_t line_ = 0;
};

// Goes through KindName so that the words stand in one place; a kind left out of this list could
// be written but not read back.
std::optional<InputEvent::Kind> KindFromName(std::string_view name) {
  for (auto kind : {InputEvent::Kind::Down, InputEvent::Kind::Move, InputEvent::Kind::Up, InputEvent::Kind::Back})
    if (KindName(kind) == name) return kind;
  return std::nullopt;
}

// Splits at single blanks and keeps empty words, so wrong spacing shows as a wrong word or count:
// "5 back " gives "5", "back" and "", one too many. An empty line gives one empty word, which is
// why words[0] can be read without asking.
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
  // Fail throws, so the code after a failed test may rely on what was tested, such as `frame`
  // holding a value.
  auto fail = [&](const std::string& fault) { lines.Fail(lines.line(), "input " + Quoted(line) + ": " + fault); };
  InputEvent event;
  std::optional<std::uint64_t> frame = ParseNumber<std::uint64_t>(words[0]);
  if (!frame || *frame < 1 || *frame > kMaxFrame) fail("the frame is not a number from 1 to " + Text(kMaxFrame));
  // An equal frame passes, as several inputs may fall in one frame.
  if (*frame < previousFrame) fail("the frame comes before the previous input's");
  event.frame = *frame;
  std::optional<InputEvent::Kind> kind = words.size() > 1 ? KindFromName(words[1]) : std::nullopt;
  if (!kind) fail("expected down, move, up or back after the frame");
  event.kind = *kind;
  // A back line has two words, as in "40 back"; the others have four, as in "31 down 0.25 1.5".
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

// Whether a text can stand as a field's value: not empty, within `longest` bytes, no blank at
// either end and no control characters. Blanks inside pass only when asked for.
bool IsVisible(std::string_view text, bool blanksInside, std::size_t longest = 200) {
  if (text.empty() || text.size() > longest || text.front() == ' ' || text.back() == ' ') return false;
  for (char c : text)
    if (c < ' ' || c == 0x7f || (c == ' ' && !blanksInside)) return false;
  return true;
}

}  // namespace

// These words are part of the record format: changing one makes existing records unreadable. The
// last return is for a value outside the enum.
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

namespace {
// The frames decide first: a record without them is format 2 whatever else it holds, and its
// result is then not written. Checkpoints too are written only beside a result.
int FormatOf(const MatchRecord& record) {
  if (!record.frames) return 2;
  return record.result ? 4 : 3;
}
}  // namespace

std::string FormatRecord(const MatchRecord& record) {
  std::ostringstream out;
  out << kRecordHeader << FormatOf(record) << '\n'
      << "program " << record.program << '\n'
      << "minLevel " << record.minLevel << '\n'
      << "maxLevel " << record.maxLevel << '\n'
      << "boosters " << record.boosters << '\n'
      << "seed " << record.seed << '\n'
      << "matchId " << record.matchId << '\n'
      << "shuffleSeed " << record.shuffleSeed << '\n'
      << "maxSeconds " << Text(record.maxSeconds) << '\n';
  if (record.frames) out << "frames " << *record.frames << '\n';
  // The count stands before the list because Parse takes exactly that many lines and looks for no
  // end mark.
  out << "inputs " << record.inputs.size() << '\n';
  for (const InputEvent& event : record.inputs) {
    out << event.frame << ' ' << KindName(event.kind);
    if (event.kind != InputEvent::Kind::Back) out << ' ' << Text(event.x) << ' ' << Text(event.y);
    out << '\n';
  }
  if (FormatOf(record) == 4) {
    out << "checkpoints " << record.checkpoints.size() << '\n';
    // Room for 16 hex digits and the closing null. The zero padding matters, as ParseCheckpoint
    // wants exactly 16: a checksum of 255 is written 00000000000000ff.
    char checksum[17];
    for (const Checkpoint& mark : record.checkpoints) {
      std::snprintf(checksum, sizeof checksum, "%016llx", static_cast<unsigned long long>(mark.checksum));
      out << mark.frame << ' ' << checksum << '\n';
    }
    out << "result " << *record.result << '\n';
  }
  out << "end\n";
  return out.str();
}

namespace {

Checkpoint ParseCheckpoint(Lines& lines, std::uint64_t previousFrame) {
  std::string_view line = lines.Next("a checkpoint line");
  std::vector<std::string_view> words = Words(line);
  std::optional<std::uint64_t> frame = ParseNumber<std::uint64_t>(words[0]);
  auto fail = [&](const std::string& fault) { lines.Fail(lines.line(), "checkpoint " + Quoted(line) + ": " + fault); };
  // Unlike inputs, two checkpoints may not share a frame. The first is compared with 0, so it must
  // be at frame 1 or later.
  if (!frame || *frame <= previousFrame || *frame > kMaxFrame)
    fail("the frame is not a number after the previous checkpoint's, up to " + Text(kMaxFrame));
  std::uint64_t checksum = 0;
  // The parse must stop exactly after the 16th character, which rules out a sign, an "0x" or any
  // other stray character. Sixteen hex digits just fill 64 bits, so overflow cannot happen and the
  // error code is not needed.
  bool hex = words.size() == 2 && words[1].size() == 16 &&
             std::from_chars(words[1].data(), words[1].data() + 16, checksum, 16).ptr == words[1].data() + 16;
  if (!hex) fail("expected the frame and a checksum of 16 hex digits");
  return {*frame, checksum};
}

// No more room than the bytes left could fill, so a false count holds no memory.
std::size_t RoomFor(std::uint64_t count, const Lines& lines, std::uint64_t size) {
  // With 1,000 bytes in all and 300 consumed, 700 / 7 gives room for 100, even if the count says
  // 50,000,000. A file that grew may have more consumed than `size`; the test keeps the
  // subtraction from wrapping round. Checkpoint lines are longer than 7 bytes, so the bound holds
  // for them too.
  std::uint64_t room = size > lines.consumed() ? (size - lines.consumed()) / kShortestInputBytes : 0;
  return static_cast<std::size_t>(std::min(count, room));
}

// Format 4's checkpoints and result line, after the inputs.
void ParseOutcome(Lines& lines, std::uint64_t size, MatchRecord& record) {
  // At most 1,000,000,000 / 60 = 16,666,666 checkpoints.
  std::uint64_t count = lines.NumberField<std::uint64_t>("checkpoints", 0, kMaxFrame / kCheckpointFrames);
  record.checkpoints.reserve(RoomFor(count, lines, size));
  std::uint64_t previous = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    record.checkpoints.push_back(ParseCheckpoint(lines, previous));
    previous = record.checkpoints.back().frame;
  }
  record.result = std::string(lines.Field("result"));
  // The line limit is the tighter one here: "result " takes 7 of its 512 bytes, which leaves 505
  // for the value.
  if (!IsVisible(*record.result, false, kMaxLineBytes))
    lines.Fail(lines.line(), "field \"result\" must be visible characters without blanks");
}

// `size` is the whole record's, in bytes.
MatchRecord Parse(Lines& lines, std::uint64_t size) {
  std::string_view magic = lines.Next("the header");
  const std::string formats = "(" + std::to_string(kRecordFormat) + ", 3 or 2)";
  int format = 0;
  // The whole line is compared, so "04" or a blank after the number is not taken for format 4.
  for (int known : {kRecordFormat, 3, 2})
    if (magic == std::string(kRecordHeader) + std::to_string(known)) format = known;
  // Asked before the general test below, which would also match and give no reason. As Fail
  // throws, `format` is 4, 3 or 2 once these three tests are past.
  if (magic == std::string(kRecordHeader) + "1")
    lines.Fail(1, "format \"1\" is not a format this program reads " + formats +
                      ": it was recorded when every draw came from the one shared sequence in play order, "
                      "and would replay to another match");
  if (magic.rfind(kRecordHeader, 0) == 0 && format == 0)
    lines.Fail(
        1, "format " + Quoted(magic.substr(kRecordHeader.size())) + " is not a format this program reads " + formats);
  if (format == 0)
    lines.Fail(1, "not an orbchain-sim record (expected \"" + std::string(kRecordHeader) +
                      std::to_string(kRecordFormat) + "\")");
  bool format2 = format == 2;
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
  record.maxSeconds = lines.NumberField<double>("maxSeconds", 0, kLongestMatchSeconds);
  if (!format2) record.frames = lines.NumberField<std::uint64_t>("frames", 0, kMaxFrame);
  std::uint64_t count = lines.NumberField<std::uint64_t>("inputs", 0, kMaxInputs);
  record.inputs.reserve(RoomFor(count, lines, size));
  // Frames count from 1, so the first input has nothing earlier to be compared with.
  std::uint64_t previous = 1;
  for (std::uint64_t i = 0; i < count; ++i) {
    record.inputs.push_back(ParseInput(lines, previous));
    previous = record.inputs.back().frame;
  }
  // The outcome must be read before "end" is looked for, as it stands between the inputs and that
  // line.
  if (format == 4) ParseOutcome(lines, size, record);
  std::string_view end = lines.Next("\"end\"");
  // In formats 2 and 3 an input beyond the count lands here. A count that is too high fails
  // sooner, when ParseInput is handed the line after the last input.
  if (end != "end")
    lines.Fail(lines.line(), "expected \"end\" after " + std::to_string(count) + " inputs, found " + Quoted(end));
  // AtEnd may refill the buffer, so `end` must not be used after this.
  if (!lines.AtEnd()) lines.Fail(lines.line() + 1, "text after \"end\"");
  return record;
}

}  // namespace

MatchRecord ParseRecord(std::string_view text, const std::filesystem::path& source) {
  Lines lines(
      [text](char* buffer, std::size_t room) mutable {
        // Copies what fits and drops it from the front of the lambda's own view, so the next call
        // goes on from there and an empty view gives 0, the end.
        std::size_t n = text.copy(buffer, room);
        text.remove_prefix(n);
        return n;
      },
      source);
  // The lambda shortens its copy alone, so this is still the full length.
  return Parse(lines, text.size());
}

void CheckRecordPath(const std::filesystem::path& file, const std::vector<std::filesystem::path>& keepOff) {
  try {
    CheckOutputPath(file, kRecordOutput, keepOff);
  } catch (const OutputError& error) {
    throw RecordError(file, 0, error.fault());
  }
}

void WriteRecord(const std::filesystem::path& file, const MatchRecord& record,
                 const std::vector<std::filesystem::path>& keepOff) {
  try {
    // The text is complete before WriteOutputFile is called, so a failure while formatting does
    // not reach the file.
    WriteOutputFile(file, FormatRecord(record), kRecordOutput, keepOff);
  } catch (const OutputError& error) {
    throw RecordError(file, 0, error.fault());
  }
}

MatchRecord ReadRecord(const std::filesystem::path& file) {
  // Without O_NONBLOCK opening a pipe would wait for a writer; the type is checked before any read.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw RecordError(file, 0, "cannot be opened for reading: " + std::string(std::strerror(errno)));
  // Closes the descriptor on every way out, the throws below and those from Parse included.
  struct Close {
    int fd;
    ~Close() { ::close(fd); }
  } closing{fd};
  struct stat info {};
  // Asks the open descriptor, not the path, so the file that is checked is the one that is read
  // even if the name is given to another meanwhile.
  if (::fstat(fd, &info) != 0) throw RecordError(file, 0, "cannot be read: " + std::string(std::strerror(errno)));
  // A folder can be opened for reading, so it gets this far and is given a message of its own.
  if (S_ISDIR(info.st_mode)) throw RecordError(file, 0, "is a folder, not a record");
  if (!S_ISREG(info.st_mode)) throw RecordError(file, 0, "is not a regular file, so not a record");
  auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > kMaxRecordBytes)
    throw RecordError(file, 0, "is larger than any record (" + std::to_string(size) + " bytes)");
  std::uint64_t total = 0;
  Lines lines(
      [&](char* buffer, std::size_t room) -> std::size_t {
        for (;;) {
          ssize_t n = ::read(fd, buffer, room);
          // A signal interrupted the read before any bytes came; nothing is lost by asking again.
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) throw RecordError(file, 0, "could not be read: " + std::string(std::strerror(errno)));
          // A file that grows while it is read is held to the same bound.
          total += static_cast<std::uint64_t>(n);
          if (total > kMaxRecordBytes) throw RecordError(file, 0, "is larger than any record");
          return static_cast<std::size_t>(n);
        }
      },
      file);
  // Parse uses `size` just to reserve room, so a file that changes length meanwhile is still read
  // to its real end.
  return Parse(lines, size);
}

}  // namespace host
