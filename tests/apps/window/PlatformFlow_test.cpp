// The whole game in a real window (under a virtual display) opened on the local platform's screen, where an
// operator starts matches with the screen's own Start button and a bot plays them: every match of the
// process is the match a fresh process plays for its seed, and every ledger line it leaves is verified.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "orbchain/DesktopGame.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/sdl/window/Window.h"
#include "platform/tournament/Ledger.h"
#include "tests/apps/window/SdlEvents.h"
#include "tests/apps/window/WindowTestSupport.h"

namespace {

using window_test::PushButton;

namespace fs = std::filesystem;

// RunDesktop opens the window itself and hands out no handle, so the window is looked up by id.
// SDL's ids start at 1; with several windows the highest id below 256 wins, and with none the
// result is null.
SDL_Window* TheWindow() {
  SDL_Window* found = nullptr;
  for (Uint32 id = 1; id < 256; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) found = window;
  return found;
}

// Searches depth first, the object itself before its children, and returns null when there is no
// text in the whole subtree.
const eng::UiText* TextUnder(const eng::SceneObject& object) {
  if (auto* text = object.GetComponent<eng::UiText>()) return text;
  for (const eng::Transform* child : object.transform().children())
    if (const eng::UiText* text = TextUnder(child->gameObject())) return text;
  return nullptr;
}

// The search moves on by one character, so overlapping hits count as well: "aa" is found twice in
// "aaa".
int Count(const std::string& text, const std::string& word) {
  int count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

// Presses the screen's Start button each time the screen shows, until `matches` have been played, then
// waits for the screen to show every line verified.
class Operator final : public desktop::FrameWatcher {
 public:
  explicit Operator(int matches) : matches_(matches) {}

  // Runs as a small state machine over the shown frames: a pending release goes first, then a
  // hidden panel means that a match plays, and a visible one means waiting, pressing or reading
  // the ledger. Returning false ends the run.
  bool Shown(int shown, std::chrono::steady_clock::time_point, std::chrono::steady_clock::time_point) override {
    // The release is sent one call after its press, so the two fall on different drawn frames.
    if (release_) {
      PushButton(SDL_MOUSEBUTTONUP, *release_);
      release_.reset();
      return true;
    }
    eng::World& world = eng::World::Current();
    eng::SceneObject* panel = world.Find("PlatformPanel");
    bool showing = panel && panel->activeInHierarchy();
    if (!showing) {
      waiting_ = false;  // a match plays
      return shown < kGiveUpFrames;
    }
    if (!waiting_) {
      // Entered once for each time the screen appears, so a repeated press on the same screen
      // counts no extra match. For two matches the first showing has no press behind it and leaves
      // `played` at 0; the second makes it 1 and the third 2.
      waiting_ = true;
      since_ = shown;
      if (pressed_ > 0) ++played;
    }
    if (played == matches_) {
      const eng::UiText* ledger = TextUnder(*world.Find("Ledger"));
      screenText = ledger ? ledger->text : "";
      // The two spaces are part of the search, so "verified" inside a longer word does not count.
      if (Count(screenText, "  verified") == matches_) return false;
    } else if (shown - since_ > kSettleFrames && shown - lastPress_ > kRetryFrames) {
      // The screen must have been up for more than 20 frames and the last press more than 30
      // frames ago, so a press that had no effect is repeated.
      Press(*world.Find("Start"), shown);
    }
    // At the limit the run ends by itself, and the test then reports too few matches instead of
    // hanging.
    return shown < kGiveUpFrames;
  }

  int played = 0;
  std::string screenText;

 private:
  static constexpr int kSettleFrames = 20, kRetryFrames = 30, kGiveUpFrames = 20000;

  void Press(const eng::SceneObject& button, int shown) {
    std::optional<eng::UiFrame> frame = eng::FrameOf(button);
    if (!frame) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(TheWindow(), &w, &h);
    // The frame is in board coordinates while SDL events carry window pixels, so the centre goes
    // through the letterbox for the window's present size.
    eng::Vec2 at = eng::sdl::Letterbox::Fit(eng::kDefaultScreenSize, {static_cast<float>(w), static_cast<float>(h)})
                       .ToWindow(frame->screenRect().center());
    PushButton(SDL_MOUSEBUTTONDOWN, at);
    release_ = at;
    lastPress_ = shown;
    ++pressed_;
  }

  int matches_;
  // The far negative start of `lastPress_` lets the first press wait only for the screen to
  // settle, not for the retry gap.
  int pressed_ = 0, lastPress_ = -1000, since_ = 0;
  bool waiting_ = false;
  std::optional<eng::Vec2> release_;
};

// Reads one value from a line of flat JSON. For "score" the key with its two quotes and colon is 5
// + 3 = 8 characters long; a quoted value then skips its opening quote. The value ends at the next
// comma, quote or brace, and a missing name gives an empty string.
std::string Field(const std::string& line, const std::string& name) {
  std::size_t at = line.find("\"" + name + "\":");
  if (at == std::string::npos) return "";
  at += name.size() + 3;
  if (line[at] == '"') ++at;
  return line.substr(at, line.find_first_of(",\"}", at) - at);
}

TEST(PlatformFlowWindow, TwoBotMatchesStartedFromThePlatformScreenAreTheFreshProcessesMatchesAndBothVerified) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  fs::path folder = fs::temp_directory_path() / ("orbchain-platform-flow-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  fs::path ledger = folder / "ledger.jsonl";
  Operator player(2);
  std::ostringstream out, err;
  int code = desktop::RunDesktop({"--platform", "--bot", "greedy", "--fast", "--store", (folder / "prefs.db").string(),
                                  "--ledger", ledger.string()},
                                 out, err, std::chrono::steady_clock::now(), &player);
  ASSERT_EQ(code, desktop::kExitOk) << err.str();
  ASSERT_EQ(player.played, 2) << "the Start button did not start both matches";
  EXPECT_EQ(Count(player.screenText, "  verified"), 2) << player.screenText;

  window_test::ProgramRun verified = window_test::RunProgram("orbchain-verify", ledger.string());
  EXPECT_EQ(verified.exitCode, 0) << verified.out;
  EXPECT_NE(verified.out.find("2 entries: 2 verified"), std::string::npos) << verified.out;

  // The screen starts at level 1, seed 1, and takes the next seed for the next match.
  eng::LedgerContents contents = eng::ReadLedger(ledger);
  ASSERT_EQ(contents.entries.size(), 2u);
  for (std::uint64_t seed : {1u, 2u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Entries stand in the order of play, so seed 1 is at index 0 and seed 2 at index 1.
    const eng::LedgerEntry& entry = contents.entries[seed - 1];
    // Each match is played again in its own process; an equal score and checksum show that the
    // first match left nothing behind that changed the second.
    window_test::ProgramRun fresh =
        window_test::RunProgram("orbchain-sim", "--level 1 --boosters 4 --bot greedy --seed " + std::to_string(seed));
    ASSERT_EQ(fresh.exitCode, 0) << fresh.out;
    EXPECT_EQ(entry.match.seed, seed);
    EXPECT_EQ(std::to_string(entry.score), Field(fresh.out, "score"));
    // Stops the test before the evidence, which can be absent, is dereferenced.
    ASSERT_TRUE(entry.evidence);
    EXPECT_EQ(entry.evidence->checksum, Field(fresh.out, "checksum"));
  }
  fs::remove_all(folder);
}

}  // namespace
