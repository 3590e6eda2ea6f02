/*
 * Runs an external verifier over a ledger file and turns its line-by-line JSON answers into a map
 * from hash to verdict text. A request only sets a flag under the mutex and wakes the worker
 * thread. The worker clears the flag, runs the child process with the mutex released, and takes
 * the mutex again to publish the result, so readers wait only for short copies. Requests made
 * during a run collapse into one further run, because the flag keeps no count.
 */
#include "orbchain/LedgerVerification.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

extern char** environ;

namespace desktop {
namespace {

// The verifier's standard output, or a failure; its standard error goes nowhere.
std::optional<std::string> Output(const std::filesystem::path& verifier, const std::filesystem::path& ledger,
                                  std::string& failure) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    failure = std::string("pipe: ") + std::strerror(errno);
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {verifier.string(), "--json", "--jobs", "2", ledger.string()};
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // The pointers lead into the strings of args, which must stay unchanged until the spawn has
  // returned.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int spawned = ::posix_spawn(&pid, verifier.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  std::string out;
  char buffer[4096];
  // End of file comes only when every write end is closed, hence the parent closed its own first.
  // Reading to the end before waiting keeps a child with more output than the pipe holds from
  // blocking forever.
  for (ssize_t n; spawned == 0 && ((n = ::read(ends[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR));)
    if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
  ::close(ends[0]);
  // posix_spawn returns its error number instead of setting errno.
  if (spawned != 0) {
    failure = "cannot run " + verifier.string() + ": " + std::strerror(spawned);
    return std::nullopt;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // 0 and 1 both answer for every line; anything else is the verifier's own failure.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
    failure = "the verifier failed";
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::filesystem::path VerifierBesideThisProgram() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path("orbchain-verify") : self.parent_path() / "orbchain-verify";
}

// worker_ is declared last, so the mutex, flags and result exist before the thread starts using
// them.
LedgerVerification::LedgerVerification(std::filesystem::path verifier, std::filesystem::path ledger)
    : verifier_(std::move(verifier)), ledger_(std::move(ledger)), worker_([this] { Loop(); }) {}

// Stopping wins over a request still pending: Loop tests stopping_ first after each wait.
LedgerVerification::~LedgerVerification() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void LedgerVerification::Request() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_ = true;
  }
  wake_.notify_one();
}

VerifiedLines LedgerVerification::Latest() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return latest_;
}

std::uint64_t LedgerVerification::Runs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return latest_.runs;
}

void LedgerVerification::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return wanted_ || stopping_; });
    if (stopping_) return;
    wanted_ = false;
    latest_.running = true;
    lock.unlock();
    VerifiedLines result = RunOnce();
    lock.lock();
    // A fresh result has runs 0 and running false, so the count is carried over and publishing
    // also ends the running state.
    result.runs = latest_.runs + 1;
    latest_ = std::move(result);
  }
}

VerifiedLines LedgerVerification::RunOnce() const {
  VerifiedLines result;
  std::optional<std::string> out = Output(verifier_, ledger_, result.failure);
  if (!out) return result;
  std::istringstream lines(*out);
  for (std::string text; std::getline(lines, text);) {
    // With exceptions off, bad JSON gives a discarded value, which is not an object and is
    // skipped. A missing status reads as null and is skipped too.
    nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_object() || !line.contains("chain") || !line["chain"].is_string() || !line["status"].is_string())
      continue;
    std::string said = line["status"].get<std::string>();
    // Status "mismatch" with reasons ["score", "time"] is kept as "mismatch: score".
    if (line["reasons"].is_array() && !line["reasons"].empty() && line["reasons"][0].is_string())
      said += ": " + line["reasons"][0].get<std::string>();
    result.said[line["chain"].get<std::string>()] = said;
  }
  return result;
}

}  // namespace desktop
