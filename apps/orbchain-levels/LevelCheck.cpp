/*
 * Turns level files into a flat list of problems and an exit code. RunChecker walks the arguments,
 * CheckArgument expands a folder into its files, and CheckLevelFile loads each one. Whatever the
 * loader or the bar check reports passes through FromRule into the one Problem shape. A file the
 * loader refuses yields the loader's problems alone, since there is then no level to hold to the
 * bars. CheckLevel serves a level already in memory, so it runs the level rules itself before the
 * bars.
 */
#include "orbchain-levels/LevelCheck.h"

#include <algorithm>
#include <ostream>
#include <system_error>

#include "content/scenes/ScreenLayout.h"
#include "core/LevelLoader.h"

namespace levels {
namespace {

Problem FromRule(const Brivel::LevelProblem& problem) {
  // An empty field would print as "FILE: : REASON", so "file" stands in for it.
  return {problem.file, problem.field.empty() ? "file" : problem.field, problem.reason};
}

std::vector<Problem> BarProblems(const Brivel::Attacks& level, const std::string& file) {
  std::vector<Problem> problems;
  for (const Brivel::LevelProblem& problem : Brivel::PathsClearOf(level, file, content::layout::kBarBands))
    problems.push_back(FromRule(problem));
  return problems;
}

// The problems of one argument: a level file, or a folder checked file by file in name order.
std::vector<Problem> CheckArgument(const std::filesystem::path& argument) {
  std::error_code error;
  // With an error code passed in, a path that does not exist gives false instead of an exception,
  // and goes on to the loader like a file.
  if (!std::filesystem::is_directory(argument, error)) return CheckLevelFile(argument);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(argument, error))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (files.empty()) return {{argument.string(), "file", "a folder without level files (*.json)"}};
  // A directory is listed in no particular order; sorting keeps the output the same from run to
  // run.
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
  // "--help" counts only when it stands alone; beside other arguments it is a usage error like any
  // word with a leading dash. A file named "-a.json" can still be given as "./-a.json".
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
