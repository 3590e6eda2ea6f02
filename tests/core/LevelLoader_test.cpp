/*
 * Tests how level JSON becomes an Attacks value and how a bad level is refused with a LevelError.
 * Most refusal cases start from one valid level, spoil it by a merge patch or a raw text edit,
 * load it through LoadError and compare the file, field and fault that the error carries. Accepted
 * levels are checked field by field, at the size limits and against the shipped content. The tests
 * on text go through LoadAttacks; those on files go through LoadLevel, which finds the file by
 * level number under a content directory.
 */
#include "core/LevelLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace Brivel {
namespace {

using nlohmann::json;

// Only a label handed to LoadAttacks along with the text; errors must repeat it as their file.
constexpr const char* kSource = "Level_T.json";

// A small valid level that each bad case below spoils in one place.
json ValidLevel() {
  // The sample mixes waves given as a list with one given as a ball range, so both forms are
  // parsed whenever a patch leaves the attacks alone. The cannon stands 2 units from the path's
  // right-hand leg at x = 2, which leaves room for the clearance rule; a patch that moves it to
  // (2, 0) puts it on that leg.
  return json::parse(R"({
    "speed": 0.5, "numPaths": 1, "score": 3000, "quad": "Quad_Meadow", "cannonPosition": [0, -0.5, 0],
    "attacks": [{"listBalls": "1 2 3"}, {"ballFrom": 4, "ballTo": 6}, {"listBalls": "h 2i1 -"}],
    "paths": {"name": "Paths_Test", "controlPoints": [[[-2, 4, 0], [2, 4, 0], [2, -4, 0]]]}
  })");
}

// A merge patch merges objects key by key, removes a member whose patch value is null, and
// replaces an array whole. So {"paths": {"controlPoints": null}} keeps the path's name and drops
// its points, while a patch with one wave throws away all three sample waves and makes the new one
// attacks[0].
std::string Patched(const char* mergePatch) {
  json level = ValidLevel();
  level.merge_patch(json::parse(mergePatch));
  return level.dump();
}

// Returns the error by value so that callers can inspect it after the catch. An accepted level is
// recorded as a failure without ending the test, and the blank error returned then lets the
// caller's checks run on. An exception of another type is not caught here and fails the test by
// itself.
LevelError LoadError(const std::string& text) {
  try {
    LoadAttacks(text, kSource);
  } catch (const LevelError& error) {
    return error;
  }
  ADD_FAILURE() << "the level was accepted";
  return LevelError("", "", "");
}

// Projects p onto the line through a and b and clamps the result to the segment, so beyond an end
// the distance is to that end. With p (0, -0.5), a (2, 4) and b (2, -4), t is 36 / 64 = 0.5625,
// the nearest point is (2, -0.5) and the distance is 2. Two equal points would divide by zero, so
// t is then 0 and the distance is to a.
float PointToSegment(eng::Vec3 p, eng::Vec3 a, eng::Vec3 b) {
  eng::Vec3 ab = b - a;
  float t = ab.SqrLength() > 0 ? std::clamp(eng::Dot(p - a, ab) / ab.SqrLength(), 0.0f, 1.0f) : 0.0f;
  return eng::Distance(p, a + ab * t);
}

// ---- Shipped levels ----

TEST(ShippedLevels, LoadAndFitTheBoardClearOfTheCannon) {
  // Gathered over the loop, since it is enough that one of the five levels has two paths.
  bool twoPaths = false;
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE(LevelAssetName(level));
    Attacks attacks = LoadLevel(ORB_CONTENT_DIR, level);
    // Fatal on purpose: the position is dereferenced below.
    ASSERT_TRUE(attacks.cannonPosition.has_value());
    EXPECT_FALSE(attacks.attacks.empty());
    twoPaths = twoPaths || attacks.numPaths == 2;
    for (const auto& points : attacks.paths.controlPoints) {
      // Each step reads points[k + 1], so k stops one short of the last point. Written as a sum,
      // the condition also holds for an empty list, where size() - 1 would wrap round to a huge
      // number.
      for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        EXPECT_LE(std::abs(points[k].x), 2.8f);
        EXPECT_LE(std::abs(points[k].y), 5.0f);
        // Measured to the straight lines between control points, not to the smoothed curve that
        // the loader's own path rules speak of.
        EXPECT_GE(PointToSegment(*attacks.cannonPosition, points[k], points[k + 1]), 1.0f) << "segment " << k;
      }
    }
  }
  EXPECT_TRUE(twoPaths);
}

TEST(LevelFiles, AreNamedByTheLevelNumber) {
  EXPECT_EQ(LevelAssetName(7), "Level_7");
  EXPECT_EQ(LevelFilePath("content", 12), std::filesystem::path("content/levels/Level_12.json"));
}

// ---- Fields ----

TEST(LevelLoader, LeftOutFieldsTakeTheirNewLevelValues) {
  // The fewest fields the level rules let through: a wave, the cannon and a path.
  Attacks level = LoadAttacks(R"({"attacks": [{"listBalls": "1"}], "cannonPosition": [0, -2, 0],
                                  "paths": {"controlPoints": [[[0, 0, 0], [1, 0, 0]]]}})",
                              kSource);
  EXPECT_EQ(level.speed, 0.5f);
  EXPECT_EQ(level.numPaths, 1);
  EXPECT_EQ(level.maxSameBalls, 0);
  EXPECT_EQ(level.sameBallCoef, 200);
  // The text has no itemConfig at all, so these values must also apply when the whole object is
  // left out.
  EXPECT_EQ(level.itemConfig.maxItems, 5);
  EXPECT_EQ(level.itemConfig.randomCoef, 30.0f);
  EXPECT_EQ(level.itemConfig.minExplodeBalls, 4);
  EXPECT_EQ(level.itemConfig.gapTime, 11.0f);
  EXPECT_EQ(level.quad, "");
  EXPECT_EQ(level.paths.name, "");
  EXPECT_EQ(level.score, 2000);
  EXPECT_FALSE(level.spawnItems);
  // at() throws if the wave was lost, where an index would read past the end.
  const Attack& wave = level.attacks.at(0);
  EXPECT_EQ(wave.ballFrom, 0);
  EXPECT_EQ(wave.ballTo, 0);
  EXPECT_EQ(wave.delay, 0.0f);
  EXPECT_EQ(wave.numHidden + wave.numBlack + wave.numIce, 0);
}

TEST(LevelLoader, ReadsEveryFieldIntoItsOwnPlace) {
  // The values differ from the defaults checked in the test above, and neighbouring numbers differ
  // from each other, so a field that is skipped or stored in another's place shows up.
  Attacks level = LoadAttacks(R"({
    "speed": 0.7, "numPaths": 2, "maxSameBalls": 3, "sameBallCoef": 150,
    "itemConfig": {"maxItems": 6, "randomCoef": 25.5, "minExplodeBalls": 7, "gapTime": 9.5},
    "attacks": [{"listBalls": " 1 2 ", "delay": 2.5},
                {"ballFrom": 8, "ballTo": 11, "delay": 4, "numHidden": 1, "numBlack": 2, "numIce": 3}],
    "cannonPosition": [0.25, -0.5, 1], "quad": "Quad_Dune",
    "paths": {"name": "Paths_Two", "controlPoints": [[[0, 1, 0], [1, 2, 0]], [[0, 3, 0], [1, 3.5, 0], [2, 4, 0]]]},
    "score": 4500, "countDownTime": 90, "spawnItems": true})",
                              kSource);
  EXPECT_EQ(level.countDownTime, 90);
  EXPECT_TRUE(level.spawnItems);
  // 0.7 has no exact binary form; the comparison is exact because the parsed number, once narrowed
  // to float, is the same value as the literal 0.7f.
  EXPECT_EQ(level.speed, 0.7f);
  EXPECT_EQ(level.numPaths, 2);
  EXPECT_EQ(level.maxSameBalls, 3);
  EXPECT_EQ(level.sameBallCoef, 150);
  EXPECT_EQ(level.itemConfig.maxItems, 6);
  EXPECT_EQ(level.itemConfig.randomCoef, 25.5f);
  EXPECT_EQ(level.itemConfig.minExplodeBalls, 7);
  EXPECT_EQ(level.itemConfig.gapTime, 9.5f);
  ASSERT_EQ(level.attacks.size(), 2u);
  // The text is kept as written, outer spaces included. Those are allowed, while a doubled space
  // between two tokens is refused as an empty token.
  EXPECT_EQ(level.attacks[0].listBalls, " 1 2 ");
  EXPECT_EQ(level.attacks[0].delay, 2.5f);
  const Attack& random = level.attacks[1];
  EXPECT_TRUE(random.IsRandom());
  EXPECT_EQ(std::vector<int>({random.ballFrom, random.ballTo, random.numHidden, random.numBlack, random.numIce}),
            std::vector<int>({8, 11, 1, 2, 3}));
  EXPECT_EQ(random.delay, 4.0f);
  // Comparing the optional itself fails cleanly when no position was read, so no check is needed
  // before it.
  EXPECT_EQ(level.cannonPosition, (eng::Vec3{0.25f, -0.5f, 1}));
  EXPECT_EQ(level.quad, "Quad_Dune");
  EXPECT_EQ(level.paths.name, "Paths_Two");
  ASSERT_EQ(level.paths.controlPoints.size(), 2u);
  EXPECT_EQ(level.paths.controlPoints[1].size(), 3u);
  EXPECT_EQ(level.paths.controlPoints[1][2], (eng::Vec3{2, 4, 0}));
  EXPECT_EQ(level.score, 4500);
}

// ---- Bad levels ----

struct BadLevel {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::string text;
  // The dotted path of the member at fault, compared exactly; list positions count from 0.
  const char* field;
  const char* fault;  // a part of the fault's wording
};

// Rows that look alike reach different rules. 1e400 is too big even for a double, so the JSON
// parser refuses it, while 1e300 parses and is then refused as a speed that a float can't hold.
// The ballTo of 18446744073709551615 is 2^64 - 1, which fits an unsigned 64-bit number but not an
// int. In TooManySpecialBalls each count is within its own range, but 1000 + 1000 + 1 = 2001
// exceeds 2000, so the wave is named rather than one of its fields.
std::vector<BadLevel> BadLevels() {
  // In InvalidToken the bad list is in the third wave, hence attacks[2], while tokens are counted
  // from 1, so "3i" in "1 3i 2" is token 2. NumPathsWithoutItsList raises only the number, and the
  // fault is laid on the control points that no longer match it.
  return {
      {"Malformed", R"({"speed": 0.5,)", "", "malformed JSON"},
      {"NotAnObject", "[1, 2]", "", "expected an object"},
      {"NumberOverflow", R"({"speed": 1e400})", "", "malformed JSON"},
      {"UnknownField", Patched(R"({"spead": 0.5})"), "spead", "unknown field"},
      {"UnknownWaveField", Patched(R"({"attacks": [{"ballsTo": 3}]})"), "attacks[0].ballsTo", "unknown field"},
      {"SpeedNotANumber", Patched(R"({"speed": "fast"})"), "speed", "expected a number"},
      {"SpeedNegative", Patched(R"({"speed": -0.5})"), "speed", "out of range"},
      {"SpeedZero", Patched(R"({"speed": 0})"), "speed", "above 0"},
      {"SpeedBeyondFloat", Patched(R"({"speed": 1e300})"), "speed", "beyond the range"},
      {"NumPathsThree", Patched(R"({"numPaths": 3})"), "numPaths", "from 1 to 2"},
      {"NumPathsFraction", Patched(R"({"numPaths": 1.5})"), "numPaths", "whole number"},
      {"NumPathsWithoutItsList", Patched(R"({"numPaths": 2})"), "paths.controlPoints", "numPaths is 2"},
      {"PathsMissing", Patched(R"({"paths": null})"), "paths", "missing"},
      {"ControlPointsMissing", Patched(R"({"paths": {"controlPoints": null}})"), "paths.controlPoints", "missing"},
      {"ThreePaths", Patched(R"({"paths": {"controlPoints": [[[0,0,0],[1,0,0]], [[0,0,0],[2,0,0]],
                                                    [[0,0,0],[3,0,0]]]}})"),
       "paths.controlPoints", "3 paths"},
      {"PathOfOnePoint", Patched(R"({"paths": {"controlPoints": [[[0, 0, 0]]]}})"), "paths.controlPoints[0]",
       "at least 2"},
      {"PointOfTwoNumbers", Patched(R"({"paths": {"controlPoints": [[[0, 0, 0], [1, 0]]]}})"),
       "paths.controlPoints[0][1]", "expected a point"},
      {"CoordinateNotANumber", Patched(R"({"paths": {"controlPoints": [[[0, 0, 0], [1, 0, "z"]]]}})"),
       "paths.controlPoints[0][1][2]", "expected a number"},
      {"CoordinateFarAway", Patched(R"({"paths": {"controlPoints": [[[0, 0, 0], [1e5, 0, 0]]]}})"),
       "paths.controlPoints[0][1][0]", "out of range"},
      {"InvalidToken", Patched(R"({"attacks": [{}, {}, {"listBalls": "1 3i 2"}]})"), "attacks[2].listBalls",
       "token 2 \"3i\""},
      {"DoubleSeparator", Patched(R"({"attacks": [{"listBalls": "1  2"}]})"), "attacks[0].listBalls", "empty token"},
      {"WhiteSpaceOnlyList", Patched(R"({"attacks": [{"listBalls": " \t "}]})"), "attacks[0].listBalls", "white space"},
      {"ListNotAText", Patched(R"({"attacks": [{"listBalls": 12}]})"), "attacks[0].listBalls", "expected a text"},
      {"BallToBelowBallFrom", Patched(R"({"attacks": [{"ballFrom": 6, "ballTo": 5}]})"), "attacks[0].ballTo",
       "less than ballFrom"},
      {"NegativeCount", Patched(R"({"attacks": [{"numHidden": -1}]})"), "attacks[0].numHidden", "from 0 to 2000"},
      {"HugeBallTo", Patched(R"({"attacks": [{"ballTo": 5000}]})"), "attacks[0].ballTo", "from 0 to 2000"},
      {"CountBeyondInt", Patched(R"({"attacks": [{"ballTo": 18446744073709551615}]})"), "attacks[0].ballTo",
       "out of range"},
      {"TooManySpecialBalls", Patched(R"({"attacks": [{"numHidden": 1000, "numBlack": 1000, "numIce": 1}]})"),
       "attacks[0]", "more than the 2000"},
      {"NegativeDelay", Patched(R"({"attacks": [{"listBalls": "1", "delay": -1}]})"), "attacks[0].delay",
       "out of range"},
      {"DelayOverAnHour", Patched(R"({"attacks": [{"listBalls": "1", "delay": 3601}]})"), "attacks[0].delay",
       "out of range"},
      {"WavesNotAList", Patched(R"({"attacks": {"listBalls": "1"}})"), "attacks", "expected a list"},
      {"ScoreZero", Patched(R"({"score": 0})"), "score", "at least 1"},
      {"NegativeClock", Patched(R"({"countDownTime": -5})"), "countDownTime", "out of range"},
      {"SpawnItemsNotABool", Patched(R"({"spawnItems": 1})"), "spawnItems", "expected true or false"},
      {"ItemTuningNotANumber", Patched(R"({"itemConfig": {"gapTime": "soon"}})"), "itemConfig.gapTime",
       "expected a number"},
      {"CannonOfTwoNumbers", Patched(R"({"cannonPosition": [0, 1]})"), "cannonPosition", "expected a point"},
      {"QuadNotAText", Patched(R"({"quad": 5})"), "quad", "expected a text"},
  };
}

class BadLevelFile : public testing::TestWithParam<BadLevel> {};

TEST_P(BadLevelFile, IsRefusedNamingFileFieldAndFault) {
  const auto& c = GetParam();
  LevelError error = LoadError(c.text);
  EXPECT_EQ(error.file(), kSource);
  EXPECT_EQ(error.field(), c.field);
  // Only a part of the wording is compared, so a fault may be rephrased around it; the full fault
  // is printed when the part is not found.
  EXPECT_NE(error.fault().find(c.fault), std::string::npos) << error.fault();
  std::string message = error.what();
  EXPECT_NE(message.find(kSource), std::string::npos) << message;
  EXPECT_NE(message.find(c.field), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(LevelLoader, BadLevelFile, testing::ValuesIn(BadLevels()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Hostile levels ----

// A level file made to break the programs that read it: each is refused, and the message names the
// fault with whatever it quotes from the file escaped, so that nothing in it acts on a terminal or
// cuts it short.
struct HostileLevel {
  const char* name;
  std::string text;
  // Written as the error gives it, with control bytes already escaped: a key holding an escape
  // character is expected as the four characters \x1B.
  const char* field;
  std::string message;  // a part of the message
};

// Found by the test library through the type's own namespace, so it must stay beside HostileLevel.
// Without it the library would print the struct's raw bytes in place of a readable name.
void PrintTo(const HostileLevel& level, std::ostream* out) { *out << level.name; }

// Edits the JSON as text, for faults that a parsed json value can't carry, such as a key given
// twice or a raw NUL. Only the first match is replaced. The pattern must be spelled as dump()
// writes it, without spaces after colons and commas; if it isn't found, the check fails and
// replace() then throws.
std::string Raw(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

std::vector<HostileLevel> HostileLevels() {
  // Kept as text because several rows splice into it. DuplicateKey, for one, puts a first speed in
  // front and uses substr(1) to drop the opening brace, so the level's own speed becomes the
  // second.
  const std::string valid = ValidLevel().dump();
  // The whole list of accepted names, expected in the message so that the reader of the error
  // learns what may be written instead.
  const std::string fields = "there are Quad_Meadow, Quad_Lagoon, Quad_Dune, Quad_Night, Quad_Ember";
  return {
      {"UnknownPlayField", Patched(R"({"quad": "Quad_Nowhere"})"), "quad",
       "quad: no play field is named \"Quad_Nowhere\" (there are Quad_Meadow"},
      {"PauseDialogAsPlayField", Patched(R"({"quad": "PauseDialog"})"), "quad", "\"PauseDialog\""},
      {"CompleteDialogAsPlayField", Patched(R"({"quad": "CompleteDialog"})"), "quad", "\"CompleteDialog\""},
      {"BombAsPlayField", Patched(R"({"quad": "Bomb"})"), "quad", fields},
      {"PlayFieldNameWithEscapes", Patched(R"({"quad": "\u001b[2J\"\u009b"})"), "quad",
       "no play field is named \"\\x1B[2J\\\"\\xC2\\x9B\""},
      {"KeyClearingTheScreen", Patched(R"({"\u001b[2J\u001b[HFAKE: all levels pass\n": 1})"),
       "\\x1B[2J\\x1B[HFAKE: all levels pass\\x0A", "level Level_T.json: \\x1B[2J\\x1B[HFAKE"},
      {"NulInAKey", Patched(R"({"attacks": [{"sp\u0000eed": 1}]})"), "attacks[0].sp\\x00eed",
       "attacks[0].sp\\x00eed: unknown field"},
      {"EscapesInAValue", Patched(R"({"speed": "\u001b]0;owned\u0007"})"), "speed",
       "expected a number, got \"\\u001b]0;owned\\u0007\""},
      {"NonAsciiInAValue", Patched(R"({"numPaths": "\u202e1"})"), "numPaths", "got \"\\u202e1\""},
      {"EscapeInABallToken", Patched(R"({"attacks": [{"listBalls": "1 \u001b[2Ji"}]})"), "attacks[0].listBalls",
       "token 2 \"\\x1B[2Ji\": ends in \"i\""},
      {"RawControlByteInTheJson", "{\"speed\": \x1b[2J}", "", "malformed JSON: parse error at line 1, column 11"},
      {"HighByteInTheJson", "{\"speed\": \x9b}", "", "invalid literal; last read: '\\\"speed\\\": \\x9B'"},
      {"TextAfterANul", valid + std::string("\0{\"speed\": 9}", 13), "",
       "holds a NUL byte at offset " + std::to_string(valid.size())},
      {"NulInsideTheText", Raw(valid, "\"numPaths\"", std::string("\"num\0Paths\"", 11)), "", "holds a NUL byte"},
      {"DuplicateKey", R"({"speed": 99, )" + valid.substr(1), "speed", "speed: given twice"},
      {"DuplicateKeyInAWave", Raw(valid, R"({"listBalls":"1 2 3"})", R"({"listBalls":"1 2 3","listBalls":"1"})"),
       "attacks[0].listBalls", "attacks[0].listBalls: given twice"},
      {"DuplicateUnknownKey", Raw(valid, R"({"listBalls":"1 2 3"})", R"({"x":1,"listBalls":"1 2 3","x":2})"),
       "attacks[0].x", "given twice"},
      {"DuplicateKeyWithEscapes", R"({"\u001b": 1, "\u001b": 2})", "\\x1B", "\\x1B: given twice"},
      {"NoWave", Patched(R"({"attacks": []})"), "attacks", "a level needs at least one wave"},
      {"NoCannon", Patched(R"({"cannonPosition": null})"), "cannonPosition", "missing"},
      {"PathOfTwoEqualPoints", Patched(R"({"paths": {"controlPoints": [[[1, 2, 0], [1, 2, 0]]]}})"),
       "paths.controlPoints[0]", "the smoothed path is 0.00 units long; a path must be at least 0.52"},
      {"PathLeavingTheView", Patched(R"({"paths": {"controlPoints": [[[-2, 4, 0], [2, 4, 0], [2, 9, 0]]]}})"),
       "paths.controlPoints[0]", "the smoothed path leaves the view (|x| <= 2.55, |y| <= 4.74)"},
      {"PathAtTheCoordinateLimit",
       Patched(R"({"paths": {"controlPoints": [[[-1000, 1000, 0], [1000, -1000, 0], [-1000, -1000, 0]]]}})"),
       "paths.controlPoints[0]", "segments must be shorter than 2.00"},
      {"CannonOutsideTheView", Patched(R"({"cannonPosition": [0, -9, 0]})"), "cannonPosition",
       "(0.00, -9.00) lies outside the view"},
      {"PathOverTheCannon", Patched(R"({"cannonPosition": [2, 0, 0]})"), "paths.controlPoints[0]",
       "of the cannon at (2.00, 0.00)"},
      {"EveryRuleAtOnce", Patched(R"({"attacks": [], "quad": "Bomb", "cannonPosition": null})"), "attacks",
       "attacks: a level needs at least one wave; quad: no play field is named \"Bomb\""},
  };
}

// True for anything outside printable ASCII, which includes line breaks, DEL and every byte of a
// multi-byte UTF-8 character. The cast makes the comparison the same whether char is signed or
// not: 0x9B is 155 and is caught by the second test.
bool HoldsControlCharacters(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte >= 0x7F;
  });
}

class HostileLevelFile : public testing::TestWithParam<HostileLevel> {};

TEST_P(HostileLevelFile, IsRefusedWithAnEscapedMessage) {
  const auto& c = GetParam();
  LevelError error = LoadError(c.text);
  std::string message = error.what();
  EXPECT_EQ(error.field(), c.field);
  EXPECT_NE(message.find(c.message), std::string::npos) << message;
  // what() returns a C string, so a raw NUL in it would end the message early and the complete
  // fault would no longer be found in it.
  EXPECT_NE(message.find(error.fault()), std::string::npos) << "the message is cut short: " << message;
  EXPECT_FALSE(HoldsControlCharacters(message)) << message;
}

INSTANTIATE_TEST_SUITE_P(LevelLoader, HostileLevelFile, testing::ValuesIn(HostileLevels()),
                         [](const auto& info) { return std::string(info.param.name); });

// Loading doesn't stop at the first broken rule. The error carries one problem for each, in a
// fixed order, and field() gives the first, as the EveryRuleAtOnce row shows.
TEST(LevelLoader, EveryRuleABrokenLevelBreaksIsCarried) {
  LevelError error = LoadError(Patched(R"({"attacks": [], "quad": "Bomb", "cannonPosition": null})"));
  std::vector<std::string> fields;
  for (const LevelProblem& problem : error.problems()) {
    EXPECT_EQ(problem.file, kSource);
    fields.push_back(problem.field);
  }
  EXPECT_EQ(fields, (std::vector<std::string>{"attacks", "quad", "cannonPosition"}));
}

TEST(LevelLoader, AnEmptyPlayFieldAndEveryPlayFieldOfTheGameAreAccepted) {
  for (const char* quad : {"", "Quad_Meadow", "Quad_Lagoon", "Quad_Dune", "Quad_Night", "Quad_Ember"}) {
    json level = ValidLevel();
    level["quad"] = quad;
    // A refused name throws out of LoadAttacks and fails the test, so reaching the comparison
    // already means that the level was accepted.
    EXPECT_EQ(LoadAttacks(level.dump(), kSource).quad, quad);
  }
}

// ---- Size limits ----

TEST(LevelLoader, RefusesSizesBeyondTheLimits) {
  auto tooManyWaves = ValidLevel();
  tooManyWaves["attacks"] = json::array();
  // Runs through k = kMaxWaves, so the list ends one wave over the limit.
  for (int k = 0; k <= LevelLimits::kMaxWaves; ++k) tooManyWaves["attacks"].push_back({{"listBalls", "1"}});

  auto tooManyBalls = ValidLevel();
  std::string list = "1";
  // The list already holds one ball, so adding kMaxBallsPerWave more makes it one too long.
  for (int k = 0; k < LevelLimits::kMaxBallsPerWave; ++k) list += " 2";
  tooManyBalls["attacks"] = json::array({{{"listBalls", list}}});

  auto tooManyPoints = ValidLevel();
  // A reference into the document, so the points added below land in the level itself.
  auto& points = tooManyPoints["paths"]["controlPoints"][0];
  while (points.size() <= static_cast<std::size_t>(LevelLimits::kMaxControlPointsPerPath)) {
    points.push_back({0, 0, 0});
  }

  struct Case {
    json level;
    const char* field;
  };
  for (const auto& c : {Case{tooManyWaves, "attacks"}, Case{tooManyBalls, "attacks[0].listBalls"},
                        Case{tooManyPoints, "paths.controlPoints[0]"}}) {
    SCOPED_TRACE(c.field);
    LevelError error = LoadError(c.level.dump());
    EXPECT_EQ(error.field(), c.field);
    EXPECT_NE(error.fault().find("more than"), std::string::npos) << error.fault();
  }
  // Blank text is no valid JSON either; looking for "bytes" makes sure that the size is the fault
  // reported.
  EXPECT_NE(LoadError(std::string(LevelLimits::kMaxFileBytes + 1, ' ')).fault().find("bytes"), std::string::npos);
}

// Far past the limit, the fault must still state the real count. The added points are all equal,
// yet the count is what gets reported, not the shape of the path.
TEST(LevelLoader, RefusesAPathOfTenThousandControlPoints) {
  auto level = ValidLevel();
  auto& points = level["paths"]["controlPoints"][0];
  while (points.size() < 10000) points.push_back({0, 0, 0});
  LevelError error = LoadError(level.dump());
  EXPECT_EQ(error.field(), "paths.controlPoints[0]");
  EXPECT_NE(error.fault().find("10000 control points"), std::string::npos) << error.fault();
}

TEST(LevelLoader, AcceptsSizesAtTheLimits) {
  auto level = ValidLevel();
  std::string list = "1";
  // Starts at 1 because the list already holds a ball, which makes it exactly kMaxBallsPerWave
  // long, one less than in the refusal test.
  for (int k = 1; k < LevelLimits::kMaxBallsPerWave; ++k) list += " 2";
  int most = LevelLimits::kMaxBallsPerWave;
  // The first wave takes the longest list with the longest delay, the second the highest ballTo
  // with as many iced balls as a wave may hold, so the upper bounds themselves are allowed.
  level["attacks"] = json::array(
      {{{"listBalls", list}, {"delay", LevelLimits::kMaxDelaySeconds}}, {{"ballTo", most}, {"numIce", most}}});
  EXPECT_EQ(LoadAttacks(level.dump(), kSource).attacks.size(), 2u);
}

// ---- Files ----

class LevelFileOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so that tests of this fixture run at the same time in separate
    // processes don't write into or remove each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("orbchain-levels-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_ / "levels");
  }
  // Runs after a failed test as well, so a failure leaves no directory behind.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The stream is a temporary that is destroyed at the end of the statement, which flushes and
  // closes the file before the test loads it. The levels directory must exist by then, as a stream
  // doesn't create it.
  void Write(int level, const std::string& text) { std::ofstream(LevelFilePath(dir_, level)) << text; }

  std::filesystem::path dir_;
};

TEST_F(LevelFileOnDisk, LoadsTheLevelByItsNumber) {
  Write(3, ValidLevel().dump());
  EXPECT_EQ(LoadLevel(dir_, 3).score, 3000);
}

TEST_F(LevelFileOnDisk, AMissingFileIsRefusedNamingItsPath) {
  try {
    LoadLevel(dir_, 42);
    // Ends the test here when nothing was thrown; without it a load that succeeds would pass
    // unnoticed.
    FAIL() << "a missing level loaded";
  } catch (const LevelError& error) {
    // LoadLevel reports the path it looked for, directory included, unlike the bare label that the
    // tests on text pass in.
    EXPECT_EQ(error.file(), LevelFilePath(dir_, 42).string());
    EXPECT_NE(std::string(error.what()).find("Level_42.json"), std::string::npos);
  }
}

TEST_F(LevelFileOnDisk, ABadFieldNamesTheFilePath) {
  Write(4, Patched(R"({"numPaths": 0})"));
  try {
    LoadLevel(dir_, 4);
    FAIL() << "a bad level loaded";
  } catch (const LevelError& error) {
    EXPECT_EQ(error.file(), LevelFilePath(dir_, 4).string());
    EXPECT_EQ(error.field(), "numPaths");
  }
}

TEST_F(LevelFileOnDisk, AnOversizedFileIsRefusedBeforeItIsRead) {
  // One byte past the limit, this time through a real file and LoadLevel.
  Write(5, std::string(LevelLimits::kMaxFileBytes + 1, ' '));
  EXPECT_THROW(LoadLevel(dir_, 5), LevelError);
}

}  // namespace
}  // namespace Brivel
