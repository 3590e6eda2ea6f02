/*
 * Checks an output path and then replaces the file there in a single rename. WriteOutputFile runs
 * CheckOutputPath first, fills a temporary file in the target's own folder, syncs and closes it,
 * and only then renames it over the path. Faults found on the way are thrown as OutputError, with
 * the temporary file removed if it had been made.
 */
#include "host/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {
namespace {

namespace fs = std::filesystem;

std::string Because(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// The same file, or where either is missing, the same path once both are made absolute and resolved.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // Two existing paths are compared by the file they lead to, so a hard link or another spelling
  // of a kept path still matches.
  if (fs::exists(a, error) && fs::exists(b, error)) return fs::equivalent(a, b, error) && !error;
  // weakly_canonical resolves the part that exists and tidies the rest as text, so "out/../a.db"
  // and "a.db" match even when neither is there.
  fs::path left = fs::weakly_canonical(fs::absolute(a, error), error);
  fs::path right = fs::weakly_canonical(fs::absolute(b, error), error);
  return !error && left == right;
}

bool BeginsWith(int fd, std::string_view beginning) {
  std::string read(beginning.size(), '\0');
  std::size_t got = 0;
  while (got < read.size()) {
    ssize_t n = ::read(fd, read.data() + got, read.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // A file shorter than the beginning does not match; an empty beginning matches every file.
  return got == read.size() && read == beginning;
}

}  // namespace

OutputError::OutputError(const OutputKind& kind, const fs::path& file, const std::string& fault)
    : std::runtime_error(std::string(kind.name) + " " + file.string() + ": " + fault), fault_(fault) {}

void CheckOutputPath(const fs::path& file, const OutputKind& kind, const std::vector<fs::path>& keepOff) {
  for (const fs::path& kept : keepOff)
    if (SameFile(file, kept))
      throw OutputError(kind, file, "is the same file as " + kept.string() + ", which is not written over");
  struct stat info {};
  // lstat describes the link itself; stat would follow it, and the link test below would never
  // hold.
  if (::lstat(file.c_str(), &info) != 0) {
    // A missing folder passes here too and is reported when the temporary file cannot be created.
    if (errno == ENOENT) return;
    throw OutputError(kind, file, Because("cannot be reached", errno));
  }
  if (S_ISLNK(info.st_mode)) throw OutputError(kind, file, "is a symbolic link, which is not followed");
  if (!S_ISREG(info.st_mode)) throw OutputError(kind, file, "is not a regular file");
  // The path may have changed since lstat: O_NOFOLLOW refuses a link put there meanwhile, and
  // O_NONBLOCK keeps a pipe from blocking the open.
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw OutputError(kind, file, Because("cannot be read to see what it holds", errno));
  bool ours = BeginsWith(fd, kind.beginning);
  ::close(fd);
  if (!ours) throw OutputError(kind, file, "exists and is not a " + std::string(kind.name) + "; it is left as it is");
}

void WriteOutputFile(const fs::path& file, std::string_view bytes, const OutputKind& kind,
                     const std::vector<fs::path>& keepOff) {
  CheckOutputPath(file, kind, keepOff);
  // The temporary file shares the target's folder because rename cannot move a file between file
  // systems.
  fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  // For "out/a.png" the template is "out/.a.png.XXXXXX"; mkstemp writes the real name over the X's
  // in place, so `temporary` then names the file to rename or unlink.
  std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(temporary.data());  // 0600, a name of its own
  if (fd < 0) throw OutputError(kind, file, Because("cannot create a file in " + folder.string(), errno));
  // Takes errno as an argument, since close and unlink may change it, and does not return.
  auto fail = [&](const std::string& what, int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    throw OutputError(kind, file, Because(what, error));
  };
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("could not be written", errno);
    written += static_cast<std::size_t>(n);
  }
  // Synced before the rename, or a crash could leave the new name on a file whose bytes never
  // reached the disk.
  if (::fsync(fd) != 0) fail("could not be written to the disk", errno);
  int closed = ::close(fd);
  // Cleared before the result is tested, so that fail does not close a descriptor number that may
  // already be in use again.
  fd = -1;
  if (closed != 0) fail("could not be written", errno);
  // The rename replaces whatever stands at the path, a link included, without writing through it.
  if (::rename(temporary.c_str(), file.c_str()) != 0) fail("could not be put in place", errno);
}

}  // namespace host
