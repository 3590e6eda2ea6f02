// The game in a real window (under a virtual display): what a screenshot shows, what a dialog says, and a
// bot match recorded in the window replaying headless to the same line.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/Sphere.h"
#include "core/SphereController.h"
#include "core/Utils.h"
#include "host/MatchSession.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Ui.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/FileStore.h"
#include "platform/store/MemoryStore.h"
#include "tests/apps/window/WindowTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using window_test::Picture;
using window_test::ProgramRun;
using window_test::Rgb;
using window_test::RunProgram;
using window_test::TextMatch;
using window_test::Twin;

// The index is the ball type: the screenshot test compares what NearestColour returns with the
// sphere's type cast to int, so the order here must follow the numbering of the types.
constexpr std::array<Rgb, 5> kBallColours = {{{0.91f, 0.27f, 0.24f},
                                              {0.96f, 0.77f, 0.26f},
                                              {0.25f, 0.73f, 0.31f},
                                              {0.23f, 0.48f, 0.94f},
                                              {0.64f, 0.36f, 0.86f}}};

// The palette colour nearest in chromaticity, so that shading does not change the answer.
int NearestColour(Rgb c) {
  // Dividing by the sum cancels a common brightness factor: (0.91, 0.27, 0.24) sums to 1.42 and
  // gives about (0.64, 0.19), and the same colour at half the light gives the same pair. Blue's
  // share follows from the other two, so it is left out. The small constant keeps a black sample
  // from dividing by zero.
  auto chroma = [](Rgb x) {
    float sum = x.r + x.g + x.b + 1e-4f;
    return std::array<float, 2>{x.r / sum, x.g / sum};
  };
  int best = -1;
  float bestDistance = 1e9f;
  for (int i = 0; i < 5; ++i) {
    auto a = chroma(c), b = chroma(kBallColours[i]);
    float d = std::hypot(a[0] - b[0], a[1] - b[1]);
    // The comparison is strict, so on a tie the lower index stays.
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return best;
}

class DesktopWindow : public ::testing::Test {
 protected:
  eng::testing::TempFolder folder_;
};

TEST_F(DesktopWindow, AScreenshotShowsTheGroovesTheChainsInTheirColoursAndTheCannon) {
  constexpr int kLevel = 5, kFrames = 900;  // nobody shoots: the chains roll in whole
  fs::path file = folder_ / "board.png";
  ProgramRun run = RunProgram("orbchain", "--level " + std::to_string(kLevel) + " --seed 7 --bot none --screenshot " +
                                              file.string() + " --frames " + std::to_string(kFrames));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  Picture picture(file);
  ASSERT_TRUE(picture.loaded());
  // The samples below use board coordinates directly as picture pixels, which holds only while the
  // screenshot is exactly 540 by 960.
  ASSERT_EQ(picture.width(), 540);
  ASSERT_EQ(picture.height(), 960);

  // The twin supplies the positions that are looked up in the picture, so it must get the same
  // level, seed, bot and frame count as the window run. Any difference would sample the wrong
  // places.
  Twin twin(kLevel, 7, host::BotKind::None, kFrames);
  float ppu = twin.PixelsPerUnit();
  // The ball's radius in board pixels; the sampling distances and margins below are mostly
  // multiples of it, so they follow the board's scale.
  float ball = Brivel::Sphere::RADIUS * ppu;

  // What the interface covers: the bars, the buttons, a tip.
  std::vector<eng::ScreenRect> covers;
  // An image counts as a cover by its own alpha times its group's: 0.5 in a group at 0.5 gives
  // 0.25, which is below the limit and hides nothing.
  for (eng::UiImage* image : twin.world().FindObjectsOfType<eng::UiImage>()) {
    std::optional<eng::UiFrame> frame = eng::FrameOf(image->gameObject());
    if (frame && image->enabled() && image->color.a * eng::GroupStateOf(image->gameObject()).alpha > 0.3f)
      covers.push_back(frame->screenRect());
  }
  // Each rectangle is grown by one ball radius on every side, so a ball whose centre lies just
  // outside a button but whose edge reaches under it is left out too.
  auto underInterface = [&](eng::Vec2 at) {
    for (const eng::ScreenRect& rect : covers)
      if (eng::ScreenRect{rect.x - ball, rect.y - ball, rect.width + 2 * ball, rect.height + 2 * ball}.Contains(at))
        return true;
    return false;
  };
  std::set<int> coloursSeen;
  int balls = 0, matching = 0;
  std::vector<eng::Vec2> ballCentres;
  for (Brivel::SphereController* controller : Brivel::SphereController::All())
    for (const auto& sphere : controller->spheres) {
      if (!sphere || !Brivel::Utils::IsNormalBall(*sphere)) continue;
      eng::Vec2 at = twin.ToBoard(sphere->transform().position());
      // Recorded before the edge and interface checks, because a ball that is no use as a colour
      // sample can still cover a groove point further down.
      ballCentres.push_back(at);
      // A ball cut by the picture's edge is dropped: Picture::At clamps coordinates, so its ring
      // would count border pixels again and again.
      if (at.x < ball || at.y < ball || at.x > 540 - ball || at.y > 960 - ball || underInterface(at)) continue;
      ++balls;
      // A ring between the symbol and the outline carries the ball's own colour.
      int colour = NearestColour(picture.Mean(at, ball * 0.8f, ball * 0.55f));
      if (colour == static_cast<int>(sphere->type)) ++matching, coloursSeen.insert(colour);
    }
  // The shares below mean little on a handful of balls, hence the minimum. The arithmetic is in
  // integers: with 12 balls, 12 * 8 / 10 asks for 9 matches.
  ASSERT_GE(balls, 12);
  EXPECT_GE(matching, balls * 8 / 10) << matching << " of " << balls << " balls show their colour";
  // Only matched colours enter the set, so a picture in which one colour fits most balls still
  // fails.
  EXPECT_GE(coloursSeen.size(), 4u);

  // The groove is darker than the field beside it, where no ball covers it.
  int samples = 0, darker = 0;
  for (Brivel::SphereController* controller : Brivel::SphereController::All()) {
    const auto& points = controller->Waypoints();
    // The direction below needs both neighbours, so the first and last waypoints are left out.
    // Writing i + 1 < size rather than i < size - 1 also keeps an empty list from wrapping round.
    // With 50 waypoints i runs 1, 8, up to 43, and the check on i + 12 then drops 43 and keeps 36.
    for (std::size_t i = 1; i + 1 < points.size(); i += 7) {
      eng::Vec2 at = twin.ToBoard(points[i]);
      // Away from the interface and from the holes.
      if (underInterface(at) || i + 12 > points.size()) continue;
      bool covered = false;
      // A recorded ball centre within 2.5 radii rules the point out, so the points that stay are
      // at least 1.5 radii clear of such a ball's edge.
      for (eng::Vec2 centre : ballCentres) covered |= std::hypot(centre.x - at.x, centre.y - at.y) < ball * 2.5f;
      if (covered) continue;
      eng::Vec3 along = points[i + 1] - points[i - 1];
      float length = std::hypot(along.x, along.y);
      // Neighbours at the same place give no direction, and the division below would be by zero.
      if (length <= 0) continue;
      // The direction turned by a quarter and set to 2.2 radii: along (3, 4) with length 5 gives
      // (-0.8, 0.6) times 2.2 radii. Adding and subtracting it reaches the field on either side of
      // the groove.
      eng::Vec2 side{-along.y / length * ball * 2.2f, along.x / length * ball * 2.2f};
      float inside = picture.Mean(at, 2).luminance();
      // Taking the darker of the two sides means the groove has to be darker than both, so a
      // brightness slope across the background cannot pass for a groove.
      float beside = std::min(picture.Mean({at.x + side.x, at.y + side.y}, 2).luminance(),
                              picture.Mean({at.x - side.x, at.y - side.y}, 2).luminance());
      ++samples;
      if (inside < beside - 0.01f) ++darker;
    }
  }
  // At least six samples are needed; six then require 6 * 7 / 10 = 4 darker ones.
  ASSERT_GT(samples, 5);
  EXPECT_GE(darker, samples * 7 / 10) << darker << " of " << samples << " groove samples are darker";

  // The cannon stands out from the field around it.
  eng::SceneObject* cannon = twin.world().Find("Cannon");
  ASSERT_NE(cannon, nullptr);
  eng::Vec2 at = twin.ToBoard(cannon->transform().position());
  Rgb turret = picture.Mean(at, ball * 1.2f);
  // A ring from 3.5 to 4.5 radii, which leaves a gap to the turret's disc of 1.2 radii.
  // Brightness, red and blue differences are added up, so a cannon as bright as the field but of
  // another hue still stands out.
  Rgb around = picture.Mean(at, ball * 4.5f, ball * 3.5f);
  EXPECT_GT(
      std::abs(turret.luminance() - around.luminance()) + std::abs(turret.r - around.r) + std::abs(turret.b - around.b),
      0.08f);
}

TEST_F(DesktopWindow, TheBackKeyOpensThePauseDialogAndItsTitleIsReadable) {
  // The press at frame 60 leaves 90 more frames for the dialog to come up before the run ends.
  constexpr int kFrames = 150, kBackAt = 60;
  fs::path file = folder_ / "pause.png";
  ProgramRun run =
      RunProgram("orbchain", "--level 1 --seed 2 --bot none --press-back-at " + std::to_string(kBackAt) +
                                 " --screenshot " + file.string() + " --frames " + std::to_string(kFrames));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  Picture picture(file);
  ASSERT_TRUE(picture.loaded());

  // The back key goes to the twin at the same frame, so its layout tells where the title lies in
  // the window's picture.
  Twin twin(1, 2, host::BotKind::None, kFrames, kBackAt);
  const eng::UiText* title = nullptr;
  for (eng::UiText* text : twin.world().FindObjectsOfType<eng::UiText>())
    if (text->text == "Paused") title = text;
  ASSERT_NE(title, nullptr) << "the pause dialog is not open in the headless twin";
  eng::ScreenRect rect = eng::FrameOf(title->gameObject())->screenRect();
  // The same 0.85 from font size to face size that the shop test uses: a font size of 40 gives 34.
  int pixels = static_cast<int>(std::lround(title->fontSize * 0.85f));
  EXPECT_GT(TextMatch(picture, "Paused", pixels, rect), 0.6f);
  // Another six-letter word serves as the control: it must score lower, which shows that the match
  // comes from the letters' shapes and not from any bright text in that place.
  EXPECT_LT(TextMatch(picture, "Scored", pixels, rect), TextMatch(picture, "Paused", pixels, rect));
}

TEST_F(DesktopWindow, ABotMatchRecordedInTheWindowReplaysHeadlessToTheSameLine) {
  fs::path record = folder_ / "match.json";
  ProgramRun window = RunProgram("orbchain", "--level 2 --seed 5 --bot greedy --fast --record " + record.string());
  ASSERT_EQ(window.exitCode, 0) << window.out;
  // Checked before the comparisons, since two empty outputs would also be equal.
  ASSERT_NE(window.out.find("\"outcome\":"), std::string::npos) << window.out;
  ProgramRun replay = RunProgram("orbchain-sim", "--replay " + record.string());
  ASSERT_EQ(replay.exitCode, 0) << replay.out;
  EXPECT_EQ(replay.out, window.out);
  // Played afresh from the seed without the record, so the bot itself has to make the same moves
  // in both programs.
  ProgramRun headless = RunProgram("orbchain-sim", "--level 2 --seed 5 --bot greedy");
  EXPECT_EQ(headless.out, window.out);
}

TEST_F(DesktopWindow, AMatchPlayedInTheWindowAndReportedIsVerifiedFromItsLedger) {
  // The test does not create the scores folder, so the run has to do so for the ledger to be there
  // to verify.
  fs::path ledger = folder_ / "scores" / "ledger.jsonl";
  ProgramRun window = RunProgram("orbchain", "--level 1 --seed 8 --bot greedy --fast --ledger " + ledger.string());
  ASSERT_EQ(window.exitCode, 0) << window.out;
  ProgramRun verified = RunProgram("orbchain-verify", ledger.string());
  EXPECT_EQ(verified.exitCode, 0) << verified.out;
  EXPECT_NE(verified.out.find(":1 local-0000000000000008 verified\n"), std::string::npos) << verified.out;
  // The total is checked as well as the entry's own line, so a second entry would fail the test.
  EXPECT_NE(verified.out.find("1 entry: 1 verified"), std::string::npos) << verified.out;
}

TEST_F(DesktopWindow, APlayersMatchRecordedInTheWindowReplaysWithItsPauseAtTheSameFrame) {
  fs::path record = folder_ / "player.json";
  ProgramRun window =
      RunProgram("orbchain", "--level 1 --seed 2 --press-back-at 100 --screenshot " + (folder_ / "p.png").string() +
                                 " --frames 160 --record " + record.string());
  ASSERT_EQ(window.exitCode, 0) << window.out;
  // The comma belongs to the search: without it a count such as 1600 would match too.
  ASSERT_NE(window.out.find("\"frames\":160,"), std::string::npos) << window.out;
  // The record says the match ended at frame 160, where the window stopped, and the replay stops there too.
  ProgramRun replay = RunProgram("orbchain-sim", "--replay " + record.string());
  EXPECT_EQ(replay.out, window.out);
  // 2.6666 seconds at 60 steps a second is 159.996, about the length of the 160-frame run, so the
  // pause is the difference under test.
  ProgramRun unpaused = RunProgram("orbchain-sim", "--level 1 --seed 2 --bot none --max-seconds 2.6666");
  EXPECT_NE(unpaused.out, window.out) << "the pause made no difference, so the test shows nothing";
}

TEST_F(DesktopWindow, ClosingTheWindowQuitsAndFlushesWhatTheGameSaved) {
  fs::path store = folder_ / "prefs.db";
  // A quit request from outside (the window's close button, a termination signal) ends the loop cleanly.
  ProgramRun run = RunProgram("orbchain", "--store " + store.string() + " --ledger " + (folder_ / "ledger").string() +
                                              " & pid=$!; sleep 3; kill -TERM $pid; wait $pid");
  // The shell's wait hands on the game's own status. A process killed by SIGTERM itself would give
  // 128 + 15 = 143, so 0 means that the game handled the signal and returned.
  EXPECT_EQ(run.exitCode, 0);
  eng::FileStoreSettings settings;
  settings.folder = folder_.Path();
  settings.fileName = "prefs.db";
  // Opened only after the game has ended, so the key is read from what reached the disk. Folder
  // and file name together must give the path passed as --store.
  eng::FileStore saved(settings);
  EXPECT_TRUE(saved.HasKey("numof_enter_scene_FirstScene")) << "the first scene's visit was not saved";
}

// One refused or special run: the prefix goes before the command, and `says` may stand anywhere in
// its output.
struct Hostile {
  std::string prefix, args;
  int code;
  std::string says;
};

TEST_F(DesktopWindow, HostileFilesAndNoDisplayGiveTheirExitCodesAndSayWhy) {
  std::string store = (folder_ / "prefs.db").string(), ledger = (folder_ / "ledger.jsonl").string();
  std::string notes = (folder_ / "notes.txt").string(), link = (folder_ / "link.png").string();
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // any program looks at it.
  std::ofstream(notes) << "my notes";
  fs::create_symlink(notes, link);
  // This run uses the same store and ledger paths first, so the cases below point at files the
  // game already works with.
  ASSERT_EQ(RunProgram("orbchain-sim", "--level 1 --seed 1 --store " + store + " --ledger " + ledger).exitCode, 0);
  const std::string match = "--level 1 --seed 1 --bot none --store " + store + " --ledger " + ledger;
  const std::string shot = match + " --frames 5 --screenshot ";
  // Without a display the game would run unseen for ever, holding the store; it says so and ends.
  const std::string noDisplay = "timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY";
  // Status 5 goes with a missing display, 1 with an output path that is refused, and 0 with the
  // screenshot that needs no display. The timeout in the prefix ends a hanging run with 124, which
  // fails the comparison instead of stalling the test.
  const Hostile cases[] = {
      {noDisplay, "--store " + store, 5, "orbchain: no display: "},
      {noDisplay, match, 5, "orbchain: no display: "},
      // A screenshot asked for one off screen.
      {noDisplay, shot + (folder_ / "offscreen.png").string(), 0, "\"frames\":5,"},
      {"", shot + "/dev/full", 1, "orbchain: screenshot /dev/full: is not a regular file"},
      {"", shot + store, 1, "screenshot " + store + ": is the same file as " + store},
      {"", shot + notes, 1, "notes.txt: exists and is not a screenshot; it is left as it is"},
      {"", shot + link, 1, "link.png: is a symbolic link, which is not followed"},
      {"", match + " --fast --record " + store, 1, "record " + store + ": is the same file as"},
      {"", match + " --fast --record " + ledger, 1, "is the same file as " + ledger},
      {"", match + " --fast --record " + notes, 1, "notes.txt: exists and is not a record"},
  };
  for (const Hostile& c : cases) {
    // Standard error is merged into the output, so that refusals can be searched for in the same
    // text as the result line.
    ProgramRun run = RunProgram("orbchain", c.args + " 2>&1", c.prefix);
    EXPECT_EQ(run.exitCode, c.code) << c.prefix << " " << c.args << "\n" << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.prefix << " " << c.args << "\n" << run.out;
  }
  // Both the direct path and the symbolic link led here, so unchanged text shows that neither way
  // wrote to the file.
  std::ifstream kept(notes);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "my notes");
  // Nothing was written over the store or left holding it.
  EXPECT_EQ(RunProgram("orbchain-sim", "--level 1 --seed 1 --store " + store).exitCode, 0);
  // The off-screen picture must be readable and writable by its owner alone, mode 0600; the mask
  // leaves only the nine permission bits to compare.
  EXPECT_EQ(fs::status(folder_ / "offscreen.png").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DesktopWindow, ARefusedGameParameterIsSaidAndNoMatchStarts) {
  ProgramRun run = RunProgram("orbchain", "--level twelve --seed 1 --bot greedy --fast 2>&1");
  // Status 3 differs from the 1 and 5 above, so a bad parameter cannot be mistaken for a refused
  // file or a missing display.
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.out.find("minLevel"), std::string::npos) << run.out;
}

}  // namespace
