#include "platform/tournament/Ledger.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/crypto/Crypto.h"
#include "platform/engine/UserDataFolder.h"

namespace eng {
namespace {
using nlohmann::json;

constexpr std::size_t kReadBlockBytes = std::size_t{64} * 1024;

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what, int error) {
  throw LedgerError("ledger " + path.string() + ": " + what + ": " + std::strerror(error));
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

bool IsFolder(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder, error);
}

// Creates the missing folders from the outermost in, private to the user; existing ones are left as they are.
void CreateFolders(const std::filesystem::path& ledger, const std::filesystem::path& folder) {
  if (folder.empty() || IsFolder(folder)) return;
  CreateFolders(ledger, folder.parent_path());
  if (::mkdir(folder.c_str(), 0700) == 0) return;
  int error = errno;
  if (error == EEXIST && !IsFolder(folder)) error = ENOTDIR;
  if (error != EEXIST) Fail(ledger, "cannot create folder " + folder.string(), error);
}

// open() with O_NOFOLLOW fails with ELOOP on a link, and O_RDWR with EISDIR on a folder: say what the path
// is rather than "too many levels of symbolic links".
[[noreturn]] void FailOpen(const std::filesystem::path& path, const char* action, int error) {
  if (error == ELOOP)
    throw LedgerError("ledger " + path.string() + ": is a symbolic link; a ledger is never read or written " +
                      "through a link");
  if (error == EISDIR)
    throw LedgerError("ledger " + path.string() + ": is a folder, not a regular file; cannot " + action + " it");
  Fail(path, std::string("cannot open to ") + action + " it", error);
}

// A FIFO would block the reader for good and a device never ends: only a regular file is a ledger.
void ExpectRegularFile(const std::filesystem::path& path, int fd, const char* what) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) Fail(path, "cannot read its type", errno);
  if (S_ISREG(info.st_mode)) return;
  const char* kind = S_ISDIR(info.st_mode)                            ? "a folder"
                     : S_ISFIFO(info.st_mode)                         ? "a FIFO"
                     : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                     : S_ISSOCK(info.st_mode)                         ? "a socket"
                                                                      : "not a regular file";
  throw LedgerError("ledger " + path.string() + ": is " + std::string(kind) + ", not a regular file; cannot " + what +
                    " it");
}

// A line cut short by an earlier crash must not swallow the next one.
bool EndsWithoutNewline(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size == 0) return false;
  char last = '\n';
  return ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
}

void WriteAll(const std::filesystem::path& path, int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Fail(path, "cannot append", written < 0 ? errno : EIO);
    done += static_cast<std::size_t>(written);
  }
  if (::fsync(fd) != 0) Fail(path, "cannot flush", errno);
}

// Over the previous line's hash and every field of the line but its own hash, as the line holds them.
std::string ChainHash(const std::string& previous, const json& fields) {
  std::string dumped = fields.dump(-1, ' ', false, json::error_handler_t::replace);
  return crypto::ToHex(crypto::Sha256(previous + "\n" + dumped));
}

std::string EntryLine(const LedgerEntry& entry, const LedgerLink& link) {
  json line = {{"matchId", entry.match.matchId}, {"seed", entry.match.seed}, {"gameParams", entry.match.gameParams},
               {"score", entry.score},           {"time", entry.time},       {"n", link.number},
               {"prev", link.previous}};
  if (const auto& evidence = entry.evidence) {
    line["record"] = evidence->recordFile;
    line["recordSha256"] = evidence->recordSha256;
    line["checksum"] = evidence->checksum;
    line["frames"] = evidence->frames;
    line["draws"] = evidence->draws;
    line["program"] = evidence->program;
  }
  // Invalid UTF-8 in an id or a parameter is replaced rather than failing the whole record; the hash is
  // taken over the line as a reader will find it.
  line = json::parse(line.dump(-1, ' ', false, json::error_handler_t::replace));
  line["chain"] = ChainHash(link.previous, line);
  return line.dump() + "\n";
}

std::optional<std::string> ReadParams(const json& value, std::map<std::string, std::string>& params) {
  if (!value.is_object()) return "\"gameParams\" is missing or not an object";
  for (const auto& [key, text] : value.items()) {
    if (!text.is_string()) return "game parameter \"" + key + "\" is not a text";
    params[key] = text.get<std::string>();
  }
  return std::nullopt;
}

bool IsInt32(const json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
  if (!value.is_number_integer()) return false;
  std::int64_t number = value.get<std::int64_t>();
  return number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max();
}

const json& Field(const json& line, const char* name) {
  static const json missing;
  auto found = line.find(name);
  return found == line.end() ? missing : *found;
}

bool IsText(const json& line, const char* name) { return Field(line, name).is_string(); }
bool IsCount(const json& line, const char* name) { return Field(line, name).is_number_unsigned(); }

std::optional<std::string> ReadEvidence(const json& line, LedgerEntry& entry) {
  if (!line.contains("record")) return std::nullopt;
  for (const char* name : {"record", "recordSha256", "checksum", "program"})
    if (!IsText(line, name)) return "\"" + std::string(name) + "\" is missing or not a text";
  for (const char* name : {"frames", "draws"})
    if (!IsCount(line, name)) return "\"" + std::string(name) + "\" is missing or not an unsigned integer";
  entry.evidence =
      MatchEvidence{Field(line, "record").get<std::string>(),   Field(line, "recordSha256").get<std::string>(),
                    Field(line, "checksum").get<std::string>(), Field(line, "frames").get<std::uint64_t>(),
                    Field(line, "draws").get<std::uint64_t>(),  Field(line, "program").get<std::string>()};
  return std::nullopt;
}

std::optional<std::string> ReadLink(json& line, LedgerEntry& entry) {
  if (!line.contains("chain")) return std::nullopt;
  if (!IsText(line, "chain")) return "\"chain\" is not a text";
  if (!IsCount(line, "n")) return "\"n\" is missing or not an unsigned integer";
  if (!IsText(line, "prev")) return "\"prev\" is missing or not a text";
  LedgerLink link{line["n"].get<std::uint64_t>(), line["prev"].get<std::string>(), line["chain"].get<std::string>()};
  line.erase("chain");
  link.intact = ChainHash(link.previous, line) == link.hash;
  entry.link = std::move(link);
  return std::nullopt;
}

// The fault of a line, or nothing when it is a well-formed entry.
std::optional<std::string> ReadEntry(const std::string& text, LedgerEntry& entry) {
  json line = json::parse(text, nullptr, false);
  if (line.is_discarded()) return "not valid JSON";
  if (!line.is_object()) return "not a JSON object";
  const json& id = Field(line, "matchId");
  const json& seed = Field(line, "seed");
  const json& score = Field(line, "score");
  const json& time = Field(line, "time");
  if (!id.is_string()) return "\"matchId\" is missing or not a text";
  if (!seed.is_number_unsigned()) return "\"seed\" is missing or not an unsigned integer";
  if (!IsInt32(score)) return "\"score\" is missing or not a 32-bit integer";
  if (!time.is_string()) return "\"time\" is missing or not a text";
  if (auto fault = ReadParams(Field(line, "gameParams"), entry.match.gameParams)) return fault;
  entry.match.matchId = id.get<std::string>();
  entry.match.seed = seed.get<std::uint64_t>();
  entry.score = score.get<std::int32_t>();
  entry.time = time.get<std::string>();
  if (auto fault = ReadEvidence(line, entry)) return fault;
  return ReadLink(line, entry);
}
}  // namespace

std::filesystem::path DefaultLedgerPath() {
  std::filesystem::path folder = UserDataFolder();
  return folder.empty() ? folder : folder / "ledger.jsonl";
}

namespace {

// After the last line's link; a ledger that ends in a line without one starts a new chain.
LedgerLink NextLink(const std::filesystem::path& path) {
  LedgerContents last = ReadLedger(path, 1);
  if (last.entries.empty() || !last.entries.back().link) return {1, "", "", false};
  const LedgerLink& previous = *last.entries.back().link;
  return {previous.number + 1, previous.hash, "", false};
}

}  // namespace

void AppendToLedger(const std::filesystem::path& path, const LedgerEntry& entry) {
  if (path.empty()) throw LedgerError("ledger: no path is set (neither XDG_DATA_HOME nor HOME names a folder)");
  CreateFolders(path, path.parent_path());
  // Never through a link: the ledger would land wherever the link points. A new file is made exactly
  // 0600, whatever the umask; an existing one keeps its mode.
  constexpr int kFlags = O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  FileDescriptor file(::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0600));
  if (file.get() >= 0) {
    ::fchmod(file.get(), 0600);
  } else if (errno == EEXIST) {
    file = FileDescriptor(::open(path.c_str(), kFlags));
  }
  if (file.get() < 0) FailOpen(path, "append to", errno);
  ExpectRegularFile(path, file.get(), "append to");
  // Released when the file closes.
  while (::flock(file.get(), LOCK_EX) != 0)
    if (errno != EINTR) Fail(path, "cannot lock", errno);
  std::string line = EntryLine(entry, NextLink(path));
  if (EndsWithoutNewline(file.get())) line.insert(line.begin(), '\n');
  WriteAll(path, file.get(), line);
}

namespace {

// A ledger open for reading, read in blocks at any offset.
class LedgerReader {
 public:
  LedgerReader(const std::filesystem::path& path, int file) : path_(path), file_(file), block_(kReadBlockBytes) {}

  // Reads `length` bytes (at most a block) at `offset` into the block.
  const char* Read(std::size_t offset, std::size_t length) {
    for (std::size_t done = 0; done < length;) {
      ssize_t n = ::pread(file_, block_.data() + done, length - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) Fail(path_, "cannot read", n < 0 ? errno : EIO);
      done += static_cast<std::size_t>(n);
    }
    return block_.data();
  }
  std::size_t blockSize() const { return block_.size(); }

 private:
  const std::filesystem::path& path_;
  int file_;
  std::vector<char> block_;
};

struct TailStart {
  std::size_t offset = 0;  // where reading starts: 0 for the whole file
  bool overLong = false;   // reading stopped at a line longer than the limit
};

// Backwards from the end, block by block, to where the last `lastLines` lines that are not blank start, or
// to the end of a line longer than the limit: it and what precedes it are not read.
TailStart FindTail(LedgerReader& reader, std::size_t size, std::size_t lastLines) {
  TailStart tail;
  if (lastLines == 0) tail.offset = size;
  std::size_t found = 0;                      // lines found that are not blank
  std::size_t lineEnd = size, lineBytes = 0;  // of the line after the byte looked at: its newline, its length
  bool content = false;                       // that line holds more than white space
  for (std::size_t position = size; position > 0 && tail.offset == 0 && !tail.overLong;) {
    std::size_t length = std::min(reader.blockSize(), position);
    position -= length;
    const char* block = reader.Read(position, length);
    for (std::size_t i = length; i-- > 0;) {
      char c = block[i];
      if (c == '\n') {
        if (content && ++found == lastLines) {
          tail.offset = position + i + 1;
          break;
        }
        content = false;
        lineBytes = 0;
        lineEnd = position + i;
      } else if (++lineBytes > kMaxLedgerLineBytes) {
        tail.overLong = true;
        tail.offset = std::min(lineEnd + 1, size);
        break;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        content = true;
      }
    }
  }
  return tail;
}

struct LedgerLine {
  std::size_t index;  // 1-based, among the lines read
  std::string text;   // at most the limit's length
  bool overLong = false;
};

// Forwards from `start` to `size`, line by line (each within the limit): the lines that are not blank,
// and how many lines there were.
std::vector<LedgerLine> ReadLines(LedgerReader& reader, std::size_t start, std::size_t size, std::size_t& count) {
  std::vector<LedgerLine> lines;
  count = 0;
  std::string current;
  bool overLong = false;
  auto endLine = [&] {
    ++count;
    if (overLong || current.find_first_not_of(" \t\r") != std::string::npos)
      lines.push_back({count, std::move(current), overLong});
    current.clear();
    overLong = false;
  };
  for (std::size_t position = start; position < size;) {
    std::size_t length = std::min(reader.blockSize(), size - position);
    const char* block = reader.Read(position, length);
    position += length;
    for (std::size_t i = 0; i < length;) {
      const char* newline = static_cast<const char*>(std::memchr(block + i, '\n', length - i));
      std::size_t piece = (newline ? static_cast<std::size_t>(newline - block) : length) - i;
      // A line longer than the limit is held no further than the limit.
      std::size_t room = kMaxLedgerLineBytes + 1 - std::min(current.size(), kMaxLedgerLineBytes + 1);
      current.append(block + i, std::min(piece, room));
      overLong = overLong || current.size() > kMaxLedgerLineBytes;
      i += piece;
      if (newline) {
        endLine();
        ++i;
      }
    }
  }
  if (!current.empty()) endLine();  // the last line, cut short of its newline
  return lines;
}

}  // namespace

LedgerContents ReadLedger(const std::filesystem::path& path, std::size_t lastLines) {
  LedgerContents contents;
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (file.get() < 0) {
    if (errno == ENOENT) return contents;
    FailOpen(path, "read", errno);
  }
  ExpectRegularFile(path, file.get(), "read");
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) Fail(path, "cannot read its size", errno);
  const auto size = static_cast<std::size_t>(info.st_size);  // lines appended from now on are not read

  LedgerReader reader(path, file.get());
  // The whole ledger is read line by line, an over-long line skipped like any other bad one.
  TailStart tail = lastLines == kWholeLedger ? TailStart{} : FindTail(reader, size, lastLines);
  contents.partial = tail.offset > 0;
  std::size_t count = 0;
  std::vector<LedgerLine> lines = ReadLines(reader, tail.offset, size, count);

  auto where = [&](std::size_t number) {
    return "ledger " + path.string() + " line " + std::to_string(number) + (contents.partial ? " from the end" : "");
  };
  if (tail.overLong) {
    contents.problems.push_back({count + 1, where(count + 1) + ": longer than " + std::to_string(kMaxLedgerLineBytes) +
                                                " bytes; it and the lines before it are not read"});
  }
  for (LedgerLine& line : lines) {
    std::size_t number = contents.partial ? count + 1 - line.index : line.index;
    LedgerEntry entry;
    entry.line = number;
    if (line.overLong)
      contents.problems.push_back(
          {number, where(number) + ": longer than " + std::to_string(kMaxLedgerLineBytes) + " bytes"});
    else if (auto fault = ReadEntry(line.text, entry))
      contents.problems.push_back({number, where(number) + ": " + *fault});
    else
      contents.entries.push_back(std::move(entry));
  }
  return contents;
}

std::string FormatUtcTime(std::chrono::system_clock::time_point time) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace eng
