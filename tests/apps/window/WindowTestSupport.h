#pragma once
// What the window tests share: running a program of the build, reading a screenshot's pixels, and the
// same match played headless beside the window.
#include <SDL.h>
#include <SDL_image.h>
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

struct Rgb {
  float r = 0, g = 0, b = 0;
  float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

class Picture {
 public:
  explicit Picture(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return;
    surface_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0));
    SDL_FreeSurface(loaded);
  }
  bool loaded() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  // Board pixels: origin bottom-left, as the world's screen space has it.
  Rgb At(float x, float y) const {
    int px = std::clamp(static_cast<int>(x), 0, width() - 1);
    int py = std::clamp(height() - 1 - static_cast<int>(y), 0, height() - 1);
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + py * surface_->pitch;
    return {row[px * 4] / 255.0f, row[px * 4 + 1] / 255.0f, row[px * 4 + 2] / 255.0f};
  }
  Rgb Mean(eng::Vec2 center, float radius, float inner = 0) const {
    Rgb sum;
    int count = 0;
    for (float dy = -radius; dy <= radius; dy += 1)
      for (float dx = -radius; dx <= radius; dx += 1) {
        float d = std::hypot(dx, dy);
        if (d > radius || d < inner) continue;
        Rgb c = At(center.x + dx, center.y + dy);
        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        ++count;
      }
    return count ? Rgb{sum.r / count, sum.g / count, sum.b / count} : sum;
  }

 private:
  struct Free {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };
  std::unique_ptr<SDL_Surface, Free> surface_;
};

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
