/*
 * Measures an already read level against the limits in LevelBoard and words each fault for whoever
 * edits the level. LevelRules runs a short-lived RuleChecker, whose checks add to one shared list
 * rather than stop at the first fault. PathsClearOf is a separate test against screen bands that
 * LevelRules does not run. Both judge the smoothed path, not the control points, and then name the
 * nearest control point, since that is what can be edited.
 */
#include "core/LevelRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Paths.h"
#include "core/PlayFields.h"
#include "platform/engine/TextEscape.h"

namespace Brivel {
namespace {

using eng::Vec3;

// Limits for a ball's centre: the half width is 5 * 9 / 16 = 2.8125, less one ball radius, so that
// the whole ball stays visible.
constexpr float kMaxX = LevelBoard::kHalfWidth - LevelBoard::kMargin;
constexpr float kMaxY = LevelBoard::kHalfHeight - LevelBoard::kMargin;

// Rounds to two decimals, so a value just under a limit can print as the limit itself: 0.999 reads
// "1.00". snprintf cuts off whatever would not fit the buffer.
std::string Fixed(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

// Leaves out z, which InView does not test either.
std::string At(Vec3 point) { return "(" + Fixed(point.x) + ", " + Fixed(point.y) + ")"; }

std::string View() { return "the view (|x| <= " + Fixed(kMaxX) + ", |y| <= " + Fixed(kMaxY) + ")"; }

// A point exactly on the edge counts as inside.
bool InView(Vec3 point) { return std::fabs(point.x) <= kMaxX && std::fabs(point.y) <= kMaxY; }

// Projects the point on the line through a and b and clamps the result to the segment. With a (0,
// 0), b (4, 0) and point (5, 1), t is 20 / 16 = 1.25, clamped to 1, so the distance is taken to b:
// about 1.41.
float DistanceToSegment(Vec3 point, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  // Two equal points would divide by zero; t = 0 then measures the distance to a.
  float t = ab.SqrLength() > 0 ? eng::Clamp01(eng::Dot(point - a, ab) / ab.SqrLength()) : 0;
  return eng::Distance(point, a + ab * t);
}

// Returns an index counted from 0, as in the file; of equally near points the first wins.
std::size_t NearestControlPoint(const std::vector<Vec3>& controlPoints, Vec3 point) {
  auto nearer = [point](Vec3 a, Vec3 b) { return eng::Distance(a, point) < eng::Distance(b, point); };
  return static_cast<std::size_t>(std::min_element(controlPoints.begin(), controlPoints.end(), nearer) -
                                  controlPoints.begin());
}

// " (and 3 more)" after the first of several faults of one kind.
std::string AndMore(std::size_t count) { return count > 1 ? " (and " + std::to_string(count - 1) + " more)" : ""; }

// Spelled as the loader spells it, so both kinds of error name a path in the same way.
std::string PathField(std::size_t path) { return "paths.controlPoints[" + std::to_string(path) + "]"; }

// Good for one run: Check moves the gathered problems out.
class RuleChecker {
 public:
  RuleChecker(const Attacks& level, const std::string& file) : level_(level), file_(file) {}

  std::vector<LevelProblem> Check() {
    CheckWaves();
    CheckQuad();
    CheckCannon();
    const auto& lists = level_.paths.controlPoints;
    for (std::size_t i = 0; i < lists.size(); ++i) CheckPath(lists[i], PathField(i));
    // A member is not moved by a plain return, so without std::move the list would be copied.
    return std::move(problems_);
  }

 private:
  void Report(const std::string& field, const std::string& reason) { problems_.push_back({file_, field, reason}); }

  // A level without waves never ends: no chain comes, so none is cleared.
  void CheckWaves() {
    if (level_.attacks.empty()) Report("attacks", "a level needs at least one wave");
  }

  // The match instantiates "quad" as a template; any other template would stand in for the board.
  void CheckQuad() {
    // An empty name is accepted; only a name that is given has to be known.
    if (level_.quad.empty()) return;
    const auto& known = PlayFields::kNames;
    if (std::find(known.begin(), known.end(), level_.quad) != known.end()) return;
    std::string names;
    // The message lists the valid names from the same table that is searched, so the two cannot
    // drift apart.
    for (std::string_view name : known) names += (names.empty() ? "" : ", ") + std::string(name);
    Report("quad", "no play field is named \"" + EscapeText(level_.quad) + "\" (there are " + names + ")");
  }

  void CheckCannon() {
    // Reported once here, which is why CheckCannonClear can skip a level without a cannon in
    // silence.
    if (!level_.cannonPosition) {
      Report("cannonPosition", "missing; the cannon's place decides what the paths must keep clear of");
    } else if (!InView(*level_.cannonPosition)) {
      Report("cannonPosition", At(*level_.cannonPosition) + " lies outside " + View());
    }
  }

  void CheckPath(const std::vector<Vec3>& controlPoints, const std::string& field) {
    if (controlPoints.empty()) return;  // the loader refuses a path of fewer than 2 control points
    // Smoothed once and shared by the four checks. They are independent, so one path can yield up
    // to four problems.
    std::vector<Vec3> path = Paths::Smooth(controlPoints);
    CheckLength(path, field);
    CheckSegments(controlPoints, path, field);
    CheckInView(controlPoints, path, field);
    CheckCannonClear(path, field);
  }

  std::string Near(const std::vector<Vec3>& controlPoints, Vec3 point) const {
    return "near control point " + std::to_string(NearestControlPoint(controlPoints, point));
  }

  void CheckLength(const std::vector<Vec3>& path, const std::string& field) {
    float length = 0;
    // Writing k + 1 < size, rather than k < size - 1, matters for an empty path, where the
    // subtraction would wrap around. A path of fewer than two points has length 0 and is reported.
    for (std::size_t k = 0; k + 1 < path.size(); ++k) length += eng::Distance(path[k], path[k + 1]);
    if (length >= LevelBoard::kMinPathLength) return;
    Report(field, "the smoothed path is " + Fixed(length) + " units long; a path must be at least " +
                      Fixed(LevelBoard::kMinPathLength) + " long to hold a ball");
  }

  void CheckSegments(const std::vector<Vec3>& controlPoints, const std::vector<Vec3>& path, const std::string& field) {
    std::vector<std::size_t> tooLong;  // where each such segment starts
    // A step of exactly kMaxSegment is already too long. For steps of 1.5, 2.0 and 2.4 the list
    // holds 1 and 2, and the message describes the step from point 1 and adds "(and 1 more)".
    for (std::size_t k = 0; k + 1 < path.size(); ++k)
      if (eng::Distance(path[k], path[k + 1]) >= LevelBoard::kMaxSegment) tooLong.push_back(k);
    if (tooLong.empty()) return;
    Vec3 from = path[tooLong.front()], to = path[tooLong.front() + 1];
    Report(field, "a smoothed segment from " + At(from) + " " + Near(controlPoints, from) + " is " +
                      Fixed(eng::Distance(from, to)) + " units long" + AndMore(tooLong.size()) +
                      "; segments must be shorter than " + Fixed(LevelBoard::kMaxSegment) +
                      ", so add control points there");
  }

  // Testing the points is enough: the view is a rectangle, so a straight step between two points
  // inside it cannot leave it.
  void CheckInView(const std::vector<Vec3>& controlPoints, const std::vector<Vec3>& path, const std::string& field) {
    auto outside = [](Vec3 point) { return !InView(point); };
    auto first = std::find_if(path.begin(), path.end(), outside);
    if (first == path.end()) return;
    // Counting starts at the first point outside and includes it, as AndMore expects.
    auto count = static_cast<std::size_t>(std::count_if(first, path.end(), outside));
    Report(field, "the smoothed path leaves " + View() + " at " + At(*first) + " " + Near(controlPoints, *first) +
                      AndMore(count));
  }

  // Measures whole segments, because a step can pass closer than either of its ends. With the
  // cannon at (0, 0), the points (-0.95, 0.5) and (0.95, 0.5) are each about 1.07 away, yet the
  // step between them comes within 0.5.
  void CheckCannonClear(const std::vector<Vec3>& path, const std::string& field) {
    if (!level_.cannonPosition || path.size() < 2) return;
    Vec3 cannon = *level_.cannonPosition;
    // Starting at the required clearance means that only a closer segment is recorded; if none is,
    // the value is unchanged and the path passes. A distance of exactly the clearance is allowed.
    float nearest = LevelBoard::kCannonClearance;
    std::size_t at = 0;
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
      float distance = DistanceToSegment(cannon, path[k], path[k + 1]);
      // The comma keeps both assignments under the condition. `at` is the start of the nearest
      // segment, so the point printed can lie farther off than the distance given.
      if (distance < nearest) nearest = distance, at = k;
    }
    if (nearest >= LevelBoard::kCannonClearance) return;
    Report(field, "comes within " + Fixed(nearest) + " of the cannon at " + At(cannon) + ", by " + At(path[at]) +
                      "; a ball needs " + Fixed(LevelBoard::kCannonClearance) + " to roll clear of it");
  }

  // References to the caller's level and file name, which must outlive the checker.
  const Attacks& level_;
  const std::string& file_;
  std::vector<LevelProblem> problems_;
};

// Widens the band by a ball's radius on each side, so testing the centre stands for testing the
// ball. The edges count as covered.
bool Covers(const CoveredBand& band, Vec3 point) {
  constexpr float r = Sphere::RADIUS;
  return point.x >= band.minX - r && point.x <= band.maxX + r && point.y >= band.minY - r && point.y <= band.maxY + r;
}

// A band across the whole view is given by its heights alone.
std::string Keep(const CoveredBand& band) {
  // Must widen the band exactly as Covers does, or the message would give bounds other than those
  // tested.
  constexpr float r = Sphere::RADIUS;
  std::string heights = Fixed(band.minY - r) + " <= y <= " + Fixed(band.maxY + r);
  if (band.minX <= -LevelBoard::kHalfWidth && band.maxX >= LevelBoard::kHalfWidth) return "(" + heights + ")";
  return "(" + Fixed(band.minX - r) + " <= x <= " + Fixed(band.maxX + r) + ", " + heights + ")";
}

}  // namespace

std::vector<LevelProblem> LevelRules(const Attacks& level, const std::string& file) {
  return RuleChecker(level, file).Check();
}

std::vector<LevelProblem> PathsClearOf(const Attacks& level, const std::string& file,
                                       std::span<const CoveredBand> bands) {
  std::vector<LevelProblem> problems;
  const auto& lists = level.paths.controlPoints;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    // Smoothed once per path and reused for every band.
    std::vector<Vec3> path = Paths::Smooth(lists[i]);
    for (const CoveredBand& band : bands) {
      auto under = [&band](Vec3 point) { return Covers(band, point); };
      auto first = std::find_if(path.begin(), path.end(), under);
      // Moves on to the next band, so a path under two bands is reported twice, once for each.
      if (first == path.end()) continue;
      auto count = static_cast<std::size_t>(std::count_if(first, path.end(), under));
      problems.push_back({file, PathField(i),
                          "the smoothed path runs under " + std::string(band.name) + " at " + At(*first) +
                              " near control point " + std::to_string(NearestControlPoint(lists[i], *first)) +
                              AndMore(count) + "; a ball's centre must stay out of " + Keep(band)});
    }
  }
  return problems;
}

// Escapes quotes too, because callers put the result between quotes of their own, as CheckQuad
// does.
std::string EscapeText(std::string_view text) { return eng::EscapeBytes(text, eng::Quotes::Escaped); }

}  // namespace Brivel
