#include "orbchain-levels/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <system_error>

#include "content/scenes/ScreenLayout.h"
#include "core/LevelLoader.h"
#include "core/Paths.h"
#include "core/Sphere.h"

namespace levels {
namespace {

Problem FromRule(const Brivel::LevelProblem& problem) {
  return {problem.file, problem.field.empty() ? "file" : problem.field, problem.reason};
}

std::string Fixed(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

// A band grown by a ball's radius: a ball whose centre stays out of it is drawn wholly clear of the bar.
content::layout::Band Grown(const content::layout::Band& band) {
  constexpr float r = Brivel::Sphere::RADIUS;
  return {band.name, band.minX - r, band.maxX + r, band.minY - r, band.maxY + r};
}

// A band across the whole board is given by its heights alone.
std::string Where(const content::layout::Band& band) {
  std::string across = Fixed(band.minY) + " <= y <= " + Fixed(band.maxY);
  if (band.minX <= -content::layout::kBoardHalfWidth && band.maxX >= content::layout::kBoardHalfWidth)
    return "(" + across + ")";
  return "(" + Fixed(band.minX) + " <= x <= " + Fixed(band.maxX) + ", " + across + ")";
}

std::size_t NearestControlPoint(const std::vector<eng::Vec3>& controlPoints, eng::Vec3 point) {
  auto nearer = [point](eng::Vec3 a, eng::Vec3 b) { return eng::Distance(a, point) < eng::Distance(b, point); };
  return static_cast<std::size_t>(std::min_element(controlPoints.begin(), controlPoints.end(), nearer) -
                                  controlPoints.begin());
}

// A chain rolling under the game scene's bars is hidden by them: the score is drawn over its balls, a
// booster button over the ones the player must shoot at.
void CheckClearOfBars(const std::vector<eng::Vec3>& controlPoints, const std::string& field, const std::string& file,
                      std::vector<Problem>& problems) {
  std::vector<eng::Vec3> path = Brivel::Paths::Smooth(controlPoints);
  for (const content::layout::Band& bar : content::layout::kBarBands) {
    content::layout::Band band = Grown(bar);
    auto under = [&band](eng::Vec3 point) { return band.Contains({point.x, point.y}); };
    auto first = std::find_if(path.begin(), path.end(), under);
    if (first == path.end()) continue;
    auto more = std::count_if(first, path.end(), under) - 1;
    problems.push_back({file, field,
                        "the smoothed path runs under " + std::string(bar.name) + " at (" + Fixed(first->x) + ", " +
                            Fixed(first->y) + ") near control point " +
                            std::to_string(NearestControlPoint(controlPoints, *first)) +
                            (more > 0 ? " (and " + std::to_string(more) + " more)" : "") +
                            "; a ball's centre must stay out of " + Where(band)});
  }
}

std::vector<Problem> BarProblems(const Brivel::Attacks& level, const std::string& file) {
  std::vector<Problem> problems;
  const auto& lists = level.paths.controlPoints;
  for (std::size_t i = 0; i < lists.size(); ++i)
    CheckClearOfBars(lists[i], "paths.controlPoints[" + std::to_string(i) + "]", file, problems);
  return problems;
}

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
    "Checks level files (a folder: its *.json files) by the game's loader and level rules: the fields,\n"
    "at least one wave, a play field of the game, a cannon inside the view, and paths that hold a ball,\n"
    "lie inside the view clear of the cannon and have no smoothed segment of 2 units or more; and by the\n"
    "game screen's layout: no path runs under the top bar or the booster bar. Prints each problem as\n"
    "FILE: FIELD: REASON; exits 1 when there is any, 0 when all are good, 2 on a usage error.\n";

}  // namespace

std::vector<Problem> CheckLevel(const Brivel::Attacks& level, const std::string& file) {
  std::vector<Problem> problems;
  for (const Brivel::LevelProblem& problem : Brivel::LevelRules(level, file)) problems.push_back(FromRule(problem));
  std::vector<Problem> bars = BarProblems(level, file);
  problems.insert(problems.end(), bars.begin(), bars.end());
  return problems;
}

std::vector<Problem> CheckLevelFile(const std::filesystem::path& file) {
  try {
    return BarProblems(Brivel::LoadAttacksFile(file), file.string());
  } catch (const Brivel::LevelError& error) {
    std::vector<Problem> problems;
    for (const Brivel::LevelProblem& problem : error.problems()) problems.push_back(FromRule(problem));
    return problems;
  }
}

int RunChecker(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  bool usable = !args.empty() && std::none_of(args.begin(), args.end(),
                                              [](const std::string& arg) { return arg.empty() || arg.front() == '-'; });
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
