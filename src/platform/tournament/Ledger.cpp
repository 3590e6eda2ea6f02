#include "platform/tournament/Ledger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/UserDataFolder.h"

namespace eng {
namespace {
using nlohmann::json;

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

std::string EntryLine(const LedgerEntry& entry) {
  json line = {{"matchId", entry.match.matchId}, {"seed", entry.match.seed}, {"gameParams", entry.match.gameParams},
               {"score", entry.score}, {"time", entry.time}};
  // Invalid UTF-8 in an id or a parameter is replaced rather than failing the whole record.
  return line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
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
  return std::nullopt;
}
}  // namespace

std::filesystem::path DefaultLedgerPath() {
  std::filesystem::path folder = UserDataFolder();
  return folder.empty() ? folder : folder / "ledger.jsonl";
}

void AppendToLedger(const std::filesystem::path& path, const LedgerEntry& entry) {
  if (path.empty()) throw LedgerError("ledger: no path is set (neither XDG_DATA_HOME nor HOME names a folder)");
  CreateFolders(path, path.parent_path());
  FileDescriptor file(::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
  if (file.get() < 0) Fail(path, "cannot open for appending", errno);
  std::string line = EntryLine(entry);
  if (EndsWithoutNewline(file.get())) line.insert(line.begin(), '\n');
  WriteAll(path, file.get(), line);
}

LedgerContents ReadLedger(const std::filesystem::path& path) {
  LedgerContents contents;
  std::error_code error;
  if (!std::filesystem::exists(path, error) && !error) return contents;
  if (IsFolder(path)) Fail(path, "cannot open for reading", EISDIR);
  errno = 0;
  std::ifstream in(path);
  if (!in) Fail(path, "cannot open for reading", errno ? errno : EIO);
  std::string text;
  for (std::size_t number = 1; std::getline(in, text); ++number) {
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    LedgerEntry entry;
    if (auto fault = ReadEntry(text, entry))
      contents.problems.push_back({number, "ledger " + path.string() + " line " + std::to_string(number) + ": " +
                                               *fault});
    else
      contents.entries.push_back(std::move(entry));
  }
  if (in.bad()) Fail(path, "cannot read", errno ? errno : EIO);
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
