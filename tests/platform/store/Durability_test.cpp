// Durability: a child process writes and flushes in a loop and is killed with SIGKILL at a random moment;
// the reopened store then holds exactly the state after some flush that is at least the last one that had
// returned (and at most one more: the child may be killed between a flush and its report). 200 kills.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "platform/store/FileStore.h"
#include "platform/store/MemoryStore.h"
#include "support/TempFolder.h"

namespace eng {
namespace {

constexpr int KILLS = 200;
constexpr int KEYS = 60;

std::string Key(int n) { return "key_" + std::to_string(n); }

// The changes of step i, the same in the child (on the file store) and in the model (in memory): a
// counter, a handful of ints and texts (some long enough to span pages, some with NUL and non-UTF-8
// bytes), now and then deletions and, rarely, a DeleteAll.
void ApplyStep(KeyValueStore& store, std::int64_t i) {
  if (i % 97 == 0) store.DeleteAll();
  store.SetInt("counter", static_cast<std::int32_t>(i));
  int changes = 1 + static_cast<int>(i % 23);
  for (int c = 0; c < changes; ++c) {
    int n = static_cast<int>((i * 31 + c * 7) % KEYS);
    if (n % 3 == 0) {
      store.SetInt(Key(n), static_cast<std::int32_t>(i * 7919 + c));
    } else {
      std::string text = "step " + std::to_string(i) + " change " + std::to_string(c) + std::string("\0\xff", 2);
      if (n % 10 == 1) text.append(static_cast<std::size_t>(1000 + (i % 5000)), static_cast<char>('a' + c));
      store.SetString(Key(n), text);
    }
  }
  if (i % 11 == 0) store.DeleteKey(Key(static_cast<int>(i % KEYS)));
}

// The child: continue the history from the store's counter, report each flush that returned.
[[noreturn]] void RunWriter(const FileStoreSettings& settings, int reportFd) {
  try {
    FileStore store(settings);
    for (std::int64_t i = store.GetInt("counter", 0) + 1;; ++i) {
      ApplyStep(store, i);
      store.Flush();
      // 8 bytes: a pipe write this small is atomic, so the parent never reads half a report.
      if (::write(reportFd, &i, sizeof i) != sizeof i) ::_exit(4);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "writer failed: %s\n", error.what());
  }
  ::_exit(3);
}

// Kills and reaps the writer if a check fails before the round's own kill.
struct ChildGuard {
  pid_t pid;
  ~ChildGuard() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
};

TEST(FileStoreDurability, EveryReturnedFlushSurvivesSigkill) {
  testing::TempFolder temp;
  FileStoreSettings settings{temp.Path()};
  std::mt19937 random(20240611);
  MemoryStore model;  // the expected state after step `modelStep`
  std::int64_t modelStep = 0;
  std::int64_t reportedTotal = 0;

  for (int round = 0; round < KILLS; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Every 50th round starts over from no file, so kills also land while the file is being created.
    if (round % 50 == 0) {
      for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(settings.File().string() + suffix);
      model.DeleteAll();
      modelStep = 0;
    }
    int reports[2];
    ASSERT_EQ(::pipe(reports), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(reports[0]);
      RunWriter(settings, reports[1]);
    }
    ::close(reports[1]);
    ChildGuard guard{child};

    std::int64_t lastReported = modelStep;  // no report: nothing new was promised
    int reportsRead = 0;
    auto takeReport = [&](std::int64_t report) {
      lastReported = report;
      ++reportsRead;
    };
    // One round in five: a kill soon after the start, while the store opens (or is created). The other
    // rounds wait for the writer's first flush and kill it at a random moment of its loop after that.
    bool early = round % 5 == 0;
    if (!early) {
      pollfd ready{reports[0], POLLIN, 0};
      ASSERT_EQ(::poll(&ready, 1, 20000), 1) << "the writer did not flush within 20 s";
      std::int64_t report = 0;
      ASSERT_EQ(::read(reports[0], &report, sizeof report), static_cast<ssize_t>(sizeof report))
          << "the writer ended before its first flush";
      takeReport(report);
    }
    std::uint32_t delayUs = std::uniform_int_distribution<std::uint32_t>(0, early ? 3000 : 4000)(random);
    timespec pause{0, static_cast<long>(delayUs) * 1000};
    ::nanosleep(&pause, nullptr);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    guard.pid = -1;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself, status " << status;

    std::int64_t report = 0;
    while (::read(reports[0], &report, sizeof report) == sizeof report) takeReport(report);
    ::close(reports[0]);
    reportedTotal += reportsRead;

    FileStore reopened(settings);
    std::int64_t stored = reopened.GetInt("counter", 0);
    ASSERT_GE(stored, lastReported) << "a flush that had returned was lost";
    ASSERT_LE(stored, lastReported + 1);
    while (modelStep < stored) ApplyStep(model, ++modelStep);
    ASSERT_EQ(reopened.AllEntries(), model.AllEntries()) << "the store is not the state after step " << stored;
  }
  RecordProperty("flushes_reported", std::to_string(reportedTotal));
}

}  // namespace
}  // namespace eng
