#include "orbchain/DesktopGame.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "content/ContentFolders.h"
#include "content/scenes/GameContent.h"
#include "host/MatchRecord.h"
#include "host/Store.h"
#include "host/MatchSession.h"
#include "orbchain/DesktopOptions.h"
#include "match/TournamentController.h"
#include "orbchain/PlatformScreen.h"
#include "platform/engine/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/sdl/audio/AudioPlayer.h"
#include "platform/sdl/window/FrameClock.h"
#include "platform/sdl/window/Painter.h"
#include "platform/sdl/window/SceneRenderer.h"
#include "platform/sdl/window/Window.h"
#include "platform/store/FileStore.h"
#include "platform/tournament/LocalPlatform.h"
#include "progress/CProtectedPrefs.h"
#include "shell/Application.h"

namespace desktop {
namespace {

constexpr const char* kPrefix = "orbchain: ";
using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What the window shows and feeds: the whole game from its first scene, or one match.
class Host {
 public:
  virtual ~Host() = default;
  virtual eng::World& world() = 0;
  // One fixed step; `events` are the window's since the last step (empty for catch-up steps).
  virtual void Step(const eng::sdl::WindowEvents& events, bool pressBack) = 0;
  virtual bool finished() const = 0;
  // The window lost or regained the focus.
  virtual void FocusChanged(bool lost) = 0;
  // Says how it ended; the program's exit code.
  virtual int Finish(std::ostream& out, std::ostream& err) = 0;
};

// The store, the platform and the quit handler the game's static helpers reach, for the program's life.
class Installed {
 public:
  Installed(eng::KeyValueStore& store, eng::TournamentPlatform& platform, bool& quit) {
    Brivel::CProtectedPrefs::SetStore(&store);
    Brivel::CProtectedPrefs::Configure();
    eng::TournamentPlatform::SetInstance(&platform);
    Brivel::Application::SetQuitHandler([&quit] { quit = true; });
  }
  ~Installed() {
    Brivel::Application::SetQuitHandler(nullptr);
    eng::TournamentPlatform::SetInstance(nullptr);
    Brivel::CProtectedPrefs::SetStore(nullptr);
    Brivel::CProtectedPrefs::Configure();
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;
};

// The player's own store: the one given, else the file in the user data folder.
std::unique_ptr<eng::KeyValueStore> PlayerStore(const DesktopOptions& options) {
  if (options.store) return host::OpenStore(options.store);
  eng::FileStoreSettings settings;
  settings.folder = eng::DefaultDataFolderFromEnvironment();
  return std::make_unique<eng::FileStore>(settings);
}

// The whole game: logo, menu, the map, and matches through the local platform's screen.
class FlowHost final : public Host {
 public:
  explicit FlowHost(const DesktopOptions& options)
      : store_(PlayerStore(options)),
        ledger_(options.ledger.value_or(eng::DefaultLedgerPath())),
        platform_({.ledgerPath = ledger_, .writeLedger = !ledger_.empty()}),
        installed_(*store_, platform_, quit_) {
    content::RegisterGameContent(driver_.world(), {.levelFolder = content::DefaultLevelFolder()});
    PlatformScreen::Build(driver_.world(), platform_, ledger_);
    if (options.platform) {
      driver_.LoadScene(content::kReturnScene);
      platform_.LaunchPlatform(std::make_unique<Brivel::TournamentController>());
    } else {
      driver_.LoadScene(content::kFirstScene);
    }
  }
  ~FlowHost() override { store_->Flush(); }

  eng::World& world() override { return driver_.world(); }
  void Step(const eng::sdl::WindowEvents& events, bool pressBack) override {
    events.FeedTo(world().input());
    if (pressBack) world().input().PressBack();
    driver_.Step();
  }
  bool finished() const override { return quit_; }
  void FocusChanged(bool lost) override { world().SetApplicationPaused(lost); }
  int Finish(std::ostream&, std::ostream& err) override {
    if (platform_.LedgerFailure()) err << kPrefix << "ledger: " << *platform_.LedgerFailure() << '\n';
    return kExitOk;
  }

 private:
  bool quit_ = false;
  std::unique_ptr<eng::KeyValueStore> store_;
  std::filesystem::path ledger_;
  eng::LocalPlatform platform_;
  Installed installed_;
  eng::HeadlessDriver driver_;
};

// One match entered as the platform enters it, played by the player through the window or by a bot;
// the same match the simulator plays for the same arguments.
class MatchHost final : public Host {
 public:
  explicit MatchHost(const DesktopOptions& options) : options_(options), store_(host::OpenStore(options.store)) {
    settings_.gameParams = {{"minLevel", *options.minLevel},
                            {"maxLevel", *options.maxLevel},
                            {"boosters", options.boosters.value_or("4")}};
    settings_.seed = options.seed.value_or(1);
    settings_.bot = options.bot.value_or(host::BotKind::None);
    settings_.player = !options.bot || *options.bot == host::BotKind::None;
    settings_.store = store_.get();
    settings_.ledger = options.ledger;
    session_.emplace(settings_, driver_);  // throws host::MatchRefused
  }

  eng::World& world() override { return driver_.world(); }

  void Step(const eng::sdl::WindowEvents& events, bool pressBack) override {
    inputs_.clear();
    for (const eng::sdl::PointerAction& action : events.pointer) AddPointer(action);
    if (events.back || pressBack || pauseRequested_) inputs_.push_back({0, host::InputEvent::Kind::Back});
    pauseRequested_ = false;
    session_->Step(inputs_);
  }
  bool finished() const override { return session_->ended(); }
  // A player's match pauses through the back key, which the record keeps, so that its replay pauses
  // at the same frame; a bot plays on.
  void FocusChanged(bool lost) override {
    if (lost && settings_.player && world().timeScale() > 0) pauseRequested_ = true;
  }

  int Finish(std::ostream& out, std::ostream& err) override {
    bool written = host::ReportRun(session_->Result(), options_.record, out, err, kPrefix);
    store_->Flush();
    return written ? kExitOk : kExitFileError;
  }

 private:
  // The pointer is recorded in world space, as the simulator's records keep it.
  void AddPointer(const eng::sdl::PointerAction& action) {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) return;
    eng::Vec3 at = camera->ScreenToWorldPoint(action.position);
    using Kind = host::InputEvent::Kind;
    Kind kind = action.kind == eng::sdl::PointerAction::Kind::Down ? Kind::Down
                : action.kind == eng::sdl::PointerAction::Kind::Up ? Kind::Up
                                                                   : Kind::Move;
    inputs_.push_back({0, kind, at.x, at.y});
  }

  const DesktopOptions& options_;
  std::unique_ptr<eng::KeyValueStore> store_;
  host::MatchSettings settings_;
  eng::HeadlessDriver driver_;
  std::optional<host::MatchSession> session_;
  std::vector<host::InputEvent> inputs_;
  bool pauseRequested_ = false;
};

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

struct Frames {
  std::vector<double> total, simulation, drawing;
  std::optional<double> startup;
};

void PrintBench(std::ostream& out, const Frames& frames) {
  out << "frames " << frames.total.size() << ": median " << Percentile(frames.total, 0.5) << " ms, p99 "
      << Percentile(frames.total, 0.99) << " ms (simulation median " << Percentile(frames.simulation, 0.5)
      << " ms, drawing median " << Percentile(frames.drawing, 0.5) << " ms); first frame drawn "
      << frames.startup.value_or(0) << " ms after launch\n";
}

int Play(const DesktopOptions& options, std::ostream& out, std::ostream& err, Clock::time_point launched) {
  bool measured = options.screenshot || options.benchFrames > 0 || options.fast;
  eng::sdl::WindowSettings windowSettings;
  windowSettings.vsync = !measured;
  std::optional<eng::sdl::Window> window;
  try {
    window.emplace(windowSettings);
  } catch (const eng::sdl::WindowError& error) {
    err << kPrefix << error.what() << '\n';
    return kExitNoDisplay;
  }
  eng::sdl::Painter painter(window->renderer(), {.colourSymbols = options.colourSymbols});
  eng::sdl::SceneRenderer renderer(painter, window->letterbox());
  eng::sdl::AudioPlayer audio;

  std::unique_ptr<Host> host;
  try {
    if (options.matchMode())
      host = std::make_unique<MatchHost>(options);
    else
      host = std::make_unique<FlowHost>(options);
  } catch (const host::MatchRefused& refused) {
    err << kPrefix << refused.what() << '\n';
    return kExitRefused;
  }

  eng::sdl::FrameClock clock(eng::kFixedStep);
  Frames frames;
  Clock::time_point last = Clock::now();
  // A benchmark measures after its warm-up frames, so that the board has filled.
  int frameLimit = options.screenshot ? options.frames : options.frames + options.benchFrames;
  for (int shown = 1;; ++shown) {
    Clock::time_point frameStart = Clock::now();
    eng::sdl::WindowEvents events = window->Poll();
    if (events.quit) break;
    if (events.focusLost || events.focusGained) {
      host->FocusChanged(events.focusLost);
      audio.SetPaused(events.focusLost);
    }
    int steps = measured ? 1 : clock.StepsFor(std::chrono::duration<double>(frameStart - last).count());
    last = frameStart;
    for (int step = 0; step < steps && !host->finished(); ++step) {
      bool pressBack = options.pressBackAt && host->world().frameCount() + 1 == static_cast<std::uint64_t>(*options.pressBackAt);
      host->Step(step == 0 ? events : eng::sdl::WindowEvents{}, pressBack);
    }
    audio.Play(host->world().audio());
    Clock::time_point drawStart = Clock::now();
    window->BeginFrame();
    renderer.Draw(host->world());
    if (options.screenshot && (shown >= frameLimit || host->finished())) {
      try {
        window->SaveScreenshot(*options.screenshot);
      } catch (const eng::sdl::WindowError& error) {
        err << kPrefix << error.what() << '\n';
        return kExitFileError;
      }
      break;
    }
    window->Present();
    if (!frames.startup) frames.startup = MillisecondsSince(launched);
    if (options.benchFrames > 0 && shown > options.frames) {
      frames.simulation.push_back(std::chrono::duration<double, std::milli>(drawStart - frameStart).count());
      frames.drawing.push_back(MillisecondsSince(drawStart));
      frames.total.push_back(MillisecondsSince(frameStart));
      if (shown >= frameLimit) break;
    }
    if (host->finished()) break;
  }
  if (options.benchFrames > 0) PrintBench(out, frames);
  return host->Finish(out, err);
}

}  // namespace

int RunDesktop(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               Clock::time_point launched) {
  DesktopOptions options;
  try {
    options = ParseDesktopArguments(args);
  } catch (const UsageError& error) {
    err << kPrefix << error.what() << '\n' << DesktopUsage();
    return kExitUsage;
  }
  if (options.help) {
    out << DesktopUsage();
    return kExitOk;
  }
  try {
    return Play(options, out, err, launched);
  } catch (const eng::StoreError& error) {
    err << kPrefix << error.what() << '\n';
  } catch (const std::runtime_error& error) {  // no user data folder to keep the store in
    err << kPrefix << error.what() << '\n';
  }
  return kExitFileError;
}

}  // namespace desktop
