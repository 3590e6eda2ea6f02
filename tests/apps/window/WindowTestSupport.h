#pragma once
// What the window tests share: running a program of the build, the screenshots' pixels (Pictures.h), and
// the same match played headless beside the window.
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/MatchSession.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Math.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/MemoryStore.h"
#include "tests/apps/window/Pictures.h"

namespace window_test {

namespace fs = std::filesystem;

struct ProgramRun {
  int exitCode = -1;
  std::string out;
};

// Runs a program of the build with the sound sent nowhere; stdout is kept, stderr passes through.
// `prefix` goes before the program (a command such as env that runs it).
inline ProgramRun RunProgram(const std::string& program, const std::string& args, const std::string& prefix = "") {
  std::string command = "SDL_AUDIODRIVER=dummy " + prefix + " " + std::string(ORB_BIN_DIR) + "/" + program + " " + args;
  ProgramRun run;
  std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) run.out.append(buffer, n);
  int status = pclose(pipe.release());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The same match played headless to the frame the window's screenshot shows.
class Twin {
 public:
  Twin(int level, std::uint64_t seed, host::BotKind bot, std::uint64_t frames,
       std::optional<std::uint64_t> backAt = {}) {
    settings_.gameParams = {
        {"minLevel", std::to_string(level)}, {"maxLevel", std::to_string(level)}, {"boosters", "4"}};
    settings_.seed = seed;
    settings_.bot = bot;
    settings_.player = bot == host::BotKind::None;
    settings_.store = &store_;
    session_.emplace(settings_, driver_);
    for (std::uint64_t frame = 1; frame <= frames && !session_->ended(); ++frame) {
      if (backAt && frame == *backAt) session_->inputs().Back();
      session_->Step();
    }
  }
  void Step(int frames) {
    for (int i = 0; i < frames && !session_->ended(); ++i) session_->Step();
  }
  // A player's inputs for the next frame, as the window queues them.
  host::Inputs& inputs() { return session_->inputs(); }
  eng::World& world() { return driver_.world(); }
  eng::Vec2 ToBoard(eng::Vec3 point) const { return driver_.ToScreen(point); }
  float PixelsPerUnit() const {
    return eng::Camera::main()->screenSize().y / (2 * eng::Camera::main()->orthographicSize);
  }

 private:
  eng::MemoryStore store_;
  host::MatchSettings settings_;
  eng::HeadlessDriver driver_;
  std::optional<host::MatchSession> session_;
};

}  // namespace window_test
