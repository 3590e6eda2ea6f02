#include "orbchain-levels/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <system_error>

#include "content/templates/BallTemplates.h"
#include "core/LevelLoader.h"
#include "core/Paths.h"

namespace levels {
namespace {

using eng::Vec3;

constexpr float kMaxX = Board::kHalfWidth - Board::kMargin;
constexpr float kMaxY = Board::kHalfHeight - Board::kMargin;

std::string Fixed(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

std::string At(Vec3 point) { return "(" + Fixed(point.x) + ", " + Fixed(point.y) + ")"; }

const std::string kView = "the view (|x| <= " + Fixed(kMaxX) + ", |y| <= " + Fixed(kMaxY) + ")";

bool InView(Vec3 point) { return std::fabs(point.x) <= kMaxX && std::fabs(point.y) <= kMaxY; }

float DistanceToSegment(Vec3 point, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float t = ab.SqrLength() > 0 ? eng::Clamp01(eng::Dot(point - a, ab) / ab.SqrLength()) : 0;
  return eng::Distance(point, a + ab * t);
}

std::size_t NearestControlPoint(const std::vector<Vec3>& controlPoints, Vec3 point) {
  auto nearer = [point](Vec3 a, Vec3 b) { return eng::Distance(a, point) < eng::Distance(b, point); };
  return static_cast<std::size_t>(
      std::min_element(controlPoints.begin(), controlPoints.end(), nearer) - controlPoints.begin());
}

// " (and 3 more)" after the first of several faults of one kind.
std::string AndMore(std::size_t count) { return count > 1 ? " (and " + std::to_string(count - 1) + " more)" : ""; }

class LevelChecker {
 public:
  LevelChecker(const Brivel::Attacks& level, const std::string& file) : level_(level), file_(file) {}

  std::vector<Problem> Check() {
    CheckWaves();
    CheckQuad();
    CheckCannon();
    const auto& lists = level_.paths.controlPoints;
    for (std::size_t i = 0; i < lists.size(); ++i)
      CheckPath(lists[i], "paths.controlPoints[" + std::to_string(i) + "]");
    return std::move(problems_);
  }

 private:
  void Report(const std::string& field, const std::string& reason) { problems_.push_back({file_, field, reason}); }

  void CheckWaves() {
    if (level_.attacks.empty()) Report("attacks", "a level needs at least one wave");
  }

  void CheckQuad() {
    if (level_.quad.empty()) return;
    std::vector<std::string> known = content::PlayFieldNames();
    if (std::find(known.begin(), known.end(), level_.quad) != known.end()) return;
    std::string names;
    for (const std::string& name : known) names += (names.empty() ? "" : ", ") + name;
    Report("quad", "no play field is named \"" + level_.quad + "\" (there are " + names + ")");
  }

  void CheckCannon() {
    if (!level_.cannonPosition) {
      Report("cannonPosition", "missing; the cannon's place decides what the paths must keep clear of");
    } else if (!InView(*level_.cannonPosition)) {
      Report("cannonPosition", At(*level_.cannonPosition) + " lies outside " + kView);
    }
  }

  void CheckPath(const std::vector<Vec3>& controlPoints, const std::string& field) {
    std::vector<Vec3> path = Brivel::Paths::Smooth(controlPoints);
    CheckSegments(controlPoints, path, field);
    CheckInView(controlPoints, path, field);
    CheckCannonClear(path, field);
  }

  std::string Near(const std::vector<Vec3>& controlPoints, Vec3 point) const {
    return "near control point " + std::to_string(NearestControlPoint(controlPoints, point));
  }

  void CheckSegments(const std::vector<Vec3>& controlPoints, const std::vector<Vec3>& path, const std::string& field) {
    std::vector<std::size_t> tooLong;  // where each such segment starts
    for (std::size_t k = 0; k + 1 < path.size(); ++k)
      if (eng::Distance(path[k], path[k + 1]) >= Board::kMaxSegment) tooLong.push_back(k);
    if (tooLong.empty()) return;
    Vec3 from = path[tooLong.front()], to = path[tooLong.front() + 1];
    Report(field, "a smoothed segment from " + At(from) + " " + Near(controlPoints, from) + " is " +
                      Fixed(eng::Distance(from, to)) + " units long" + AndMore(tooLong.size()) +
                      "; segments must be shorter than " + Fixed(Board::kMaxSegment) + ", so add control points there");
  }

  void CheckInView(const std::vector<Vec3>& controlPoints, const std::vector<Vec3>& path, const std::string& field) {
    auto outside = [](Vec3 point) { return !InView(point); };
    auto first = std::find_if(path.begin(), path.end(), outside);
    if (first == path.end()) return;
    auto count = static_cast<std::size_t>(std::count_if(first, path.end(), outside));
    Report(field, "the smoothed path leaves " + kView + " at " + At(*first) + " " + Near(controlPoints, *first) +
                      AndMore(count));
  }

  void CheckCannonClear(const std::vector<Vec3>& path, const std::string& field) {
    if (!level_.cannonPosition || path.size() < 2) return;
    Vec3 cannon = *level_.cannonPosition;
    float nearest = Board::kCannonClearance;
    std::size_t at = 0;
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
      float distance = DistanceToSegment(cannon, path[k], path[k + 1]);
      if (distance < nearest) nearest = distance, at = k;
    }
    if (nearest >= Board::kCannonClearance) return;
    Report(field, "comes within " + Fixed(nearest) + " of the cannon at " + At(cannon) + ", by " + At(path[at]) +
                      "; a ball needs " + Fixed(Board::kCannonClearance) + " to roll clear of it");
  }

  const Brivel::Attacks& level_;
  const std::string& file_;
  std::vector<Problem> problems_;
};

// The problems of one argument: a level file, or a folder checked file by file in name order.
std::vector<Problem> CheckArgument(const std::filesystem::path& argument) {
  std::error_code error;
  if (!std::filesystem::is_directory(argument, error)) return CheckLevelFile(argument);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(argument, error))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (files.empty()) return {{argument.string(), "file", "a folder without level files (*.json)"}};
  std::sort(files.begin(), files.end());
  std::vector<Problem> problems;
  for (const auto& file : files) {
    std::vector<Problem> found = CheckLevelFile(file);
    problems.insert(problems.end(), found.begin(), found.end());
  }
  return problems;
}

const char kUsage[] =
    "usage: orbchain-levels FILE|FOLDER...\n"
    "Checks level files (a folder: its *.json files): that the game loads them, that the smoothed paths\n"
    "have no segment of 2 units or more, that paths and cannon lie inside the view and the paths clear of\n"
    "the cannon, and that the play field exists. Prints each problem as FILE: FIELD: REASON; exits 1 when\n"
    "there is any, 0 when all are good, 2 on a usage error.\n";

}  // namespace

std::vector<Problem> CheckLevel(const Brivel::Attacks& level, const std::string& file) {
  return LevelChecker(level, file).Check();
}

std::vector<Problem> CheckLevelFile(const std::filesystem::path& file) {
  try {
    return CheckLevel(Brivel::LoadAttacksFile(file), file.string());
  } catch (const Brivel::LevelError& error) {
    return {{error.file(), error.field().empty() ? "file" : error.field(), error.fault()}};
  }
}

int RunChecker(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  bool usable = !args.empty() && std::none_of(args.begin(), args.end(), [](const std::string& arg) {
    return arg.empty() || arg.front() == '-';
  });
  if (!usable) {
    err << kUsage;
    return 2;
  }
  bool anyProblem = false;
  for (const std::string& arg : args) {
    for (const Problem& problem : CheckArgument(arg)) {
      out << problem.ToString() << '\n';
      anyProblem = true;
    }
  }
  return anyProblem ? 1 : 0;
}

}  // namespace levels
