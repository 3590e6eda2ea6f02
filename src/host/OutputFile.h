#pragma once
// The files a program writes for the user, a match record or a screenshot: written whole to a new file
// (0600) beside the final one and renamed into place, so that a crash or a full disk leaves the old file
// or none, never part of one. Never written over the program's own store or ledger, nor over a symbolic
// link, something that is not a regular file, or a file that does not hold this kind of output.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct OutputKind {
  std::string_view name;       // "record", "screenshot": how messages name the file
  std::string_view beginning;  // a file already at the path must begin so to be replaced
};

// Names the kind, the file and the fault; fault() is the fault alone.
class OutputError : public std::runtime_error {
 public:
  OutputError(const OutputKind& kind, const std::filesystem::path& file, const std::string& fault);
  const std::string& fault() const { return fault_; }

 private:
  std::string fault_;
};

// Refuses a path that is one of `keepOff` (the same file, or the same path where one does not exist yet),
// a symbolic link, not a regular file, or a file of other contents. Throws OutputError.
void CheckOutputPath(const std::filesystem::path& file, const OutputKind& kind,
                     const std::vector<std::filesystem::path>& keepOff);

// Checks the path, then writes `bytes` to it. Throws OutputError naming the cause.
void WriteOutputFile(const std::filesystem::path& file, std::string_view bytes, const OutputKind& kind,
                     const std::vector<std::filesystem::path>& keepOff);

}  // namespace host
