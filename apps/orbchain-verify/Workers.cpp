/*
 * Spreads tasks over forked processes and gathers their answers through pipes. RunChecks forks
 * once the tasks and the shared counter exist, so each worker inherits both and needs nothing sent
 * to it. A worker takes an index, runs CheckEntry and writes the answer under that index; the
 * parent polls the pipes, files answers by index and reaps the workers after the pipes have
 * closed. Order therefore does not depend on which worker finishes first.
 */
#include "orbchain-verify/Workers.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace verify {
namespace {
using nlohmann::json;

struct Worker {
  pid_t pid = -1;
  int output = -1;  // the read end of its pipe
  // Bytes received that do not yet make a whole line.
  std::string pending;
};

// write() may take fewer bytes than asked, so the loop goes on from where it stopped. A failure
// ends the worker with status 3, which HowItEnded words as "exited with 3".
void WriteAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ::_exit(3);
    done += static_cast<std::size_t>(n);
  }
}

// The next task to take, shared by the workers, so that one held up by long matches takes fewer.
class SharedCounter {
 public:
  // Ordinary memory would become a private copy at fork, and each worker would then count for
  // itself and take every task. The shared mapping must exist before the first fork.
  SharedCounter() {
    void* memory =
        ::mmap(nullptr, sizeof(std::atomic<std::size_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::runtime_error(std::string("mmap: ") + std::strerror(errno));
    next_ = new (memory) std::atomic<std::size_t>(0);
  }
  ~SharedCounter() { ::munmap(next_, sizeof *next_); }
  SharedCounter(const SharedCounter&) = delete;
  SharedCounter& operator=(const SharedCounter&) = delete;
  // Hands each index to one caller. With 3 tasks and 2 workers the values run from 0 to 4: three
  // tasks, then 3 and 4, which tell the two workers to stop.
  std::size_t Take() { return next_->fetch_add(1); }

 private:
  std::atomic<std::size_t>* next_;
};
static_assert(std::atomic<std::size_t>::is_always_lock_free, "the counter is shared between processes");

// In the child: tasks as they come free, each answered as "index json".
[[noreturn]] void Work(const std::vector<Task>& tasks, SharedCounter& counter, int output) {
  for (std::size_t i; (i = counter.Take()) < tasks.size();)
    WriteAll(output, std::to_string(i) + " " + CheckToJson(CheckEntry(tasks[i].ledger, *tasks[i].entry)) + "\n");
  ::close(output);
  ::_exit(0);  // leaves the parent's buffers and exit handlers alone
}

void TakeLines(Worker& worker, std::vector<std::optional<EntryCheck>>& results) {
  // A read can end in the middle of an answer; the tail stays in `pending` until a later read
  // brings its newline.
  for (std::size_t end; (end = worker.pending.find('\n')) != std::string::npos;) {
    std::string line = worker.pending.substr(0, end);
    worker.pending.erase(0, end + 1);
    std::size_t space = line.find(' ');
    std::size_t index = std::stoul(line.substr(0, space));
    if (index < results.size()) results[index] = CheckFromJson(line.substr(space + 1));
  }
}

std::string HowItEnded(int status) {
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "exited with " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

std::string CheckToJson(const EntryCheck& check) {
  json line = {{"status", StatusName(check.status)}, {"reasons", check.reasons}};
  if (check.replayed)
    line["replayed"] = {{"score", check.replayed->score},
                        {"checksum", check.replayed->checksum},
                        {"frames", check.replayed->frames},
                        {"draws", check.replayed->draws}};
  if (check.firstDifferentMark) line["firstDifferentCheckpoint"] = *check.firstDifferentMark;
  // Dumped without indentation, and with newlines inside strings escaped, the text holds no raw
  // newline. TakeLines relies on that to find the end of an answer.
  return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

EntryCheck CheckFromJson(const std::string& text) {
  json line = json::parse(text);
  EntryCheck check;
  for (Status status : {Status::Verified, Status::Mismatch, Status::Unverifiable})
    if (line["status"] == StatusName(status)) check.status = status;
  check.reasons = line["reasons"].get<std::vector<std::string>>();
  if (line.contains("replayed")) {
    const json& replayed = line["replayed"];
    check.replayed = Replayed{replayed["score"].get<std::int32_t>(), replayed["checksum"].get<std::string>(),
                              replayed["frames"].get<std::uint64_t>(), replayed["draws"].get<std::uint64_t>()};
  }
  if (line.contains("firstDifferentCheckpoint"))
    check.firstDifferentMark = line["firstDifferentCheckpoint"].get<std::uint64_t>();
  return check;
}

std::vector<EntryCheck> RunChecks(const std::vector<Task>& tasks, std::size_t jobs) {
  std::vector<EntryCheck> checks;
  // No more workers than tasks. With no tasks this gives 0, and the branch below returns an empty
  // list without forking.
  jobs = std::min(jobs, tasks.size());
  if (jobs <= 1) {
    for (const Task& task : tasks) checks.push_back(CheckEntry(task.ledger, *task.entry));
    return checks;
  }
  std::vector<Worker> workers(jobs);
  SharedCounter counter;
  for (std::size_t k = 0; k < jobs; ++k) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
      ::close(pipeEnds[0]);
      // The child inherits the parent's read ends of the earlier workers' pipes and has no use for
      // them.
      for (std::size_t earlier = 0; earlier < k; ++earlier) ::close(workers[earlier].output);
      Work(tasks, counter, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    // The parent has closed its write end before the next fork, so the worker holds the only one.
    // Its exit then brings the end of file that the loop below waits for.
    workers[k] = {pid, pipeEnds[0], {}};
  }
  std::vector<std::optional<EntryCheck>> results(tasks.size());
  std::vector<pollfd> open;
  open.reserve(workers.size());
  // open[k] and workers[k] speak of the same worker throughout.
  for (const Worker& worker : workers) open.push_back({worker.output, POLLIN, 0});
  char buffer[1 << 16];
  for (std::size_t left = workers.size(); left > 0;) {
    if (::poll(open.data(), open.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    }
    for (std::size_t k = 0; k < open.size(); ++k) {
      // After a hang-up the pipe may still hold answers, so it is read until read() returns 0.
      if (open[k].fd < 0 || !(open[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = ::read(open[k].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        workers[k].pending.append(buffer, static_cast<std::size_t>(n));
        TakeLines(workers[k], results);
        continue;
      }
      ::close(open[k].fd);
      // poll() ignores negative descriptors, so a finished pipe keeps its place and the indices
      // stay aligned.
      open[k].fd = -1;
      --left;
    }
  }
  std::string endings;
  for (const Worker& worker : workers) {
    int status = 0;
    // Reaping waits until the pipes are drained: a worker blocked on a full pipe could not exit.
    while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) endings += (endings.empty() ? "" : ", ") + HowItEnded(status);
  }
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (results[i]) {
      checks.push_back(std::move(*results[i]));
      continue;
    }
    // Nothing records which worker took which task, so each lost task lists the bad endings of all
    // workers, such as "killed by signal 9".
    EntryCheck lost;
    lost.status = Status::Unverifiable;
    lost.reasons.push_back("the worker verifying it stopped (" + (endings.empty() ? "no answer" : endings) + ")");
    checks.push_back(std::move(lost));
  }
  return checks;
}

}  // namespace verify
