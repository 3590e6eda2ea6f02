/*
 * Tests the level checker by the exact problem lines it gives, first through CheckLevelFile and
 * then through the program's entry point RunChecker. The cases start from one good level and
 * change it by a JSON merge patch or by editing its text, so that they differ from a valid level
 * only where they mean to. The text is written into the fixture's temporary folder and checked
 * there. The lines are compared as a whole list, order included, so a reworded message has to be
 * changed here too.
 */
#include "orbchain-levels/LevelCheck.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace levels {
namespace {

using nlohmann::json;

// A small level that keeps every rule: one hook above the cannon, clear of the top bar.
json GoodLevel() {
  return json::parse(R"({
    "speed": 0.5, "numPaths": 1, "quad": "Quad_Lagoon", "cannonPosition": [0, -0.5, 0],
    "attacks": [{"listBalls": "1 1 2 2 3 3", "delay": 0}],
    "paths": {"name": "Paths_Hook", "controlPoints": [[[-1.8, 3.2, 0], [1.8, 3.2, 0], [1.8, 1.5, 0], [-1.8, 1.5, 0]]]}
  })");
}

// A merge patch merges objects field by field but replaces an array whole: {"paths":
// {"controlPoints": ...}} keeps the name and drops the good path's points. The patch must itself
// be valid JSON, so cases of broken text are built by hand.
std::string Patched(const char* mergePatch) {
  json level = GoodLevel();
  level.merge_patch(json::parse(mergePatch));
  return level.dump();
}

// Erases at the top level only; a field inside paths would not be found and the level would stay
// good.
std::string Without(const char* field) {
  json level = GoodLevel();
  level.erase(field);
  return level.dump();
}

class LevelCheckTest : public ::testing::Test {
 protected:
  // The name may hold a folder, as in "set/Level_1.json". The returned path is the one the checker
  // is given, so it is also the prefix of the problem lines.
  std::string Write(const std::string& name, const std::string& text) {
    std::filesystem::path file = folder / name;
    eng::testing::WriteFileBytes(file, text);
    return file.string();
  }

  std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> lines;
    for (const Problem& problem : CheckLevelFile(file)) lines.push_back(problem.ToString());
    return lines;
  }

  eng::testing::TempFolder folder;
};

TEST_F(LevelCheckTest, AGoodLevelHasNoProblem) {
  EXPECT_TRUE(Lines(Write("good.json", GoodLevel().dump())).empty());
  // An empty play field name passes, while an unknown one is a problem.
  EXPECT_TRUE(Lines(Write("no-field.json", Patched(R"({"quad": ""})"))).empty());
}

struct Broken {
  const char* name;
  std::string text;
  std::vector<std::string> problems;  // after "FILE: "
};

// Attacks, paths and control points count from 0 in the messages, but the tokens of listBalls from
// 1: in "1 1 2i" the bad one is token 3. Points of a path that break the same rule share one line,
// which names the first and counts the others, as in "(and 12 more)". A numPaths of 3 gives only
// its range problem, though the level holds just one list.
TEST_F(LevelCheckTest, EachBrokenLevelGivesItsProblemLines) {
  const Broken cases[] = {
      {"NotJson",
       "{\"speed\": 0.5,",
       {"file: malformed JSON: parse error at line 1, column 15: syntax error while "
        "parsing object key - unexpected end of input; expected string literal"}},
      {"ThreePaths", Patched(R"({"numPaths": 3})"), {"numPaths: 3 is out of range (must be from 1 to 2)"}},
      {"PathCountBelowLists",
       Patched(R"({"numPaths": 2})"),
       {"paths.controlPoints: holds 1 control-point list but numPaths is 2"}},
      {"OneControlPoint",
       Patched(R"({"paths": {"controlPoints": [[[0, 3, 0]]]}})"),
       {"paths.controlPoints[0]: a path needs at least 2 control points, this one has 1"}},
      {"IceWithoutLayers",
       Patched(R"({"attacks": [{"listBalls": "1 1 2i"}]})"),
       {"attacks[0].listBalls: token 3 \"2i\": ends in \"i\" (the ice layer digit is missing)"}},
      {"NoWave", Patched(R"({"attacks": []})"), {"attacks: a level needs at least one wave"}},
      {"UnknownPlayField",
       Patched(R"({"quad": "Quad_Lagon"})"),
       {"quad: no play field is named \"Quad_Lagon\" (there are Quad_Meadow, Quad_Lagoon, Quad_Dune, Quad_Night, "
        "Quad_Ember)"}},
      {"NoCannon",
       Without("cannonPosition"),
       {"cannonPosition: missing; the cannon's place decides what the paths must keep clear of"}},
      {"CannonOffTheRight",
       Patched(R"({"cannonPosition": [2.6, 3.2, 0]})"),
       {"cannonPosition: (2.60, 3.20) lies outside the view (|x| <= 2.55, |y| <= 4.74)",
        "paths.controlPoints[0]: comes within 0.57 of the cannon at (2.60, 3.20), by (1.96, 3.09); a ball needs "
        "1.00 to roll clear of it"}},
      {"PathOverTheRightEdge",
       Patched(R"({"paths": {"controlPoints": [[[-1.8, 4, 0], [2.6, 4, 0], [2.6, 2, 0]]]}})"),
       {"paths.controlPoints[0]: the smoothed path leaves the view (|x| <= 2.55, |y| <= 4.74) at (2.68, 3.96) "
        "near control point 1 (and 12 more)"}},
      {"PathThroughTheCannon",
       Patched(R"({"paths": {"controlPoints": [[[0, 4, 0], [0, -4, 0]]]}})"),
       {"paths.controlPoints[0]: comes within 0.00 of the cannon at (0.00, -0.50), by (0.00, -0.40); a ball "
        "needs 1.00 to roll clear of it"}},
      {"SecondPathOnly",
       Patched(R"({"numPaths": 2, "paths": {"controlPoints": [[[-1.8, 4, 0], [1.8, 4, 0]],
                                                                               [[-1.8, -4.9, 0], [1.8, -4.9, 0]]]}})"),
       {"paths.controlPoints[1]: the smoothed path leaves the view (|x| <= 2.55, |y| <= 4.74) at (-1.62, -4.90) "
        "near control point 0 (and 19 more)"}},
      {"PathOfTwoEqualPoints",
       Patched(R"({"paths": {"controlPoints": [[[1, 3, 0], [1, 3, 0]]]}})"),
       {"paths.controlPoints[0]: the smoothed path is 0.00 units long; a path must be at least 0.52 long to hold a "
        "ball"}},
      {"KeyThatClearsTheScreen",
       Patched(R"({"\u001b[2J\u001b[HFAKE: all levels pass\n": 1})"),
       {"\\x1B[2J\\x1B[HFAKE: all levels pass\\x0A: unknown field"}},
      {"PlayFieldWithAnEscape",
       Patched(R"({"quad": "\u001b[31mQuad"})"),
       {"quad: no play field is named \"\\x1B[31mQuad\" (there are Quad_Meadow, Quad_Lagoon, Quad_Dune, "
        "Quad_Night, Quad_Ember)"}},
      {"DuplicateSpeed",
       "{\"speed\": 99, " + GoodLevel().dump().substr(1),
       {"speed: given twice; a key may appear only once in an object"}},
      {"TextAfterANul",
       GoodLevel().dump() + std::string("\0 trailing", 10),
       {"file: holds a NUL byte at offset " + std::to_string(GoodLevel().dump().size()) + "; a level file is text"}},
      {"TooFewControlPointsForTheLength",
       Patched(R"({"paths": {"controlPoints": [[[-40, 3, 0], [40, 3, 0]]]}})"),
       {"paths.controlPoints[0]: a smoothed segment from (-36.00, 3.00) near control point 0 is 4.00 units long "
        "(and 18 more); segments must be shorter than 2.00, so add control points there",
        "paths.controlPoints[0]: the smoothed path leaves the view (|x| <= 2.55, |y| <= 4.74) at (-36.00, 3.00) "
        "near control point 0 (and 18 more)"}},
  };
  for (const Broken& broken : cases) {
    SCOPED_TRACE(broken.name);
    std::string file = Write(std::string(broken.name) + ".json", broken.text);
    std::vector<std::string> expected;
    for (const std::string& problem : broken.problems) expected.push_back(file + ": " + problem);
    // Comparing whole lists fails on an extra problem as well as on a missing one.
    EXPECT_EQ(Lines(file), expected);
  }
}

// The bars of the game screen, as its layout places them: the top bar with the strip under it across the
// board, and the booster buttons' row in the middle of the bottom edge. A ball's centre keeps a radius
// (0.26) clear of them.
TEST_F(LevelCheckTest, APathThatRunsUnderABarOfTheGameScreenIsRefusedWhereItDoes) {
  // The bands in the messages are for the ball's centre, so the radius is already in them: 3.49 is
  // the bar's lower edge, 3.75, less 0.26. ABallThatWouldJustTouchTheTopBar runs at 3.55, below
  // the bar itself, but its ball reaches up to 3.81.
  const std::string top = "the smoothed path runs under the top bar at ";
  const std::string topBand = "; a ball's centre must stay out of (3.49 <= y <= 5.26)";
  const std::string boosters = "the smoothed path runs under the booster bar at ";
  // The band ends at x = 2.05 and the view at 2.55, which leaves the gap where the last check of
  // this test runs its path, at 2.45.
  const std::string boosterBand = "; a ball's centre must stay out of (-2.05 <= x <= 2.05, -4.91 <= y <= -3.80)";
  const Broken cases[] = {
      {"UnderTheScore",
       Patched(R"({"paths": {"controlPoints": [[[-2, 4.2, 0], [-2, 1.5, 0], [2, 1.5, 0]]]}})"),
       {"paths.controlPoints[0]: " + top + "(-2.01, 3.98) near control point 0 (and 2 more)" + topBand}},
      {"ABallThatWouldJustTouchTheTopBar",
       Patched(R"({"paths": {"controlPoints": [[[-1.8, 3.55, 0], [1.8, 3.55, 0], [1.8, 1.5, 0]]]}})"),
       {"paths.controlPoints[0]: " + top + "(-1.50, 3.56) near control point 0 (and 12 more)" + topBand}},
      {"SecondPathUnderTheBoosters",
       Patched(R"({"numPaths": 2, "paths": {"controlPoints": [[[-1.8, 3.2, 0], [1.8, 3.2, 0]],
                                                             [[-2, -2, 0], [-2, -4.2, 0], [2, -4.2, 0]]]}})"),
       {"paths.controlPoints[1]: " + boosters + "(-1.91, -4.24) near control point 1 (and 12 more)" + boosterBand}},
      {"UnderBothBars",
       Patched(
           R"({"paths": {"controlPoints": [[[-2, 4.5, 0], [-2, 0, 0], [-2, -4.1, 0], [0, -4.1, 0], [2, -4.1, 0]]]}})"),
       {"paths.controlPoints[0]: " + top + "(-2.00, 3.98) near control point 0" + topBand,
        "paths.controlPoints[0]: " + boosters + "(-2.05, -3.97) near control point 2 (and 18 more)" + boosterBand}},
  };
  for (const Broken& broken : cases) {
    SCOPED_TRACE(broken.name);
    std::string file = Write(std::string(broken.name) + ".json", broken.text);
    std::vector<std::string> expected;
    for (const std::string& problem : broken.problems) expected.push_back(file + ": " + problem);
    EXPECT_EQ(Lines(file), expected);
  }
  // Beside the booster buttons a path may run down to the bottom of the view.
  EXPECT_TRUE(Lines(Write("BesideTheBoosters.json",
                          Patched(R"({"paths": {"controlPoints": [[[2.45, 3, 0], [2.45, -4.6, 0]]]}})")))
                  .empty());
}

struct Invocation {
  const char* name;
  std::vector<std::string> args;
  int code;
  std::vector<std::string> out;  // the lines printed
};

// Text that ends in a newline gives no empty last line, and empty text gives no lines at all,
// which matches the empty list of a run that prints nothing.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(LevelCheckTest, TheCommandLineChecksFilesAndFoldersAndExitsByWhatItFound) {
  std::filesystem::create_directories(folder / "set");
  std::filesystem::create_directories(folder / "empty");
  Write("good.json", GoodLevel().dump());
  // Written before Level_1, so the order expected below comes from the names and not from the
  // order of writing.
  Write("set/Level_2.json", Patched(R"({"attacks": []})"));
  // Two problems in one file: the checker must go on after the first.
  Write("set/Level_1.json", Patched(R"({"quad": "Quad_Nowhere", "cannonPosition": [3, 0, 0]})"));
  // Passed over without a line, as its name does not end in .json.
  Write("set/notes.txt", "not a level");
  std::string root = folder.Path().string();
  const std::string quad =
      "quad: no play field is named \"Quad_Nowhere\" (there are Quad_Meadow, Quad_Lagoon, Quad_Dune, Quad_Night, "
      "Quad_Ember)";
  // The exit code is 0 without a problem, 1 when any file has one and 2 for wrong arguments. A
  // missing file does not end the run: the empty folder named after it still gets its line.
  const Invocation runs[] = {
      {"OneGoodFile", {root + "/good.json"}, 0, {}},
      {"AFolderInNameOrderAndEveryProblemOfAFile",
       {root + "/set"},
       1,
       {root + "/set/Level_1.json: " + quad,
        root + "/set/Level_1.json: cannonPosition: (3.00, 0.00) lies outside the view (|x| <= 2.55, |y| <= 4.74)",
        root + "/set/Level_2.json: attacks: a level needs at least one wave"}},
      {"AMissingFileAndAnEmptyFolderBesideAGoodFile",
       {root + "/none.json", root + "/good.json", root + "/empty"},
       1,
       {root + "/none.json: file: no such level file", root + "/empty: file: a folder without level files (*.json)"}},
      {"NoArgument", {}, 2, {}},
      {"AnUnknownOption", {"--fix", root + "/good.json"}, 2, {}},
  };
  for (const Invocation& run : runs) {
    SCOPED_TRACE(run.name);
    std::ostringstream out, err;
    EXPECT_EQ(RunChecker(run.args, out, err), run.code);
    EXPECT_EQ(SplitLines(out.str()), run.out);
    // Wrong arguments must say something on err, and the other runs must leave it empty, even
    // those that found problems.
    EXPECT_EQ(err.str().empty(), run.code != 2) << err.str();
  }
}

}  // namespace
}  // namespace levels
