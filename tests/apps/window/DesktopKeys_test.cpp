// The window's loop in this process, driven by real SDL events: the aim guide under a hovering mouse,
// the desktop keys (swap, pause, full screen) and a landscape window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/scenes/BoardView.h"
#include "core/Sphere.h"
#include "core/SphereController.h"
#include "core/Utils.h"
#include "match/MainController.h"
#include "orbchain/DesktopGame.h"
#include "platform/engine/Render.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "shell/DialogController.h"
#include "shooter/BallShooter.h"
#include "tests/apps/window/SdlEvents.h"
#include "tests/apps/window/WindowTestSupport.h"

namespace {

using window_test::PushClick;
using window_test::PushKey;
using window_test::PushMotion;
using window_test::PushQuit;

namespace fs = std::filesystem;
using window_test::Picture;
using window_test::Twin;

constexpr int kBoardHeight = 960;

SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 1024; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  return nullptr;
}

// Runs what a test asks after given shown frames; the events it pushes reach the next frame.
class Script final : public desktop::FrameWatcher {
 public:
  void At(int frame, std::function<void()> step) { steps_.emplace(frame, std::move(step)); }
  bool Shown(int shown, std::chrono::steady_clock::time_point, std::chrono::steady_clock::time_point) override {
    auto [from, to] = steps_.equal_range(shown);
    for (auto it = from; it != to; ++it) it->second();
    return true;
  }

 private:
  std::multimap<int, std::function<void()>> steps_;
};

struct WindowRun {
  int code = -1;
  std::string out, err;
};

WindowRun RunWindow(const std::vector<std::string>& args, Script* script = nullptr) {
  std::ostringstream out, err;
  WindowRun run;
  run.code = desktop::RunDesktop(args, out, err, std::chrono::steady_clock::now(), script);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// Board pixels (origin bottom-left) to the pixels of a 540×960 window (origin top-left).
eng::Vec2 InWindow(eng::Vec2 board) { return {board.x, kBoardHeight - board.y}; }

// The most a pixel within `radius` of `at` got brighter from `before` to `after`.
float MostBrightened(const Picture& after, const Picture& before, eng::Vec2 at, float radius) {
  float most = -1;
  for (float dy = -radius; dy <= radius; dy += 1)
    for (float dx = -radius; dx <= radius; dx += 1)
      if (std::hypot(dx, dy) <= radius)
        most = std::max(most, after.At(at.x + dx, at.y + dy).luminance() - before.At(at.x + dx, at.y + dy).luminance());
  return most;
}

// For the README: a copy of a screenshot in the folder ORB_SHOTS_DIR names, when it does.
void KeepShot(const fs::path& file, const char* name) {
  if (const char* folder = std::getenv("ORB_SHOTS_DIR"))
    fs::copy_file(file, fs::path(folder) / name, fs::copy_options::overwrite_existing);
}

class DesktopKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder_ = fs::temp_directory_path() / ("orbchain-keys-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(DesktopKeys, AHoveringMouseDrawsTheGuideUpToTheBallTheTwinPredicts) {
  constexpr int kLevel = 5, kHoverAt = 590, kFrames = 600;
  const std::vector<std::string> match = {"--level",  std::to_string(kLevel),  "--seed",      "7",
                                          "--frames", std::to_string(kFrames), "--screenshot"};
  // The twin finds a ball well away from the cannon to hover over, then draws what the window will. It
  // goes before the window's match starts in this process, which has room for one game at a time.
  struct Drawn {
    eng::Vec2 hover, from, to, marked;
    float ringRadius = 0, ppu = 0;
  };
  auto expect = [&]() -> std::optional<Drawn> {
    Twin twin(kLevel, 7, host::BotKind::None, kHoverAt);
    const eng::Vec3 cannon = Brivel::BallShooter::instance->transform().parent()->position();
    std::optional<eng::Vec3> aim;
    for (Brivel::SphereController* controller : Brivel::SphereController::All())
      for (const auto& ball : controller->spheres) {
        if (aim || !ball || !Brivel::Utils::IsNormalBall(*ball)) continue;
        eng::Vec3 p = ball->transform().position();
        if (eng::Distance(p, cannon) > 3.5f && std::abs(p.x) < 2.3f && std::abs(p.y) < 3.6f) aim = p;
      }
    if (!aim) return std::nullopt;
    Drawn drawn;
    drawn.hover = twin.ToBoard(*aim);
    twin.inputs().PointerMove(drawn.hover);
    twin.inputs().PointerOver(true);
    twin.Step(kFrames - kHoverAt);
    auto* line = twin.world().FindObjectOfType<content::AimLine>();
    const auto* mark = line ? line->GetComponent<eng::SpriteRenderer>() : nullptr;
    if (!mark || !mark->visible) return std::nullopt;
    const auto& points = line->GetComponent<eng::LineRenderer>()->points;
    drawn.from = twin.ToBoard(points[0]);
    drawn.to = twin.ToBoard(points[1]);
    drawn.marked = twin.ToBoard(line->transform().position());
    drawn.ppu = twin.PixelsPerUnit();
    drawn.ringRadius = 0.86f * mark->size.x / 2 * drawn.ppu;
    return drawn;
  }();
  ASSERT_TRUE(expect) << "the twin has no ball to hover over and mark";
  const auto [hover, from, to, marked, ring, ppu] = *expect;

  fs::path guided = folder_ / "aim.png", plain = folder_ / "plain.png";
  Script script;
  script.At(kHoverAt, [&] { PushMotion(InWindow(hover)); });
  std::vector<std::string> args = match;
  args.push_back(guided.string());
  ASSERT_EQ(RunWindow(args, &script).code, 0);
  args.back() = plain.string();
  ASSERT_EQ(RunWindow(args).code, 0);
  Picture a(guided), b(plain);
  ASSERT_TRUE(a.loaded() && b.loaded());
  KeepShot(guided, "aim.png");

  // The ring around the marked ball.
  int lit = 0;
  for (int k = 0; k < 24; ++k) {
    float angle = static_cast<float>(k) * 2 * 3.14159265f / 24;
    lit += MostBrightened(a, b, {marked.x + ring * std::cos(angle), marked.y + ring * std::sin(angle)}, 2) > 0.15f;
  }
  EXPECT_GE(lit, 20) << "of 24 points of the ring";
  // The dots from the barrel all the way to the ball, one every few pixels within a dot's spacing.
  eng::Vec2 along{to.x - from.x, to.y - from.y};
  float length = std::hypot(along.x, along.y);
  ASSERT_GT(length, 2 * ppu);
  eng::Vec2 unit{along.x / length, along.y / length};
  const float dotSpacing = 0.09f * 2.5f * ppu;
  int samples = 0, dotted = 0;
  for (float s = dotSpacing; s <= length; s += dotSpacing, ++samples)
    dotted += MostBrightened(a, b, {from.x + unit.x * s, from.y + unit.y * s}, dotSpacing * 0.7f) > 0.1f;
  EXPECT_GE(dotted, samples * 9 / 10) << "of " << samples << " stretches of the line carry a dot";
  EXPECT_GT(MostBrightened(a, b, to, dotSpacing * 0.7f), 0.1f) << "the line stops short of the ball";
  // Nothing of the guide beyond the ball it meets.
  int beyond = 0, clear = 0;
  for (float s = length + 1.2f * ppu; s <= length + 2.4f * ppu; s += dotSpacing, ++beyond)
    clear += MostBrightened(a, b, {from.x + unit.x * s, from.y + unit.y * s}, dotSpacing * 0.4f) < 0.1f;
  EXPECT_EQ(clear, beyond) << "the guide goes on past the marked ball";
}

using Slots = std::array<const Brivel::Sphere*, 2>;
Slots Loaded() {
  const auto& slots = Brivel::BallShooter::instance->slots;
  return {slots[0].sphere.get(), slots[1].sphere.get()};
}

// Space and the right button swap the cannon's balls without firing, P opens the pause dialog, and the
// record of the window's match replays headless to the same line.
TEST_F(DesktopKeys, SpaceAndTheRightButtonSwapPPausesAndTheRecordReplays) {
  fs::path record = folder_ / "keys.json";
  Script script;
  Slots before{};
  auto swapped = [&](const char* by) {
    Slots now = Loaded();
    EXPECT_TRUE(now[0] == before[1] && now[1] == before[0] && now[0]) << by << " did not swap the balls";
    EXPECT_EQ(Brivel::BallShooter::instance->shotsFired, 0) << by << " fired";
    before = now;
  };
  script.At(150, [&] {
    before = Loaded();
    PushKey(SDLK_SPACE);
  });
  script.At(175, [&] {
    swapped("space");
    PushClick({400, 600}, SDL_BUTTON_RIGHT);
  });
  script.At(200, [&] {
    swapped("the right button");
    PushKey(SDLK_p);
  });
  script.At(210, [&] {
    auto* dialogs = Brivel::DialogController::instance;
    EXPECT_TRUE(dialogs && dialogs->IsDialogShowing(Brivel::DialogType::Pause)) << "P did not pause";
    EXPECT_EQ(eng::Time::timeScale(), 0);
    PushQuit();
  });
  WindowRun window = RunWindow({"--level", "1", "--seed", "2", "--fast", "--record", record.string()}, &script);
  ASSERT_EQ(window.code, 0) << window.err;
  window_test::ProgramRun replay = window_test::RunProgram("orbchain-sim", "--replay " + record.string());
  EXPECT_EQ(replay.out, window.out);
}

// On a display taken to refresh at 240 Hz three drawn frames in four run no step: the mouse moving on
// while a swap waits for its step must not carry the click off the cannon (which would fire instead).
// The swap is asked at each of the four phases of the steps.
TEST_F(DesktopKeys, AMouseMovingWhileASwapWaitsForItsStepDoesNotTurnItIntoAShot) {
  Script script;
  Slots before{};
  constexpr int kFirst = 4 * 150, kApart = 100;  // drawn frames; a swap's slide takes 48
  for (int phase = 0; phase < 4; ++phase) {
    int at = kFirst + phase * (kApart + 1);
    script.At(at, [&] {
      before = Loaded();
      PushKey(SDLK_SPACE);
    });
    for (int k = 1; k <= 4; ++k) script.At(at + k, [k] { PushMotion({300.0f + 10 * k, 300}); });
    script.At(at + kApart - 10, [&, phase] {
      Slots now = Loaded();
      EXPECT_TRUE(now[0] == before[1] && now[1] == before[0] && now[0]) << "phase " << phase << ": no swap";
      EXPECT_EQ(Brivel::BallShooter::instance->shotsFired, 0) << "phase " << phase;
      if (phase == 3) PushQuit();
    });
  }
  ASSERT_EQ(RunWindow({"--level", "1", "--seed", "2", "--display-hz", "240"}, &script).code, 0);
}

TEST_F(DesktopKeys, F11AndAltEnterEachSwitchFullScreenOnAndOff) {
  struct Case {
    const char* name;
    SDL_Keycode key;
    Uint16 mod;
  };
  for (Case c : {Case{"F11", SDLK_F11, KMOD_NONE}, Case{"Alt+Enter", SDLK_RETURN, KMOD_LALT}}) {
    SCOPED_TRACE(c.name);
    Script script;
    auto size = [] {
      int w = 0, h = 0;
      SDL_GetWindowSize(TheWindow(), &w, &h);
      return std::array<int, 2>{w, h};
    };
    auto full = [] { return (SDL_GetWindowFlags(TheWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    std::array<int, 2> windowed{};
    script.At(10, [&] {
      windowed = size();
      PushKey(c.key, c.mod);
    });
    script.At(30, [&] {
      EXPECT_TRUE(full());
      EXPECT_NE(size(), windowed) << "full screen kept the window's size";
      PushKey(c.key, c.mod);
    });
    script.At(50, [&] {
      EXPECT_FALSE(full());
      EXPECT_EQ(size(), windowed);
      PushQuit();
    });
    ASSERT_EQ(RunWindow({"--level", "1", "--seed", "2", "--bot", "none", "--fast"}, &script).code, 0);
  }
}

// A landscape window shows the board at full height with the field under the side bands, and a click
// lands where the button is drawn.
TEST_F(DesktopKeys, ALandscapeWindowFillsItsBandsAndTakesClicksWhereTheBoardIsDrawn) {
  constexpr int kWidth = 720, kHeight = 405;
  fs::path shot = folder_ / "landscape.png";
  Script script;
  script.At(5, [] { SDL_SetWindowSize(TheWindow(), kWidth, kHeight); });
  script.At(40, [] {
    eng::SceneObject* pause = Brivel::MainController::instance->world().Find("Pause");
    ASSERT_NE(pause, nullptr);
    eng::Vec2 centre = pause->GetComponent<eng::UiRect>()->screenRect().center();
    float scale = static_cast<float>(kHeight) / kBoardHeight;
    float left = (kWidth - 540 * scale) / 2;
    PushClick({left + centre.x * scale, (kBoardHeight - centre.y) * scale});
  });
  script.At(55, [] {
    auto* dialogs = Brivel::DialogController::instance;
    EXPECT_TRUE(dialogs && dialogs->IsDialogShowing(Brivel::DialogType::Pause)) << "the click missed the button";
  });
  ASSERT_EQ(RunWindow({"--level", "1", "--seed", "2", "--screenshot", shot.string(), "--frames", "60"}, &script).code,
            0);
  Picture picture(shot);
  ASSERT_TRUE(picture.loaded());
  ASSERT_EQ(picture.width(), kWidth);
  ASSERT_EQ(picture.height(), kHeight);
  KeepShot(shot, "landscape.png");
  // Both bands show the field: not black, and with its pattern (not one flat colour).
  float scale = static_cast<float>(kHeight) / kBoardHeight, band = (kWidth - 540 * scale) / 2;
  for (float x0 : {0.0f, kWidth - band}) {
    float darkest = 1, brightest = 0, sum = 0;
    int count = 0;
    for (float y = 10; y < kHeight - 10; y += 3)
      for (float x = x0 + 4; x < x0 + band - 4; x += 3) {
        float l = picture.At(x, y).luminance();
        darkest = std::min(darkest, l), brightest = std::max(brightest, l), sum += l, ++count;
      }
    EXPECT_GT(sum / count, 0.04f) << "the band at x " << x0 << " is black";
    EXPECT_GT(brightest - darkest, 0.02f) << "the band at x " << x0 << " is one flat colour";
  }
}

}  // namespace
