#pragma once
// Verifies a ledger in the background for the platform's screen: orbchain-verify runs in a process of its
// own (the game's state is process-wide, and the match it replays would be this one's), started from a
// thread of this object's, so that a frame never waits for it.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace desktop {

struct VerifiedLines {
  std::uint64_t runs = 0;  // finished runs; changes with each
  bool running = false;
  std::map<std::string, std::string> said;  // by line hash: "verified", or the status and its first reason
  std::string failure;                      // why the last run gave nothing (no verifier, unreadable output)
  bool available = true;                    // false where no verifier can run (the browser): nothing is verified
};

class LedgerVerification {
 public:
  LedgerVerification(std::filesystem::path verifier, std::filesystem::path ledger);
  ~LedgerVerification();  // waits for a run under way
  LedgerVerification(const LedgerVerification&) = delete;
  LedgerVerification& operator=(const LedgerVerification&) = delete;

  // Runs the verifier, now or after the run under way.
  void Request();
  VerifiedLines Latest() const;
  // Latest().runs without copying what was said: cheap enough for every frame.
  std::uint64_t Runs() const;

 private:
  void Loop();
  VerifiedLines RunOnce() const;

  const std::filesystem::path verifier_, ledger_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool wanted_ = false, stopping_ = false;
  VerifiedLines latest_;
  std::thread worker_;
};

// orbchain-verify beside this program.
std::filesystem::path VerifierBesideThisProgram();

}  // namespace desktop
