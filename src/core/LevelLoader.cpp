/*
 * Turns the JSON text of a level into an `Attacks` value, or throws a LevelError that names the
 * source and the field at fault. LoadLevel builds a path for LoadAttacksFile, which vets and reads
 * the file and hands its bytes to LoadAttacks. There the text passes a size and NUL check, is
 * parsed while DuplicateKeyCheck watches the parser's events, and is then walked by LevelReader.
 * Reading stops at the first fault, whereas LevelRules, run last on a completely read level,
 * gathers its faults into one error. Field names grow on the way down through Child and Element,
 * so a nested fault shows its full path.
 */
#include "core/LevelLoader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "core/Waves.h"
#include "platform/engine/TextEscape.h"

namespace Brivel {
namespace {

using nlohmann::json;

// An empty field stands for the whole file, so the fault is then given alone, without a leading
// colon.
std::string Join(const std::string& field, const std::string& fault) {
  return field.empty() ? fault : field + ": " + fault;
}

// Keys come from the file, so they are escaped before they name a field in a message.
std::string Child(const std::string& parent, std::string_view key) {
  // At the root the parent is empty and the key stands alone; deeper down, "itemConfig" and
  // "gapTime" give "itemConfig.gapTime".
  return parent.empty() ? EscapeText(key) : parent + "." + EscapeText(key);
}

// Indices count from 0, so the third wave is "attacks[2]".
std::string Element(const std::string& parent, std::size_t index) { return parent + "[" + std::to_string(index) + "]"; }

// How a value reads in an error: scalars as written, containers by their kind only. Texts are dumped as
// ASCII JSON, so their control characters and non-ASCII letters show as \u escapes.
std::string Describe(const json& node) {
  if (node.is_object()) return "an object";
  if (node.is_array()) return "a list";
  // The parser has already refused invalid UTF-8, on which this dump would throw. Since the result
  // is pure ASCII, the cut below cannot split a multi-byte character.
  std::string text = node.dump(-1, ' ', true);
  // A text of exactly 40 characters stays whole; one of 41 is cut to 37 plus the three dots, so
  // the result never exceeds 40.
  return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// Used for the limits in range messages; going through JSON prints them in the same style as the
// offending value, such as 10.0.
std::string Describe(float value) { return json(value).dump(); }

std::string Plural(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Reads the fields of one level file; every fault names the file and the field.
class LevelReader {
 public:
  explicit LevelReader(const std::string& source) : source_(source) {}

  // Optional fields are assigned only when present, so a missing one keeps what `Attacks` starts
  // with. Since each helper throws on its first fault, a caller never gets a half-read level.
  Attacks ReadLevel(const json& root) const {
    // These names must match the fields read below: one that is read but not listed would be
    // refused as unknown, and one that is listed but not read would be dropped silently.
    ExpectObject(root, "",
                 {"speed", "numPaths", "maxSameBalls", "sameBallCoef", "itemConfig", "attacks", "cannonPosition",
                  "quad", "paths", "score", "countDownTime", "spawnItems"});
    Attacks level;
    if (auto* node = Find(root, "speed")) level.speed = Speed(*node, "speed");
    // The upper bound goes with the limit of 2 lists in ReadPaths; raising one without the other
    // has no effect, because CheckPathCount needs them equal.
    if (auto* node = Find(root, "numPaths")) level.numPaths = Int(*node, "numPaths", 1, 2);
    if (auto* node = Find(root, "maxSameBalls")) level.maxSameBalls = Int(*node, "maxSameBalls", INT_MIN, INT_MAX);
    if (auto* node = Find(root, "sameBallCoef")) level.sameBallCoef = Int(*node, "sameBallCoef", INT_MIN, INT_MAX);
    if (auto* node = Find(root, "itemConfig")) level.itemConfig = ReadItemConfig(*node, "itemConfig");
    if (auto* node = Find(root, "attacks")) level.attacks = ReadAttackList(*node, "attacks");
    // An explicit null counts as left out here. Elsewhere null is a value of the wrong type and is
    // refused.
    if (auto* node = Find(root, "cannonPosition"); node && !node->is_null()) {
      level.cannonPosition = Point(*node, "cannonPosition");
    }
    if (auto* node = Find(root, "quad")) level.quad = String(*node, "quad");
    auto* paths = Find(root, "paths");
    // Fail does not return, so `paths` is not null when it is dereferenced below.
    if (!paths) Fail("paths", "missing; a level needs the control points of its paths");
    level.paths = ReadPaths(*paths, "paths");
    if (auto* node = Find(root, "score")) level.score = Int(*node, "score", 1, INT_MAX);
    if (auto* node = Find(root, "countDownTime"))
      level.countDownTime = Int(*node, "countDownTime", 0, static_cast<int>(LevelLimits::kMaxDelaySeconds));
    if (auto* node = Find(root, "spawnItems")) level.spawnItems = Bool(*node, "spawnItems");
    // Has to wait until both fields are read, and it also holds a file that omits numPaths to the
    // default count.
    CheckPathCount(level);
    return level;
  }

 private:
  // Every fault LevelReader finds leaves through here. The [[noreturn]] lets callers go on as if
  // the tested condition held.
  [[noreturn]] void Fail(const std::string& field, const std::string& fault) const {
    throw LevelError(source_, field, fault);
  }

  // Gives null for an absent key, but a valid pointer to a null node for a key whose value is
  // null. The pointer leads into the parsed tree and lives only as long as that does.
  static const json* Find(const json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
  }

  // Checks the kind before the keys are iterated. The library keeps object keys sorted, so of
  // several unknown fields the first in that order is named, not the first in the file.
  void ExpectObject(const json& node, const std::string& field, std::initializer_list<std::string_view> known) const {
    if (!node.is_object()) Fail(field, "expected an object, got " + Describe(node));
    for (auto it = node.begin(); it != node.end(); ++it) {
      bool isKnown = false;
      for (auto key : known) isKnown = isKnown || key == it.key();
      if (!isKnown) Fail(Child(field, it.key()), "unknown field");
    }
  }

  // Callers run this before reading any element, so an oversized list is refused before its
  // contents are converted. `noun` is singular, as Plural adds the "s".
  void ExpectList(const json& node, const std::string& field, std::size_t maxSize, const char* noun) const {
    if (!node.is_array()) Fail(field, "expected a list, got " + Describe(node));
    if (node.size() > maxSize) {
      Fail(field, "holds " + Plural(node.size(), noun) + ", more than the " + std::to_string(maxSize) + " allowed");
    }
  }

  // Accepts only numbers written as integers: 3 passes, 3.0 is refused. Both bounds must lie
  // within int, which makes the final cast lossless, and `max` must not be negative, because it is
  // compared as unsigned.
  int Int(const json& node, const std::string& field, long long min, long long max) const {
    if (!node.is_number_integer()) Fail(field, "expected a whole number, got " + Describe(node));
    // The parser stores non-negative integers as unsigned 64-bit. Read as long long,
    // 18446744073709551615 would turn into -1 and could pass a range that allows negatives, so it
    // is compared while still unsigned.
    bool tooLarge = node.is_number_unsigned() && node.get<unsigned long long>() > static_cast<unsigned long long>(max);
    long long value = tooLarge ? max : node.get<long long>();
    if (tooLarge || value < min || value > max) Fail(field, Describe(node) + " is out of range " + Range(min, max));
    return static_cast<int>(value);
  }

  static std::string Range(long long min, long long max) {
    if (max == INT_MAX) return "(must be at least " + std::to_string(min) + ")";
    if (min == INT_MIN) return "(must fit in a 32-bit integer)";
    return "(must be from " + std::to_string(min) + " to " + std::to_string(max) + ")";
  }

  // Takes whole numbers as well as fractions and sets no bound other than float's own.
  float Number(const json& node, const std::string& field) const {
    if (!node.is_number()) Fail(field, "expected a number, got " + Describe(node));
    double value = node.get<double>();
    // Tested as a double, because converting a value beyond float's range, such as 1e39, is
    // undefined behaviour.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
      Fail(field, Describe(node) + " is beyond the range of a float");
    }
    return static_cast<float>(value);
  }

  // Both bounds are inclusive and are compared after narrowing to float: with a maximum of 10,
  // 10.0000001 rounds to 10 and passes.
  float Float(const json& node, const std::string& field, float min, float max) const {
    float value = Number(node, field);
    if (value < min || value > max) {
      Fail(field, Describe(node) + " is out of range (must be from " + Describe(min) + " to " + Describe(max) + ")");
    }
    return value;
  }

  // A chain that stands still or rolls backwards never plays the level.
  float Speed(const json& node, const std::string& field) const {
    float value = Float(node, field, 0, LevelLimits::kMaxSpeed);
    // Float has already refused negatives. Testing the narrowed value also catches a tiny positive
    // number such as 1e-50, which becomes 0 as a float.
    if (value == 0) Fail(field, "must be above 0");
    return value;
  }

  // No conversion is made: 0, 1 and "true" are all refused.
  bool Bool(const json& node, const std::string& field) const {
    if (!node.is_boolean()) Fail(field, "expected true or false, got " + Describe(node));
    return node.get<bool>();
  }

  std::string String(const json& node, const std::string& field) const {
    if (!node.is_string()) Fail(field, "expected a text, got " + Describe(node));
    return node.get<std::string>();
  }

  // All three coordinates are required. They are read from left to right, so the first bad one is
  // reported, for example as "cannonPosition[1]".
  eng::Vec3 Point(const json& node, const std::string& field) const {
    if (!node.is_array() || node.size() != 3) Fail(field, "expected a point [x, y, z], got " + Describe(node));
    float limit = LevelLimits::kMaxCoordinate;
    return {Float(node[0], Element(field, 0), -limit, limit), Float(node[1], Element(field, 1), -limit, limit),
            Float(node[2], Element(field, 2), -limit, limit)};
  }

  // The two float fields only have to fit a float and the two integers an int; no narrower range
  // is imposed here.
  ItemConfig ReadItemConfig(const json& node, const std::string& field) const {
    ExpectObject(node, field, {"maxItems", "randomCoef", "minExplodeBalls", "gapTime"});
    ItemConfig config;
    if (auto* v = Find(node, "maxItems")) config.maxItems = Int(*v, Child(field, "maxItems"), INT_MIN, INT_MAX);
    if (auto* v = Find(node, "randomCoef")) config.randomCoef = Number(*v, Child(field, "randomCoef"));
    if (auto* v = Find(node, "minExplodeBalls")) {
      config.minExplodeBalls = Int(*v, Child(field, "minExplodeBalls"), INT_MIN, INT_MAX);
    }
    if (auto* v = Find(node, "gapTime")) config.gapTime = Number(*v, Child(field, "gapTime"));
    return config;
  }

  std::vector<Attack> ReadAttackList(const json& node, const std::string& field) const {
    ExpectList(node, field, LevelLimits::kMaxWaves, "wave");
    std::vector<Attack> waves;
    // The index goes into the field name, so a fault deep inside a wave still says which wave it
    // is in.
    for (std::size_t i = 0; i < node.size(); ++i) waves.push_back(ReadAttack(node[i], Element(field, i)));
    return waves;
  }

  // A missing count is 0. The upper bound also keeps the sum in CheckWave small: three counts of
  // at most 2000 add up to 6000, far from overflowing an int.
  int Count(const json& object, const std::string& field, std::string_view key) const {
    auto* node = Find(object, key);
    return node ? Int(*node, Child(field, key), 0, LevelLimits::kMaxBallsPerWave) : 0;
  }

  Attack ReadAttack(const json& node, const std::string& field) const {
    ExpectObject(node, field, {"listBalls", "ballFrom", "ballTo", "delay", "numHidden", "numBlack", "numIce"});
    Attack wave;
    if (auto* v = Find(node, "listBalls")) wave.listBalls = String(*v, Child(field, "listBalls"));
    wave.ballFrom = Count(node, field, "ballFrom");
    wave.ballTo = Count(node, field, "ballTo");
    if (auto* v = Find(node, "delay")) wave.delay = Float(*v, Child(field, "delay"), 0, LevelLimits::kMaxDelaySeconds);
    wave.numHidden = Count(node, field, "numHidden");
    wave.numBlack = Count(node, field, "numBlack");
    wave.numIce = Count(node, field, "numIce");
    // Runs after all the fields are read, since it compares them with each other.
    CheckWave(wave, field);
    return wave;
  }

  // Holds the rules that span several fields of a wave; the range of each single field was settled
  // while reading.
  void CheckWave(const Attack& wave, const std::string& field) const {
    // Equal values pass, so a wave that leaves out both, and thus has 0 and 0, is accepted.
    if (wave.ballTo < wave.ballFrom) {
      Fail(Child(field, "ballTo"),
           std::to_string(wave.ballTo) + " is less than ballFrom (" + std::to_string(wave.ballFrom) + ")");
    }
    // Each count may be within its limit while the sum is not: 1500, 400 and 200 make 2100, which
    // is refused.
    int special = wave.numHidden + wave.numBlack + wave.numIce;
    if (special > LevelLimits::kMaxBallsPerWave) {
      Fail(field, "numHidden + numBlack + numIce is " + std::to_string(special) + ", more than the " +
                      std::to_string(LevelLimits::kMaxBallsPerWave) + " balls a wave may hold");
    }
    // Only an explicit wave has its list checked; for a random one the text of listBalls goes
    // unexamined.
    if (!wave.IsRandom()) CheckBallList(wave.listBalls, Child(field, "listBalls"));
  }

  // The length is checked before ExplicitWave runs, so the full reading is only done on a list of
  // bounded size.
  void CheckBallList(const std::string& listBalls, const std::string& field) const {
    auto tokens = ExplicitWaveLength(listBalls);
    if (tokens > static_cast<std::size_t>(LevelLimits::kMaxBallsPerWave)) {
      Fail(field, "holds " + std::to_string(tokens) + " balls, more than the " +
                      std::to_string(LevelLimits::kMaxBallsPerWave) + " a wave may hold");
    }
    try {
      // The result is dropped; the call is made for the exception it throws on a bad token, which
      // is rethrown below with the file and field attached.
      ExplicitWave(listBalls);
    } catch (const std::invalid_argument& error) {
      // The wave reader quotes the bad token between its own quotes: only the bytes that could act on a
      // terminal are escaped (a token holds no white space, so it cannot break the line either).
      Fail(field, eng::EscapeBytes(error.what(), eng::Quotes::Kept));
    }
  }

  // The name is optional, the control points are not.
  PathData ReadPaths(const json& node, const std::string& field) const {
    ExpectObject(node, field, {"name", "controlPoints"});
    PathData paths;
    if (auto* v = Find(node, "name")) paths.name = String(*v, Child(field, "name"));
    auto* lists = Find(node, "controlPoints");
    if (!lists) Fail(Child(field, "controlPoints"), "missing; a level needs one control-point list per path");
    std::string listsField = Child(field, "controlPoints");
    ExpectList(*lists, listsField, 2, "path");
    for (std::size_t i = 0; i < lists->size(); ++i) {
      paths.controlPoints.push_back(ReadControlPoints((*lists)[i], Element(listsField, i)));
    }
    return paths;
  }

  std::vector<eng::Vec3> ReadControlPoints(const json& node, const std::string& field) const {
    ExpectList(node, field, LevelLimits::kMaxControlPointsPerPath, "control point");
    // Also catches an empty list, so every path that leaves the loader has a first and a last
    // point.
    if (node.size() < 2)
      Fail(field, "a path needs at least 2 control points, this one has " + std::to_string(node.size()));
    std::vector<eng::Vec3> points;
    for (std::size_t i = 0; i < node.size(); ++i) points.push_back(Point(node[i], Element(field, i)));
    return points;
  }

  void CheckPathCount(const Attacks& level) const {
    auto lists = level.paths.controlPoints.size();
    // With numPaths 2 and a single list the message reads "holds 1 control-point list but numPaths
    // is 2".
    if (lists != static_cast<std::size_t>(level.numPaths)) {
      Fail("paths.controlPoints",
           "holds " + Plural(lists, "control-point list") + " but numPaths is " + std::to_string(level.numPaths));
    }
  }

  // A reference, so the caller's string must outlive the reader. LoadAttacks uses the reader
  // within a single expression, which keeps to this.
  const std::string& source_;
};

std::string ParseFault(const json::exception& error) {
  // Drop the library's "[json.exception.parse_error.101] " tag; keep where and what. The library quotes
  // what it last read, bytes of the file, so the text is escaped.
  std::string text = error.what();
  // If no tag is found, the whole text is kept; otherwise the 2 skips the bracket and the space
  // after it.
  auto tagEnd = text.find("] ");
  return "malformed JSON: " + EscapeText(tagEnd == std::string::npos ? text : text.substr(tagEnd + 2));
}

// A key given twice in one object: the parser would keep the last one and let the first pass unread.
struct DuplicateKey {
  // The full path of the repeated key, already escaped by Child. The type is unrelated to
  // json::exception, so LoadAttacks can catch the two apart.
  std::string field;
};

// Follows the parse to know the field each key belongs to and the keys each open object holds so far.
class DuplicateKeyCheck {
 public:
  // Always returns true, because returning false would make the parser discard the value. For
  // {"attacks":[{"delay":1},{"delay":2,"delay":3}]} the stack holds "", "attacks" and
  // "attacks[0]"; closing the first wave moves the index to 1, and the second "delay" of the next
  // wave throws with "attacks[1].delay".
  bool operator()(int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        // Path() is evaluated before the push, while the parent is still on top, so it yields the
        // field that the new container fills.
        open_.push_back({event == json::parse_event_t::array_start, Path(), {}, {}, 0});
        break;
      case json::parse_event_t::key: {
        // A key event comes only inside an open object, so the stack is not empty and its top is
        // that object.
        Container& object = open_.back();
        object.key = parsed.get<std::string>();
        if (!object.keys.insert(object.key).second) throw DuplicateKey{Child(object.path, object.key)};
        break;
      }
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        // Pop first: the closed container is itself a value of its parent, and it is the parent's
        // index that has to advance.
        open_.pop_back();
        EndOfValue();
        break;
      case json::parse_event_t::value:
        EndOfValue();
        break;
    }
    return true;
  }

 private:
  // One entry per container still open. A container's key set is freed when it closes, so the same
  // key in two sibling objects is no duplicate.
  struct Container {
    bool isArray;
    std::string path;  // the field the container is
    std::unordered_set<std::string> keys;
    std::string key;    // of the value being read, in an object
    std::size_t index;  // of the value being read, in a list
  };

  // The field of the value being read.
  std::string Path() const {
    // The root value has no parent and gets the empty field.
    if (open_.empty()) return "";
    const Container& parent = open_.back();
    return parent.isArray ? Element(parent.path, parent.index) : Child(parent.path, parent.key);
  }

  void EndOfValue() {
    // In an object nothing needs to move on, because the next key event overwrites `key`.
    if (!open_.empty() && open_.back().isArray) ++open_.back().index;
  }

  std::vector<Container> open_;
};

// Shared by LoadAttacksFile, which knows the size before reading, and LoadAttacks, which measures
// the text itself.
std::string TooLarge(std::size_t bytes) {
  return "is " + std::to_string(bytes) + " bytes, more than the " + std::to_string(LevelLimits::kMaxFileBytes) +
         " a level file may have";
}

}  // namespace

// Wraps the single fault in a list of one, so that the accessors work the same for both
// constructors.
LevelError::LevelError(std::string file, std::string field, std::string fault)
    : LevelError(std::vector<LevelProblem>{{std::move(file), std::move(field), std::move(fault)}}) {}

// The base class is initialised first, so the message is built from `problems` before the list is
// moved into the member. The lambda must only read from it.
LevelError::LevelError(std::vector<LevelProblem> problems)
    : std::runtime_error([&problems] {
        std::string message = "level " + problems.front().file + ": ";
        // Only the first problem's file is named, once. Two faults read "level F: attacks: ...;
        // quad: ...".
        for (std::size_t i = 0; i < problems.size(); ++i)
          message += (i == 0 ? "" : "; ") + Join(problems[i].field, problems[i].reason);
        return message;
      }()),
      problems_(std::move(problems)) {}

// The number is not padded: 7 gives "Level_7".
std::string LevelAssetName(int level) { return "Level_" + std::to_string(level); }

std::filesystem::path LevelFilePath(const std::filesystem::path& contentDir, int level) {
  return contentDir / "levels" / (LevelAssetName(level) + ".json");
}

Attacks LoadAttacks(std::string_view text, const std::string& source) {
  // Comes before the scan and the parse, so their cost is bounded for callers that pass text
  // directly too.
  if (text.size() > LevelLimits::kMaxFileBytes) throw LevelError(source, "", TooLarge(text.size()));
  // The parser takes a NUL byte for the end of the text and would let whatever follows it pass unread.
  if (auto nul = text.find('\0'); nul != std::string_view::npos)
    throw LevelError(source, "", "holds a NUL byte at offset " + std::to_string(nul) + "; a level file is text");
  json root;
  try {
    root = json::parse(text, DuplicateKeyCheck());
  } catch (const json::exception& error) {
    // json::exception covers more than syntax errors: a number too large for a double, such as
    // 1e400, also ends up here.
    throw LevelError(source, "", ParseFault(error));
  } catch (const DuplicateKey& duplicate) {
    throw LevelError(source, duplicate.field, "given twice; a key may appear only once in an object");
  }
  // Throws on the first field it cannot accept, so the rules below see only levels whose types and
  // ranges already hold.
  Attacks level = LevelReader(source).ReadLevel(root);
  if (std::vector<LevelProblem> problems = LevelRules(level, source); !problems.empty())
    throw LevelError(std::move(problems));
  return level;
}

Attacks LoadAttacksFile(const std::filesystem::path& file) {
  std::string source = file.string();
  std::error_code error;
  // The error_code overload does not throw. A missing path, a directory and a path that cannot be
  // examined all get this one message.
  if (!std::filesystem::is_regular_file(file, error)) throw LevelError(source, "", "no such level file");
  auto bytes = std::filesystem::file_size(file, error);
  // Must precede the size test: on failure file_size returns the largest possible value, which
  // would be reported as a huge file.
  if (error) throw LevelError(source, "", "cannot read: " + error.message());
  // Refuses the file before any of it is held in memory.
  if (bytes > LevelLimits::kMaxFileBytes) throw LevelError(source, "", TooLarge(bytes));
  // Binary mode keeps the bytes as they are on disk, so the NUL offset in a message matches the
  // file.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LevelError(source, "", "cannot open the file");
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // LoadAttacks measures the text again, which covers a file that grew after its size was taken.
  return LoadAttacks(text, source);
}

Attacks LoadLevel(const std::filesystem::path& contentDir, int level) {
  return LoadAttacksFile(LevelFilePath(contentDir, level));
}

}  // namespace Brivel
