#include "orbchain-web/WebGame.h"

#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

#include "content/ContentFolders.h"
#include "content/art/GameArt.h"
#include "content/scenes/GameContent.h"
#include "content/sound/Clips.h"
#include "host/Inputs.h"
#include "host/Installation.h"
#include "host/MatchRecord.h"
#include "host/MatchReport.h"
#include "host/MatchSession.h"
#include "host/SaveBeforeReport.h"
#include "match/TournamentController.h"
#include "orbchain-web/Probe.h"
#include "orbchain/DesktopOptions.h"
#include "orbchain/PlatformScreen.h"
#include "platform/draw/SceneRenderer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/sdl/window/FrameClock.h"
#include "platform/store/web/WebStorage.h"
#include "platform/store/web/WebStore.h"
#include "platform/tournament/LocalPlatform.h"
#include "platform/web/CanvasPainter.h"
#include "platform/web/Page.h"
#include "platform/web/WebAudio.h"

namespace webgame {
namespace {
class Game;
// The game the page's loop runs, for the page's leaving; none once it finished.
Game* runningGame = nullptr;

// Where the page keeps the player's progress, and the local platform's ledger: in the browser's storage,
// the ledger copied into the page's memory for the platform to append to, and back as the store is saved.
constexpr const char* kStoreName = "orbchain/prefs";
constexpr const char* kLedgerName = "orbchain/ledger";
constexpr const char* kLedgerPath = "/orbchain/ledger.jsonl";

// clang-format off
EM_JS(char*, orb_game_query, (), {
  const text = location.search;
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
// What the page tells its watchers (tests, the benchmark): a finished match's line and record, the
// frames measured, a fault that stopped the game.
EM_JS(void, orb_game_report, (const char* kind, const char* text), {
  globalThis.orbWeb.report(UTF8ToString(kind), UTF8ToString(text));
});
// clang-format on

void Report(const std::string& kind, const std::string& text) { orb_game_report(kind.c_str(), text.c_str()); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The pointer and the back key, in the order the page reports them.
void QueuePageEvents(const eng::web::PageEvents& events, host::Inputs& inputs) {
  for (const eng::web::PointerAction& action : events.pointer) {
    if (action.kind == eng::web::PointerAction::Kind::Down) inputs.PointerDown(action.position);
    if (action.kind == eng::web::PointerAction::Kind::Move) inputs.PointerMove(action.position);
    if (action.kind == eng::web::PointerAction::Kind::Up) inputs.PointerUp(action.position);
  }
  if (events.back) inputs.Back();
}

// What the page shows and feeds: the whole game, or one match.
class Host {
 public:
  virtual ~Host() = default;
  virtual eng::World& world() = 0;
  virtual eng::HeadlessDriver& driver() = 0;
  virtual void Queue(const eng::web::PageEvents& events) = 0;
  virtual void Step(bool pressBack) = 0;
  virtual bool finished() const = 0;
  // The page was hidden or shown again.
  virtual void VisibilityChanged(bool hidden) = 0;
  // The page is going away.
  virtual void Close() = 0;
  // Saves what there is to save and tells the page how it ended.
  virtual void Finish() = 0;
};

void FlushStore(eng::KeyValueStore& store) {
  try {
    store.Flush();
  } catch (const eng::StoreError& error) {
    Report("error", std::string("changes not saved: ") + error.what());
  }
}

// The ledger the browser keeps, in the page's memory at kLedgerPath; the path.
std::filesystem::path RestoredLedger() {
  std::filesystem::create_directories(std::filesystem::path(kLedgerPath).parent_path());
  std::optional<std::string> text = eng::ReadWebText(kLedgerName);
  std::ofstream(kLedgerPath, std::ios::binary | std::ios::trunc) << text.value_or("");
  return kLedgerPath;
}

void SaveLedger() {
  std::ifstream file(kLedgerPath, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  try {
    if (!text.empty()) eng::WriteWebText(kLedgerName, text);
  } catch (const eng::StoreError& error) {
    Report("error", std::string("ledger not saved: ") + error.what());
  }
}

// The whole game: logo, menu, the map, and matches through the local platform's screen.
class FlowHost final : public Host {
 public:
  explicit FlowHost(const desktop::DesktopOptions& options)
      : store_(std::make_unique<eng::WebStore>(kStoreName)),
        platform_({.ledgerPath = RestoredLedger(), .writeLedger = true}),
        reporting_(platform_, *store_),
        installation_({.store = store_.get(), .platform = &reporting_, .quit = [this] { quit_ = true; }}) {
    content::RegisterGameContent(driver_.world(), {.levelFolder = content::DefaultLevelFolder()});
    desktop::PlatformScreen::Build(driver_.world(), platform_, kLedgerPath, /*verifier=*/{});
    if (options.platform) {
      driver_.LoadScene(content::kReturnScene);
      platform_.LaunchPlatform(std::make_unique<Brivel::TournamentController>());
    } else {
      driver_.LoadScene(content::kFirstScene);
    }
  }

  eng::World& world() override { return driver_.world(); }
  eng::HeadlessDriver& driver() override { return driver_; }
  void Queue(const eng::web::PageEvents& events) override { QueuePageEvents(events, inputs_); }
  void Step(bool pressBack) override {
    if (pressBack) inputs_.Back();
    inputs_.DeliverToScreen(driver_);
    driver_.Step();
  }
  bool finished() const override { return quit_ || reporting_.failure(); }
  void Close() override {}
  // A page may be closed while hidden without another word: what changed is saved as it goes out of sight.
  void VisibilityChanged(bool hidden) override {
    world().SetApplicationPaused(hidden);
    if (!hidden) return;
    FlushStore(*store_);
    SaveLedger();
  }
  void Finish() override {
    if (reporting_.failure()) Report("error", *reporting_.failure());
    FlushStore(*store_);
    SaveLedger();
    Report("closed", "");
  }

 private:
  bool quit_ = false;
  std::unique_ptr<eng::KeyValueStore> store_;
  eng::LocalPlatform platform_;
  host::SaveBeforeReport reporting_;
  host::Installation installation_;
  eng::HeadlessDriver driver_;
  host::Inputs inputs_;
};

// One match entered as the platform enters it, played in the page or by a bot; the same match the
// simulator plays for the same arguments. Its line and record go to the page when it ends.
class MatchHost final : public Host {
 public:
  explicit MatchHost(const desktop::DesktopOptions& options) : store_(std::make_unique<eng::MemoryStore>()) {
    settings_.gameParams = {
        {"minLevel", *options.minLevel}, {"maxLevel", *options.maxLevel}, {"boosters", options.boosters.value_or("4")}};
    settings_.seed = options.seed.value_or(1);
    settings_.bot = options.bot.value_or(host::BotKind::None);
    settings_.player = !options.bot || *options.bot == host::BotKind::None;
    settings_.store = store_.get();
    session_.emplace(settings_, driver_);  // throws host::MatchRefused
  }

  eng::World& world() override { return driver_.world(); }
  eng::HeadlessDriver& driver() override { return driver_; }
  void Queue(const eng::web::PageEvents& events) override {
    if (settings_.player) QueuePageEvents(events, session_->inputs());
  }
  void Step(bool pressBack) override {
    if (pressBack && settings_.player) session_->inputs().Back();
    session_->Step();
  }
  bool finished() const override { return session_->ended() || closed_; }
  // Leaving the page ends the match where it stands, as closing the desktop's window does: its record
  // replays to the same unfinished line.
  void Close() override { closed_ = true; }
  // A player's match pauses through the back key, which the record keeps, so that its replay pauses at
  // the same frame; a bot plays on.
  void VisibilityChanged(bool hidden) override {
    if (hidden && settings_.player && world().timeScale() > 0) session_->inputs().Back();
  }
  void Finish() override {
    host::MatchRun run = session_->Finish();
    Report("record", host::FormatRecord(run.record));
    Report("line", host::FormatReport(run.report));
  }

 private:
  bool closed_ = false;
  std::unique_ptr<eng::KeyValueStore> store_;
  host::MatchSettings settings_;
  eng::HeadlessDriver driver_;
  std::optional<host::MatchSession> session_;
};

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

// The page's loop: real time in fixed steps (one a frame with --fast or a benchmark), the world drawn
// between the last two of them.
class Game {
 public:
  explicit Game(desktop::DesktopOptions options)
      : options_(std::move(options)),
        measured_(options_.fast || options_.benchFrames > 0),
        page_(eng::kDefaultScreenSize),
        painter_(content::art::GameArt(), {.colourSymbols = options_.colourSymbols}),
        renderer_(painter_, page_.letterbox()),
        audio_(content::sound::GameClips()) {
    if (options_.matchMode())
      host_ = std::make_unique<MatchHost>(options_);
    else
      host_ = std::make_unique<FlowHost>(options_);
    last_ = emscripten_get_now();
    SetProbed(&host_->driver(), &page_.letterbox());
  }

  // One drawn frame; false once the game has finished.
  bool Frame() {
    double start = emscripten_get_now();
    eng::web::PageEvents events = page_.Poll();
    host_->Queue(events);
    if (events.hidden || events.shown) {
      host_->VisibilityChanged(events.hidden);
      audio_.SetPaused(events.hidden);
    }
    if (events.closing) host_->Close();
    int steps = measured_ ? 1 : clock_.StepsFor((start - last_) / 1000);
    last_ = start;
    for (int step = 0; step < steps && !host_->finished(); ++step) {
      if (step + 1 == steps) renderer_.Remember(host_->world());
      bool pressBack =
          options_.pressBackAt && host_->world().frameCount() + 1 == static_cast<std::uint64_t>(*options_.pressBackAt);
      host_->Step(pressBack);
    }
    audio_.Play(host_->world().audio());
    page_.BeginFrame();
    renderer_.Draw(host_->world(), measured_ ? 1.0f : static_cast<float>(clock_.Blend()));
    if (!firstDrawn_) Report("first-frame", "");
    firstDrawn_ = true;
    Measure(start);
    if (!host_->finished()) return true;
    host_->Finish();
    return false;
  }

 private:
  // With --bench-frames N: N frames after the first --frames W, simulation and drawing together, the
  // browser's rasterizing of the canvas included.
  void Measure(double start) {
    if (options_.benchFrames <= 0) return;
    ++shown_;
    if (shown_ <= options_.frames) return;
    eng::web::Page::FinishDrawing();
    frameTimes_.push_back(emscripten_get_now() - start);
    if (static_cast<int>(frameTimes_.size()) != options_.benchFrames) return;
    std::ostringstream text;
    text << "{\"frames\":" << frameTimes_.size() << ",\"medianMs\":" << Percentile(frameTimes_, 0.5)
         << ",\"p99Ms\":" << Percentile(frameTimes_, 0.99) << "}";
    Report("bench", text.str());
  }

  desktop::DesktopOptions options_;
  bool measured_;
  eng::web::Page page_;
  eng::web::CanvasPainter painter_;
  eng::draw::SceneRenderer renderer_;
  eng::web::WebAudio audio_;
  std::unique_ptr<Host> host_;
  eng::sdl::FrameClock clock_{eng::kFixedStep};
  double last_ = 0;
  int shown_ = 0;
  bool firstDrawn_ = false;
  std::vector<double> frameTimes_;
};

// A fault that escapes a frame stops the game and is said on the page, rather than aborting the program
// with the page frozen on its last frame.
void RunFrame(void* game) {
  bool going = false;
  try {
    going = static_cast<Game*>(game)->Frame();
  } catch (const std::exception& error) {
    Report("error", error.what());
  }
  if (!going) {
    emscripten_cancel_main_loop();
    runningGame = nullptr;
  }
}

}  // namespace

std::vector<std::string> ArgumentsFromQuery(const std::string& query) {
  std::vector<std::string> args;
  std::string_view rest(query);
  if (!rest.empty() && rest.front() == '?') rest.remove_prefix(1);
  while (!rest.empty()) {
    std::size_t end = std::min(rest.find('&'), rest.size());
    std::string_view pair = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (pair.empty()) continue;
    std::size_t equals = pair.find('=');
    args.push_back("--" + Decoded(pair.substr(0, equals)));
    if (equals != std::string_view::npos) args.push_back(Decoded(pair.substr(equals + 1)));
  }
  return args;
}

void StartWebGame() {
  char* query = orb_game_query();
  std::vector<std::string> args = ArgumentsFromQuery(query);
  std::free(query);
  try {
    desktop::DesktopOptions options = desktop::ParseDesktopArguments(args);
    // The window's files and display rate have no place in a page: the page keeps its store in the
    // browser, hands a match's record to the page, and draws at the browser's rate.
    if (options.store || options.ledger || options.screenshot || options.record || options.displayHz)
      throw desktop::UsageError("store, ledger, screenshot, record and display-hz are the window's, not the page's");
    // Owned by the page's loop for the page's life.
    runningGame = new Game(std::move(options));
    emscripten_set_main_loop_arg(RunFrame, runningGame, 0, false);
  } catch (const desktop::UsageError& error) {
    Report("error", std::string("the address's options: ") + error.what());
  } catch (const host::MatchRefused& refused) {
    Report("error", refused.what());
  } catch (const eng::StoreError& error) {
    Report("error", error.what());
  }
}

}  // namespace webgame

// The page is being left: one last frame takes the page's leaving (saves the store, ends a match).
extern "C" EMSCRIPTEN_KEEPALIVE void orbchain_leave() {
  if (webgame::runningGame) webgame::RunFrame(webgame::runningGame);
}
