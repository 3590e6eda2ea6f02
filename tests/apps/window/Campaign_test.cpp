// The campaign in a real window (under a virtual display), walked with real clicks as a player walks it:
// the menu's Levels, the map, the shop, a level's match played through the mouse by the greedy bot's
// choices, its result and the map again, also after a relaunch on the same store. What the tests read
// is what the window drew: texts by their shape and the stars and locks by their colours.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/scenes/GameContent.h"
#include "host/bots/Board.h"
#include "host/bots/Bots.h"
#include "match/CompleteDialog.h"
#include "match/MainController.h"
#include "orbchain/DesktopGame.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/LevelController.h"
#include "progress/ShopDialog.h"
#include "shell/DialogController.h"
#include "shell/ScreenFader.h"
#include "shell/Toast.h"
#include "tests/apps/window/Pictures.h"
#include "tests/apps/window/SdlEvents.h"
#include "ui/LevelButton.h"

namespace {

namespace fs = std::filesystem;
using window_test::Picture;
using window_test::Rgb;

// A text as the window draws it: enough to find it in a screenshot by its shape.
struct DrawnText {
  std::string text;
  int points = 0;  // the size the window opens the font at
  bool bold = false;
  eng::ScreenRect rect;
};

std::optional<eng::ScreenRect> RectOf(const eng::SceneObject& object) {
  std::optional<eng::UiFrame> frame = eng::FrameOf(object);
  if (!frame) return std::nullopt;
  return frame->screenRect();
}

const eng::UiText* TextUnder(const eng::SceneObject& object) {
  if (auto* text = object.GetComponent<eng::UiText>()) return text;
  for (const eng::Transform* child : object.transform().children())
    if (const eng::UiText* text = TextUnder(child->gameObject())) return text;
  return nullptr;
}

// The window keeps its first size here, so a board pixel is a window pixel.
DrawnText Drawn(const eng::SceneObject& object) {
  DrawnText drawn;
  const eng::UiText* label = TextUnder(object);
  std::optional<eng::UiFrame> frame = label ? eng::FrameOf(label->gameObject()) : std::nullopt;
  if (!frame) return drawn;
  drawn.text = label->text;
  drawn.points = static_cast<int>(std::lround(label->fontSize * frame->scale.y * 0.85f));
  drawn.bold = label->bold;
  drawn.rect = frame->screenRect();
  return drawn;
}

float Reads(const Picture& picture, const DrawnText& drawn) {
  return window_test::TextMatch(picture, drawn.text, drawn.points, drawn.rect, drawn.bold);
}

// A star as drawn: the lit gold, or the dim slate of one not earned.
bool LooksLit(const Picture& picture, const eng::ScreenRect& star) {
  Rgb c = picture.Mean(star.center(), 4);
  return c.r > 0.8f && c.g > 0.65f && c.b < 0.5f;
}

int LitStars(const Picture& picture, const std::vector<eng::ScreenRect>& stars) {
  int lit = 0;
  for (const eng::ScreenRect& star : stars) lit += LooksLit(picture, star);
  return lit;
}

SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 1024; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  return nullptr;
}

// Board pixels (origin bottom-left) to the window's (origin top-left), at the window's first size.
eng::Vec2 InWindow(eng::Vec2 board) { return {board.x, eng::kDefaultScreenSize.y - board.y}; }

void PushMouse(Uint32 type, eng::Vec2 board) {
  if (type == SDL_MOUSEMOTION)
    window_test::PushMotion(InWindow(board));
  else
    window_test::PushButton(type, InWindow(board));
}

void PushBackKey() { window_test::PushKey(SDLK_ESCAPE); }

Brivel::Dialog* OpenDialog() {
  auto* dialogs = Brivel::DialogController::instance;
  return dialogs ? dialogs->current.get() : nullptr;
}

template <class D>
D* Open() {
  return dynamic_cast<D*>(OpenDialog());
}

bool Settled() { return !Brivel::ScreenFader::instance || Brivel::ScreenFader::instance->IsIdle(); }

eng::SceneObject* LevelButtonObject(int level) { return eng::World::Current().Find("Level" + std::to_string(level)); }

// The map as drawn: each level's stars, and its padlock when it shows one.
struct MapSeen {
  std::map<int, std::vector<eng::ScreenRect>> stars;
  std::map<int, bool> lockShown;
  std::map<int, eng::ScreenRect> lock;
};

MapSeen SeeMap(int levels) {
  MapSeen seen;
  for (int level = 1; level <= levels; ++level) {
    eng::SceneObject* button = LevelButtonObject(level);
    if (!button) continue;
    auto* levelButton = button->GetComponent<Brivel::ui::LevelButton>();
    for (const auto& star : levelButton->stars)
      if (std::optional<eng::ScreenRect> rect = RectOf(*star)) seen.stars[level].push_back(*rect);
    seen.lockShown[level] = levelButton->lockIcon->activeInHierarchy();
    if (std::optional<eng::ScreenRect> rect = RectOf(*levelButton->lockIcon)) seen.lock[level] = *rect;
  }
  return seen;
}

// The result dialog as drawn.
struct ResultSeen {
  bool won = false;
  int starsEarned = -1;
  int unlockedAfter = 0;
  DrawnText title;
  std::vector<eng::ScreenRect> stars;
};

ResultSeen SeeResult(const Brivel::CompleteDialog& result) {
  ResultSeen seen{result.won, result.starsEarned, Brivel::LevelController::GetUnlockLevel(), Drawn(*result.title), {}};
  for (const auto& star : result.stars)
    if (std::optional<eng::ScreenRect> rect = RectOf(*star)) seen.stars.push_back(*rect);
  return seen;
}

// A walk through the game: steps run one after another, each on every shown frame until it says it is done;
// the events a step pushes reach the next frame. A step that takes too long ends the walk where it stands.
class Walk final : public desktop::FrameWatcher {
 public:
  using Step = std::function<bool()>;
  static constexpr int kRetryFrames = 30, kStepFrames = 1200, kMatchFrames = 12000;

  explicit Walk(fs::path folder) : folder_(std::move(folder)) {}

  // `frames` is how long the step may take before the walk gives up.
  void Then(std::string what, Step step, int frames = kStepFrames) {
    steps_.push_back({std::move(what), std::move(step), frames});
  }

  // Does `act` until `done`, again now and then when a try came too early; `act` says whether it acted.
  void Until(std::string what, std::function<bool()> act, std::function<bool()> done) {
    Then(std::move(what), [this, act = std::move(act), done = std::move(done)] {
      if (done()) return true;
      if (sinceTap_ >= kRetryFrames && Settled() && act()) sinceTap_ = 0;
      return false;
    });
  }
  // Presses the object's centre once it shows in full, again now and then until `done`.
  void Tap(std::string what, std::function<eng::SceneObject*()> find, std::function<bool()> done) {
    Until(
        std::move(what),
        [find = std::move(find)] {
          eng::SceneObject* object = find();
          if (!object || !object->activeInHierarchy()) return false;
          eng::UiGroupState group = eng::GroupStateOf(*object);
          std::optional<eng::ScreenRect> rect = RectOf(*object);
          if (group.alpha < 0.99f || !group.interactable || !rect) return false;
          PushMouse(SDL_MOUSEBUTTONDOWN, rect->center());
          PushMouse(SDL_MOUSEBUTTONUP, rect->center());
          return true;
        },
        std::move(done));
  }
  void Wait(int frames) {
    Then(
        "wait", [this, frames] { return inStep_ >= frames; }, frames + 1);
  }
  // The next drawn frame is written to the folder as NAME.png; `see` then notes what the picture shows.
  void Capture(
      const std::string& name, std::function<void()> see = [] {}) {
    Then("capture " + name, [this, name, see = std::move(see)] {
      if (inStep_ == 0) capture_ = Pending{folder_ / (name + ".png"), see};
      return !capture_;
    });
  }

  bool Drawn(int, bool) override {
    if (capture_) {
      Save(capture_->file);
      capture_->see();
    }
    capture_.reset();
    return true;
  }

  bool Shown(int, std::chrono::steady_clock::time_point, std::chrono::steady_clock::time_point) override {
    ++sinceTap_;
    if (CloseTutorial()) return true;
    if (next_ >= steps_.size()) return false;
    if (steps_[next_].run()) {
      ++next_;
      inStep_ = 0;
    } else if (++inStep_ > steps_[next_].frames) {
      return false;
    }
    return next_ < steps_.size() || capture_.has_value();
  }

  bool done() const { return next_ >= steps_.size(); }
  std::string stoppedAt() const { return done() ? "" : steps_[next_].what; }

 private:
  struct Named {
    std::string what;
    Step run;
    int frames;
  };
  struct Pending {
    fs::path file;
    std::function<void()> see;
  };

  // The tutorial opens by itself on a fresh store: closed as a player would.
  bool CloseTutorial() {
    eng::SceneObject* tutorial = eng::World::Current().Find("Tutorial");
    if (!tutorial || !tutorial->activeInHierarchy()) return false;
    if (sinceTap_ >= kRetryFrames)
      if (std::optional<eng::ScreenRect> rect =
              RectOf(tutorial->transform().Find("Panel")->Find("Close")->gameObject())) {
        PushMouse(SDL_MOUSEBUTTONDOWN, rect->center());
        PushMouse(SDL_MOUSEBUTTONUP, rect->center());
        sinceTap_ = 0;
      }
    return true;
  }

  static void Save(const fs::path& file) {
    SDL_Renderer* renderer = SDL_GetRenderer(TheWindow());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels, surface->pitch);
    IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
  }

  fs::path folder_;
  std::vector<Named> steps_;
  std::size_t next_ = 0;
  int inStep_ = 0, sinceTap_ = kRetryFrames;
  std::optional<Pending> capture_;
};

// The greedy bot's choices for the open match, played through the mouse: its pointer in world space is
// turned into the window's pixels through the game camera, as the window turns it back.
class MouseBot {
 public:
  void Act() {
    eng::World& world = eng::World::Current();
    eng::Camera* camera = eng::Camera::main();
    if (!camera) return;
    events_.clear();
    bot_.Act(watcher_.Observe(world), world.frameCount() + 1, events_);
    for (const host::InputEvent& event : events_) {
      eng::Vec3 screen = camera->WorldToScreenPoint({event.x, event.y, 0});
      eng::Vec2 board{screen.x, screen.y};
      if (event.kind == host::InputEvent::Kind::Down) PushMouse(SDL_MOUSEBUTTONDOWN, board);
      if (event.kind == host::InputEvent::Kind::Move) PushMouse(SDL_MOUSEMOTION, board);
      if (event.kind == host::InputEvent::Kind::Up) PushMouse(SDL_MOUSEBUTTONUP, board);
    }
  }

 private:
  host::BoardWatcher watcher_;
  host::GreedyBot bot_;
  std::vector<host::InputEvent> events_;
};

eng::SceneObject* ResultButton(const char* name) {
  auto* result = Open<Brivel::CompleteDialog>();
  eng::Transform* button = result ? result->mapButtons->transform().Find(name) : nullptr;
  return button ? &button->gameObject() : nullptr;
}

bool InScene(int scene) { return eng::World::Current().activeSceneIndex() == scene && Settled(); }

bool Playing() {
  auto* match = Brivel::MainController::instance;
  return InScene(content::kGameScene) && match && match->status == Brivel::MainController::Status::Playing;
}

// For the README: a copy of a screenshot in the folder ORB_SHOTS_DIR names, when it does.
void KeepShot(const fs::path& file, const std::string& name) {
  if (const char* folder = std::getenv("ORB_SHOTS_DIR"))
    if (fs::exists(file)) fs::copy_file(file, fs::path(folder) / name, fs::copy_options::overwrite_existing);
}

class CampaignWindow : public ::testing::Test {
 protected:
  static constexpr int kShownLevels = 3;  // the lowest levels, which the map shows at its first scroll

  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  int Run(Walk& walk, const fs::path& store) {
    std::ostringstream out, err;
    int code =
        desktop::RunDesktop({"--fast", "--store", store.string(), "--ledger", (folder_ / "ledger.jsonl").string()}, out,
                            err, std::chrono::steady_clock::now(), &walk);
    if (code != desktop::kExitOk) ADD_FAILURE() << err.str();
    return code;
  }

  // From the first scene to the map.
  static void ToMap(Walk& walk) {
    walk.Tap(
        "the menu's Levels", [] { return eng::World::Current().Find("Levels"); },
        [] { return InScene(content::kMapScene); });
  }
  static void PlayLevel1(Walk& walk) {
    walk.Tap(
        "level 1 on the map", [] { return LevelButtonObject(1); }, Playing);
  }

  fs::path folder_ = fs::temp_directory_path() / ("orbchain-campaign-" + std::to_string(::getpid()));
};

// The black screen once met: the back key closed the shop, and level 1 then opened on a black window.
// The match must open with its board drawn and play to a win; the map then shows level 1's stars and
// level 2 open, as it does after a relaunch on the same store, where a locked level says what opens it.
TEST_F(CampaignWindow, AWinOnTheMapOpensTheNextLevelAndKeepsItsStarsAcrossARelaunch) {
  fs::path store = folder_ / "prefs.db";
  ResultSeen result;
  MapSeen afterWin, afterRelaunch;
  MouseBot bot;

  Walk first(folder_);
  first.Then("the menu shows", [] {
    eng::SceneObject* levels = eng::World::Current().Find("Levels");
    return levels && levels->activeInHierarchy() && eng::GroupStateOf(*levels).alpha > 0.99f && Settled();
  });
  first.Capture("first-scene");
  ToMap(first);
  first.Tap(
      "the map's Shop", [] { return eng::World::Current().Find("Shop"); },
      [] { return Open<Brivel::ShopDialog>() != nullptr; });
  first.Wait(40);
  first.Capture("shop");
  first.Until(
      "the back key closes the shop",
      [] {
        PushBackKey();
        return true;
      },
      [] { return Open<Brivel::ShopDialog>() == nullptr; });
  PlayLevel1(first);
  first.Wait(240);  // the chain rolls in
  // A mouse hovering over the chain's front ball shows the aim guide in the picture of the match.
  first.Then("hover over the chain", [] {
    host::BoardWatcher watcher;
    const host::BoardView& board = watcher.Observe(eng::World::Current());
    if (board.paths.empty() || board.paths[0].balls.empty()) return false;
    eng::Vec3 at = eng::Camera::main()->WorldToScreenPoint(board.paths[0].balls.front().position);
    PushMouse(SDL_MOUSEMOTION, {at.x, at.y});
    return true;
  });
  first.Wait(2);
  first.Capture("match");
  first.Then(
      "play level 1 to its result",
      [&] {
        if (Open<Brivel::CompleteDialog>()) return true;
        bot.Act();
        return false;
      },
      Walk::kMatchFrames);
  first.Wait(150);  // the dialog opens and counts the score up
  first.Capture("won", [&] { result = SeeResult(*Open<Brivel::CompleteDialog>()); });
  first.Tap(
      "the result's Map", [] { return ResultButton("Map"); }, [] { return InScene(content::kMapScene); });
  first.Wait(30);
  first.Capture("map-after-win", [&] { afterWin = SeeMap(kShownLevels); });
  ASSERT_EQ(Run(first, store), desktop::kExitOk);
  ASSERT_TRUE(first.done()) << "the walk stopped at: " << first.stoppedAt();

  Picture match(folder_ / "match.png");
  ASSERT_TRUE(match.loaded());
  for (const char* shot : {"first-scene.png", "match.png", "shop.png"}) KeepShot(folder_ / shot, shot);
  {
    // Drawn, not black: most of the board is lit, in more than one colour.
    int dark = 0, samples = 0;
    float lightest = 0, darkest = 1;
    for (float y = 20; y < 940; y += 10)
      for (float x = 20; x < 520; x += 10) {
        float l = match.At(x, y).luminance();
        dark += l < 0.03f, ++samples, lightest = std::max(lightest, l), darkest = std::min(darkest, l);
      }
    EXPECT_LT(dark, samples / 10) << "of " << samples << " samples are black";
    EXPECT_GT(lightest - darkest, 0.3f);
  }

  Picture won(folder_ / "won.png");
  ASSERT_TRUE(won.loaded());
  KeepShot(folder_ / "won.png", "won.png");
  ASSERT_TRUE(result.won) << "the greedy bot lost level 1";
  EXPECT_EQ(result.title.text, Brivel::CompleteDialog::kWonTitle);
  EXPECT_GT(Reads(won, result.title), 0.6f) << result.title.text;
  ASSERT_EQ(result.stars.size(), 3u);
  EXPECT_GE(result.starsEarned, 1);
  for (std::size_t i = 0; i < result.stars.size(); ++i)
    EXPECT_EQ(LooksLit(won, result.stars[i]), static_cast<int>(i) < result.starsEarned) << "star " << i + 1;

  Picture map(folder_ / "map-after-win.png");
  ASSERT_TRUE(map.loaded());
  EXPECT_EQ(LitStars(map, afterWin.stars[1]), result.starsEarned);
  EXPECT_FALSE(afterWin.lockShown[2]);
  EXPECT_TRUE(afterWin.lockShown[3]);

  // The same store again: what the win opened is still open, and a locked level says what opens it.
  DrawnText toast;
  Walk second(folder_);
  ToMap(second);
  second.Wait(30);
  second.Capture("map", [&] { afterRelaunch = SeeMap(kShownLevels); });
  second.Tap(
      "locked level 3", [] { return LevelButtonObject(3); },
      [] { return Brivel::Toast::instance && Brivel::Toast::instance->isShowing; });
  second.Wait(20);
  second.Capture("locked", [&] { toast = Drawn(*Brivel::Toast::instance->messageTransform); });
  ASSERT_EQ(Run(second, store), desktop::kExitOk);
  ASSERT_TRUE(second.done()) << "the walk stopped at: " << second.stoppedAt();

  Picture relaunched(folder_ / "map.png"), locked(folder_ / "locked.png");
  ASSERT_TRUE(relaunched.loaded() && locked.loaded());
  KeepShot(folder_ / "map.png", "map.png");
  EXPECT_EQ(LitStars(relaunched, afterRelaunch.stars[1]), result.starsEarned);
  EXPECT_EQ(LitStars(relaunched, afterRelaunch.stars[2]), 0);
  EXPECT_FALSE(afterRelaunch.lockShown[2]);
  EXPECT_TRUE(afterRelaunch.lockShown[3]);
  // The padlock is drawn where it shows and stands upright: the shackle's arch at its top, the body at its foot.
  auto metal = [&](int level, float y) {
    const eng::ScreenRect& lock = afterRelaunch.lock[level];
    return relaunched.Mean({lock.center().x, lock.y + y}, 1).luminance() > 0.5f;
  };
  const float lockHeight = afterRelaunch.lock[3].height;
  EXPECT_TRUE(metal(3, lockHeight - 4)) << "the shackle's top";
  EXPECT_TRUE(metal(3, 4)) << "the body's foot";
  EXPECT_FALSE(metal(2, 4)) << "an open level's padlock";

  EXPECT_EQ(toast.text, Brivel::LevelController::LockedMessage(3));
  EXPECT_GT(Reads(locked, toast), 0.6f) << toast.text;
}

// The map's list scrolls under its top bar: no part of a level button under the bar may show through
// around the coins and Home; the bar is drawn in its own colour there.
TEST_F(CampaignWindow, TheMapsTopBarHidesTheLevelButtonsScrolledUnderIt) {
  eng::Color barColor;
  std::vector<eng::ScreenRect> hidden, barWidgets;
  Walk walk(folder_);
  ToMap(walk);
  walk.Wait(60);
  walk.Capture("map-top", [&] {
    eng::SceneObject* backdrop = eng::World::Current().Find("TopBarBackdrop");
    if (!backdrop) return;
    std::optional<eng::ScreenRect> bar = RectOf(*backdrop);
    if (!bar) return;
    barColor = backdrop->GetComponent<eng::UiImage>()->color;
    for (const char* name : {"Coins", "Home"})
      if (eng::SceneObject* widget = eng::World::Current().Find(name))
        if (std::optional<eng::ScreenRect> rect = RectOf(*widget)) barWidgets.push_back(*rect);
    for (int level = 1; LevelButtonObject(level); ++level)
      if (std::optional<eng::ScreenRect> rect = RectOf(*LevelButtonObject(level))) {
        eng::ScreenRect under = rect->Intersect(*bar);
        if (under.width > 8 && under.height > 8) hidden.push_back(under);
      }
  });
  ASSERT_EQ(Run(walk, folder_ / "prefs.db"), desktop::kExitOk);
  ASSERT_TRUE(walk.done()) << "the walk stopped at: " << walk.stoppedAt();

  Picture map(folder_ / "map-top.png");
  ASSERT_TRUE(map.loaded());
  ASSERT_FALSE(hidden.empty()) << "no level button reaches under the top bar at the map's first scroll";
  auto nearWidget = [&](eng::Vec2 point) {
    return std::any_of(barWidgets.begin(), barWidgets.end(), [point](const eng::ScreenRect& rect) {
      return eng::ScreenRect{rect.x - 6, rect.y - 6, rect.width + 12, rect.height + 12}.Contains(point);
    });
  };
  int looked = 0;
  for (const eng::ScreenRect& under : hidden)
    for (float y = under.y + 2; y < under.y + under.height - 2; y += 4)
      for (float x = under.x + 2; x < under.x + under.width - 2; x += 4) {
        if (nearWidget({x, y})) continue;
        ++looked;
        Rgb seen = map.At(x, y);
        ASSERT_LT(std::abs(seen.r - barColor.r) + std::abs(seen.g - barColor.g) + std::abs(seen.b - barColor.b), 0.06f)
            << "a level button shows through the top bar at " << x << "," << y;
      }
  EXPECT_GT(looked, 0) << "the buttons under the bar are all behind the coins and Home";
}

// A match that runs into the hole: the result says so, lights no star and opens nothing.
TEST_F(CampaignWindow, ALossOnTheMapSaysTheChainReachedTheHoleWithNoStars) {
  ResultSeen result;
  Walk walk(folder_);
  ToMap(walk);
  PlayLevel1(walk);
  walk.Then(
      "wait for the chain to reach the hole", [] { return Open<Brivel::CompleteDialog>() != nullptr; },
      Walk::kMatchFrames);
  walk.Wait(150);
  walk.Capture("lost", [&] { result = SeeResult(*Open<Brivel::CompleteDialog>()); });
  ASSERT_EQ(Run(walk, folder_ / "prefs.db"), desktop::kExitOk);
  ASSERT_TRUE(walk.done()) << "the walk stopped at: " << walk.stoppedAt();

  Picture lost(folder_ / "lost.png");
  ASSERT_TRUE(lost.loaded());
  KeepShot(folder_ / "lost.png", "lost.png");
  EXPECT_FALSE(result.won);
  EXPECT_EQ(result.title.text, Brivel::CompleteDialog::kLostTitle);
  EXPECT_GT(Reads(lost, result.title), 0.6f) << result.title.text;
  EXPECT_EQ(result.starsEarned, 0);
  EXPECT_EQ(LitStars(lost, result.stars), 0);
  EXPECT_EQ(result.unlockedAfter, 1);
}

}  // namespace
