#include "orbchain/DesktopGame.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "content/ContentFolders.h"
#include "content/art/GameArt.h"
#include "content/scenes/GameContent.h"
#include "content/sound/Clips.h"
#include "host/Inputs.h"
#include "host/Installation.h"
#include "host/MatchRecord.h"
#include "host/MatchSession.h"
#include "host/OutputFile.h"
#include "host/PlatformMatches.h"
#include "host/SaveBeforeReport.h"
#include "host/Store.h"
#include "match/TournamentController.h"
#include "orbchain/DesktopOptions.h"
#include "orbchain/PlatformScreen.h"
#include "orbchain/WindowInput.h"
#include "platform/engine/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/sdl/audio/AudioPlayer.h"
#include "platform/sdl/window/FrameClock.h"
#include "platform/sdl/window/Painter.h"
#include "platform/sdl/window/SceneRenderer.h"
#include "platform/sdl/window/Window.h"
#include "platform/store/FileStore.h"
#include "platform/tournament/LocalPlatform.h"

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
  // The window's events wait here until the next step, whether or not the drawn frame runs one.
  virtual void Queue(const eng::sdl::WindowEvents& events) = 0;
  // One fixed step with what waits; `pressBack` adds the back key to it.
  virtual void Step(bool pressBack) = 0;
  virtual bool finished() const = 0;
  // The window lost or regained the focus.
  virtual void FocusChanged(bool lost) = 0;
  // Says how it ended; the program's exit code.
  virtual int Finish(std::ostream& out, std::ostream& err) = 0;
};

// The player's store and the ledger, which a record or a screenshot never replaces.
std::vector<std::filesystem::path> KeptOff(const DesktopOptions& options) {
  std::vector<std::filesystem::path> files;
  if (options.store)
    files.push_back(*options.store);
  else if (!options.matchMode())  // a match without a store keeps it in memory
    files.push_back(eng::DefaultDataFolderFromEnvironment() / eng::FileStoreSettings{}.fileName);
  if (options.ledger)
    files.push_back(*options.ledger);
  else if (!options.matchMode() && !eng::DefaultLedgerPath().empty())
    files.push_back(eng::DefaultLedgerPath());
  return files;
}

constexpr host::OutputKind kScreenshotOutput{"screenshot", "\x89PNG\r\n\x1a\n"};

// The player's own store: the one given, else the file in the user data folder.
std::unique_ptr<eng::KeyValueStore> PlayerStore(const DesktopOptions& options) {
  if (options.store) return host::OpenStore(options.store);
  eng::FileStoreSettings settings;
  settings.folder = eng::DefaultDataFolderFromEnvironment();
  return std::make_unique<eng::FileStore>(settings);
}

// The whole game: logo, menu, the map, and matches through the local platform's screen, each recorded
// so that its ledger line can be verified, and played by a bot when one is given.
class FlowHost final : public Host {
 public:
  explicit FlowHost(const DesktopOptions& options)
      : store_(PlayerStore(options)),
        ledger_(options.ledger.value_or(eng::DefaultLedgerPath())),
        platform_({.ledgerPath = ledger_, .writeLedger = !ledger_.empty(), .awaitEvidence = !ledger_.empty()}),
        reporting_(platform_, *store_),
        // The store, the platform and the quit handler the game's static helpers reach, for the program's life.
        installation_({.store = store_.get(), .platform = &reporting_, .quit = [this] { quit_ = true; }}),
        bot_(options.bot.value_or(host::BotKind::None)),
        matches_(platform_, driver_, bot_) {
    content::RegisterGameContent(driver_.world(), {.levelFolder = content::DefaultLevelFolder()});
    PlatformScreen& screen = PlatformScreen::Build(driver_.world(), platform_, ledger_);
    screen.starter = [this](std::map<std::string, std::string> gameParams, std::uint64_t seed) {
      matches_.Request(std::move(gameParams), seed);
    };
    if (options.platform) {
      driver_.LoadScene(content::kReturnScene);
      platform_.LaunchPlatform(std::make_unique<Brivel::TournamentController>());
    } else {
      driver_.LoadScene(content::kFirstScene);
    }
  }

  eng::World& world() override { return driver_.world(); }
  void Queue(const eng::sdl::WindowEvents& events) override { windowInput_.Queue(events, inputs_); }
  void Step(bool pressBack) override {
    if (pressBack) inputs_.Back();
    matches_.Step(inputs_);
    windowInput_.Stepped(inputs_);
  }
  bool finished() const override { return quit_ || reporting_.failure(); }
  // A recorded match pauses through the back key, which its record keeps, rather than by a pause its
  // replay would not see; a bot plays on.
  void FocusChanged(bool lost) override {
    if (!matches_.playing()) {
      world().SetApplicationPaused(lost);
    } else if (lost && bot_ == host::BotKind::None && world().timeScale() > 0) {
      inputs_.Back();
    } else if (!lost) {
      world().SetApplicationPaused(false);
    }
  }
  // The store is flushed here, not on the way out, where a failure could only be logged.
  int Finish(std::ostream&, std::ostream& err) override {
    int code = kExitOk;
    if (reporting_.failure()) {
      err << kPrefix << *reporting_.failure() << '\n';
      code = kExitFileError;
    }
    if (platform_.LedgerFailure()) {
      err << kPrefix << "ledger: " << *platform_.LedgerFailure() << '\n';
      code = kExitFileError;
    }
    try {
      store_->Flush();
    } catch (const eng::StoreError& error) {
      err << kPrefix << "changes not saved: " << error.what() << '\n';
      code = kExitFileError;
    }
    return code;
  }

 private:
  bool quit_ = false;
  std::unique_ptr<eng::KeyValueStore> store_;
  std::filesystem::path ledger_;
  eng::LocalPlatform platform_;
  host::SaveBeforeReport reporting_;
  host::Installation installation_;
  eng::HeadlessDriver driver_;
  host::BotKind bot_;
  host::PlatformMatches matches_;
  host::Inputs inputs_;
  WindowInput windowInput_;
};

// One match entered as the platform enters it, played by the player through the window or by a bot;
// the same match the simulator plays for the same arguments.
class MatchHost final : public Host {
 public:
  explicit MatchHost(const DesktopOptions& options) : options_(options), store_(host::OpenStore(options.store)) {
    settings_.gameParams = {
        {"minLevel", *options.minLevel}, {"maxLevel", *options.maxLevel}, {"boosters", options.boosters.value_or("4")}};
    settings_.seed = options.seed.value_or(1);
    settings_.bot = options.bot.value_or(host::BotKind::None);
    settings_.player = !options.bot || *options.bot == host::BotKind::None;
    settings_.store = store_.get();
    settings_.ledger = options.ledger;
    session_.emplace(settings_, driver_);  // throws host::MatchRefused
  }

  eng::World& world() override { return driver_.world(); }

  // A bot's match takes no input from the window.
  void Queue(const eng::sdl::WindowEvents& events) override {
    if (settings_.player) windowInput_.Queue(events, session_->inputs());
  }
  void Step(bool pressBack) override {
    if (pressBack && settings_.player) session_->inputs().Back();
    session_->Step();
    if (settings_.player) windowInput_.Stepped(session_->inputs());
  }
  bool finished() const override { return session_->ended(); }
  // A player's match pauses through the back key, which the record keeps, so that its replay pauses
  // at the same frame; a bot plays on.
  void FocusChanged(bool lost) override {
    if (lost && settings_.player && world().timeScale() > 0) session_->inputs().Back();
  }

  int Finish(std::ostream& out, std::ostream& err) override {
    bool written = host::ReportRun(session_->Finish(), options_.record, out, err, kPrefix, KeptOff(options_));
    return written ? kExitOk : kExitFileError;
  }

 private:
  const DesktopOptions& options_;
  std::unique_ptr<eng::KeyValueStore> store_;
  host::MatchSettings settings_;
  eng::HeadlessDriver driver_;
  std::optional<host::MatchSession> session_;
  WindowInput windowInput_;
};

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

// The benchmark: the frames shown after the warm-up, split into simulation and drawing.
class Bench final : public FrameWatcher {
 public:
  Bench(const DesktopOptions& options, Clock::time_point launched, const eng::sdl::Painter& painter,
        const eng::sdl::SceneRenderer& renderer)
      : options_(options), launched_(launched), painter_(painter), renderer_(renderer) {}

  bool Shown(int shown, Clock::time_point start, Clock::time_point drawStart) override {
    if (!startup_) startup_ = MillisecondsSince(launched_);
    if (shown <= options_.frames) return true;  // the board fills first
    simulation_.push_back(std::chrono::duration<double, std::milli>(drawStart - start).count());
    drawing_.push_back(MillisecondsSince(drawStart));
    total_.push_back(MillisecondsSince(start));
    calls_.push_back(painter_.lastFrame().calls);
    pieces_.push_back(painter_.lastFrame().pieces);
    composed_.push_back(static_cast<double>(renderer_.composedPieces()));
    if (painter_.lastFrame().layerDraws > 0) ++layerFrames_;  // the layer, or it and its background
    return shown < options_.frames + options_.benchFrames;
  }

  void Print(std::ostream& out) const {
    out << "frames " << total_.size() << ": median " << Percentile(total_, 0.5) << " ms, p99 "
        << Percentile(total_, 0.99) << " ms (simulation median " << Percentile(simulation_, 0.5)
        << " ms, drawing median " << Percentile(drawing_, 0.5) << " ms, min " << Percentile(drawing_, 0) << " ms, max "
        << Percentile(drawing_, 1) << " ms); first frame drawn " << startup_.value_or(0)
        << " ms after launch; draw calls a frame: median " << Percentile(calls_, 0.5) << " for "
        << Percentile(pieces_, 0.5) << " pieces, " << Percentile(composed_, 0.5)
        << " more from the cached layer, drawn anew in " << layerFrames_ << " frames\n";
  }

 private:
  const DesktopOptions& options_;
  Clock::time_point launched_;
  const eng::sdl::Painter& painter_;
  const eng::sdl::SceneRenderer& renderer_;
  std::vector<double> total_, simulation_, drawing_, calls_, pieces_, composed_;
  int layerFrames_ = 0;
  std::optional<double> startup_;
};

// The screenshot: what is drawn at the given frame, or when the match ends sooner, instead of showing it.
class Screenshot final : public FrameWatcher {
 public:
  Screenshot(const DesktopOptions& options, const eng::sdl::Window& window, std::ostream& err)
      : options_(options), window_(window), err_(err) {}

  bool Drawn(int shown, bool finished) override {
    if (shown < options_.frames && !finished) return true;
    try {
      host::WriteOutputFile(*options_.screenshot, window_.ScreenshotPng(), kScreenshotOutput, KeptOff(options_));
    } catch (const eng::sdl::WindowError& error) {
      err_ << kPrefix << error.what() << '\n';
      failed = true;
    } catch (const host::OutputError& error) {
      err_ << kPrefix << error.what() << '\n';
      failed = true;
    }
    return false;
  }

  bool failed = false;

 private:
  const DesktopOptions& options_;
  const eng::sdl::Window& window_;
  std::ostream& err_;
};

// Game steps for a drawn frame: the real time that passed in whole steps; one a frame when measuring;
// 1/HZ s a frame when a display rate is given.
class Pace {
 public:
  explicit Pace(const DesktopOptions& options)
      : options_(options), measured_(options.screenshot || options.benchFrames > 0 || options.fast) {}
  bool vsync() const { return !measured_ && !options_.displayHz; }
  int StepsFor(Clock::time_point frameStart) {
    double elapsed = std::chrono::duration<double>(frameStart - last_).count();
    last_ = frameStart;
    if (options_.displayHz) return clock_.StepsFor(1.0 / *options_.displayHz);
    return measured_ ? 1 : clock_.StepsFor(elapsed);
  }
  // Where between the last two steps a drawn frame stands; a measured frame shows the last step's state.
  float Blend() const { return measured_ ? 1.0f : static_cast<float>(clock_.Blend()); }

 private:
  const DesktopOptions& options_;
  bool measured_;
  eng::sdl::FrameClock clock_{eng::kFixedStep};
  Clock::time_point last_ = Clock::now();
};

int Play(const DesktopOptions& options, std::ostream& out, std::ostream& err, Clock::time_point launched,
         FrameWatcher* watcher) {
  // A file that could not be written is refused before anything runs.
  if (options.record) host::CheckRecordPath(*options.record, KeptOff(options));
  if (options.screenshot) host::CheckOutputPath(*options.screenshot, kScreenshotOutput, KeptOff(options));
  Pace pace(options);
  eng::sdl::WindowSettings windowSettings;
  windowSettings.vsync = pace.vsync();
  windowSettings.allowOffscreen = options.screenshot || options.benchFrames > 0;
  std::optional<eng::sdl::Window> window;
  try {
    window.emplace(windowSettings);
  } catch (const eng::sdl::WindowError& error) {
    err << kPrefix << error.what() << '\n';
    return kExitNoDisplay;
  }
  eng::sdl::Painter painter(window->renderer(), content::art::GameArt(), {.colourSymbols = options.colourSymbols});
  eng::sdl::SceneRenderer renderer(painter, window->letterbox());
  // ORBCHAIN_DRAW=direct draws every piece every frame: the picture composing is compared with.
  if (const char* draw = std::getenv("ORBCHAIN_DRAW"); draw && std::string_view(draw) == "direct")
    renderer.SetComposing(false);
  eng::sdl::AudioPlayer audio(content::sound::GameClips());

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

  Bench bench(options, launched, painter, renderer);
  Screenshot screenshot(options, *window, err);
  std::vector<FrameWatcher*> watchers;
  if (options.benchFrames > 0) watchers.push_back(&bench);
  if (options.screenshot) watchers.push_back(&screenshot);
  if (watcher) watchers.push_back(watcher);
  auto pressBack = [&] {
    return options.pressBackAt && host->world().frameCount() + 1 == static_cast<std::uint64_t>(*options.pressBackAt);
  };
  bool going = true;
  for (int shown = 1; going; ++shown) {
    Clock::time_point frameStart = Clock::now();
    eng::sdl::WindowEvents events = window->Poll();
    if (events.quit) break;
    int steps = pace.StepsFor(frameStart);
    host->Queue(events);
    if (events.focusLost || events.focusGained) {
      host->FocusChanged(events.focusLost);
      audio.SetPaused(events.focusLost);
    }
    for (int step = 0; step < steps && !host->finished(); ++step) {
      if (step + 1 == steps) renderer.Remember(host->world());
      host->Step(pressBack());
    }
    audio.Play(host->world().audio());

    Clock::time_point drawStart = Clock::now();
    painter.BeginFrame();
    renderer.Draw(host->world(), pace.Blend());
    for (FrameWatcher* w : watchers) going = w->Drawn(shown, host->finished()) && going;
    if (!going) break;
    window->Present();
    for (FrameWatcher* w : watchers) going = w->Shown(shown, frameStart, drawStart) && going;
    going = going && !host->finished();
  }
  if (options.benchFrames > 0) bench.Print(out);
  int code = host->Finish(out, err);  // saves what the game changed, whatever else failed
  return screenshot.failed ? kExitFileError : code;
}

}  // namespace

int RunDesktop(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Clock::time_point launched,
               FrameWatcher* watcher) {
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
    return Play(options, out, err, launched, watcher);
  } catch (const eng::StoreError& error) {
    err << kPrefix << error.what() << '\n';
  } catch (const std::runtime_error& error) {  // a record or screenshot refused, no user data folder
    err << kPrefix << error.what() << '\n';
  }
  return kExitFileError;
}

}  // namespace desktop
