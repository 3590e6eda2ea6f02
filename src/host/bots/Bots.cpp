#include "host/bots/Bots.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/PortableMath.h"

namespace host {
namespace {

using Type = Brivel::Sphere::Type;
using eng::Vec3;

constexpr float kSlotOffset = 0.42f;  // the loaded ball sits this far out along the aim
constexpr float kFlightSpeed = Brivel::Sphere::FLYING_SPEED;
constexpr float kLostNearStart = 0.7f;   // a ball touched this close to the path start takes the shot
constexpr float kMinAimDistance = 1.0f;  // nearer the cannon a press would land on the cannon
constexpr float kAimOffset = 0.22f;      // sideways offsets that reach a ball from another angle
constexpr float kRandomAimDistance = 2.0f;
constexpr std::uint64_t kRandomSwapOneIn = 10;

bool IsColour(Type type) { return static_cast<int>(type) < Brivel::kColorCount; }

constexpr int kTimeBooster = 1;
constexpr int kRainBooster = 2;
constexpr std::size_t kRainBalls = 12;  // balls on the board before a booster is worth it
constexpr std::size_t kTimeBalls = 20;

struct Hit {
  int path = -1, ball = -1;
  Vec3 contact{};
};

// The first chain ball a straight flight from the cannon along `direction` would touch. Pushers let the
// ball through; balls are taken where they will be when the flight reaches them.
std::optional<Hit> FirstTouched(const BoardView& board, Vec3 direction) {
  Vec3 origin = board.cannon + direction * kSlotOffset;
  std::optional<Hit> best;
  float bestEntry = 0;
  for (std::size_t p = 0; p < board.paths.size(); ++p) {
    const std::vector<BallView>& balls = board.paths[p].balls;
    for (std::size_t i = 0; i < balls.size(); ++i) {
      if (balls[i].type == Type::Pusher) continue;
      Vec3 now = balls[i].position - origin;
      Vec3 centre = balls[i].position + balls[i].velocity * (std::max(0.0f, eng::Dot(now, direction)) / kFlightSpeed);
      Vec3 toCentre = centre - origin;
      float along = eng::Dot(toCentre, direction);
      if (along <= 0) continue;
      float off = toCentre.SqrLength() - along * along;
      float reach = kContactDistance * kContactDistance;
      if (off >= reach) continue;
      float entry = along - std::sqrt(reach - off);
      if (best && entry >= bestEntry) continue;
      bestEntry = entry;
      best = Hit{static_cast<int>(p), static_cast<int>(i), origin + direction * std::max(entry, 0.0f)};
    }
  }
  return best;
}

float AngleDegrees(Vec3 a, Vec3 b) {
  float lengths = a.Length() * b.Length();
  if (lengths <= 1e-6f) return 0;
  return eng::Acos(std::clamp(eng::Dot(a, b) / lengths, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
}

// The way along the path towards the hole at ball i, from its neighbours or its motion.
Vec3 PathDirection(const std::vector<BallView>& balls, std::size_t i) {
  if (i > 0 && balls[i].touchesFront) return (balls[i - 1].position - balls[i].position).Normalized();
  if (i + 1 < balls.size() && balls[i + 1].touchesFront)
    return (balls[i].position - balls[i + 1].position).Normalized();
  return balls[i].velocity.Normalized();
}

// The side the game picks for a ball arriving at `contact` along `direction`: the clearly nearer place,
// else the place clearly closer to the line of flight, else the nearer one (behind on a tie).
bool InsertsAhead(const BallView& other, Vec3 along, Vec3 contact, Vec3 direction) {
  Vec3 a = other.position + along * kContactDistance;
  Vec3 b = other.position - along * kContactDistance;
  float dA = (contact - a).SqrLength(), dB = (contact - b).SqrLength();
  float aA = AngleDegrees(direction, a - contact), aB = AngleDegrees(direction, b - contact);
  if (dA < dB) return dA <= dB / 1.5f || !(aB < aA / 1.5f);
  return !(dB <= dA / 1.5f) && aA < aB / 1.5f;
}

// Balls of `type` in contact with each other from `from` on, walking towards the front (step −1) or
// the rear (step +1).
int SameRun(const std::vector<BallView>& balls, int from, int step, Type type) {
  int count = 0;
  for (int i = from; i >= 0 && i < static_cast<int>(balls.size()); i += step) {
    if (balls[static_cast<std::size_t>(i)].type != type) break;
    ++count;
    int next = i + step;
    if (next < 0 || next >= static_cast<int>(balls.size())) break;
    bool touching =
        step < 0 ? balls[static_cast<std::size_t>(i)].touchesFront : balls[static_cast<std::size_t>(next)].touchesFront;
    if (!touching) break;
  }
  return count;
}

// What a ball of `type` makes when it goes in before list entry `at`: the run it joins and, when that
// explodes, the run the closing gap would bring together.
float Value(const std::vector<BallView>& balls, int at, Type type, int& run) {
  int front = SameRun(balls, at - 1, -1, type);
  int rear = SameRun(balls, at, +1, type);
  run = 1 + front + rear;
  if (run < 3) {
    bool splits = at > 0 && at < static_cast<int>(balls.size()) &&
                  balls[static_cast<std::size_t>(at - 1)].type == balls[static_cast<std::size_t>(at)].type &&
                  balls[static_cast<std::size_t>(at)].touchesFront;
    return static_cast<float>(run - 1) * 10 - (splits ? 5.0f : 0.0f);
  }
  float value = kExplodes + static_cast<float>(run) * 10;
  int before = at - 1 - front, after = at + rear;
  if (before >= 0 && after < static_cast<int>(balls.size())) {
    Type meeting = balls[static_cast<std::size_t>(before)].type;
    if (IsColour(meeting) && meeting == balls[static_cast<std::size_t>(after)].type) {
      int joined = SameRun(balls, before, -1, meeting) + SameRun(balls, after, +1, meeting);
      if (joined >= 3) value += kExplodes / 2 + static_cast<float>(joined) * 10;
    }
  }
  return value;
}

// Where to hold the finger to aim along `direction`: as far out as `preferred` when that point is on the
// board, else nearer or farther along the same line; none when the interface covers the whole line.
std::optional<Vec3> PressPoint(const BoardView& board, Vec3 direction, float preferred) {
  for (float distance : {std::max(preferred, kMinAimDistance), kMinAimDistance, 1.5f, 2.5f, 3.5f}) {
    Vec3 point = board.cannon + direction * distance;
    if (!board.overInterface(point)) return point;
  }
  return std::nullopt;
}

std::optional<ShotPlan> Evaluate(const BoardView& board, Vec3 aim, Type type) {
  Vec3 direction = (aim - board.cannon).Normalized();
  if (direction.SqrLength() == 0) return std::nullopt;
  std::optional<Hit> hit = FirstTouched(board, direction);
  if (!hit) return std::nullopt;
  const std::vector<BallView>& balls = board.paths[static_cast<std::size_t>(hit->path)].balls;
  const BallView& other = balls[static_cast<std::size_t>(hit->ball)];
  if (other.distanceToStart <= kLostNearStart) return std::nullopt;
  ShotPlan plan;
  plan.path = hit->path;
  plan.ball = hit->ball;
  plan.ahead = InsertsAhead(other, PathDirection(balls, static_cast<std::size_t>(hit->ball)), hit->contact, direction);
  int at = plan.ahead ? hit->ball : hit->ball + 1;
  plan.value = IsColour(type) ? Value(balls, at, type, plan.run) : 0;
  // Among equal shots, the ball nearest the hole is the most pressing.
  plan.value -= static_cast<float>(hit->ball) * 0.01f;
  plan.aim = aim;  // where it is held is settled once the shot is chosen
  return plan;
}

// A direction whose flight touches no chain ball, so the ball leaves the board; the one nearest straight up.
std::optional<Vec3> FreeAim(const BoardView& board) {
  constexpr int kDirections = 36;
  for (int i = 0; i < kDirections; ++i) {
    // 0, +10, −10, +20, ... degrees from straight up
    int step = (i + 1) / 2 * (i % 2 ? 1 : -1);
    float angle = std::numbers::pi_v<float> / 2 + static_cast<float>(step) * std::numbers::pi_v<float> / 18;
    Vec3 direction{eng::Cos(angle), eng::Sin(angle), 0};
    if (FirstTouched(board, direction)) continue;
    if (std::optional<Vec3> press = PressPoint(board, direction, kRandomAimDistance)) return press;
  }
  return std::nullopt;
}

}  // namespace

std::optional<BotKind> BotFromName(std::string_view name) {
  if (name == "greedy") return BotKind::Greedy;
  if (name == "random") return BotKind::Random;
  if (name == "none") return BotKind::None;
  return std::nullopt;
}

std::unique_ptr<Bot> MakeBot(BotKind kind, std::uint64_t seed) {
  switch (kind) {
    case BotKind::Greedy:
      return std::make_unique<GreedyBot>();
    // Its own generator, apart from the shared source, so its aim spends none of the match's draws.
    case BotKind::Random:
      return std::make_unique<RandomBot>(seed ^ 0x5eed0fb07ULL);
    case BotKind::None:
      break;
  }
  return nullptr;
}

std::optional<ShotPlan> BestShot(const BoardView& board, Type type) {
  std::vector<ShotPlan> plans;
  return BestShot(board, type, plans);
}

std::optional<ShotPlan> BestShot(const BoardView& board, Type type, std::vector<ShotPlan>& plans) {
  plans.clear();
  for (const PathView& path : board.paths) {
    for (const BallView& ball : path.balls) {
      if (ball.type == Type::Pusher) continue;
      Vec3 toBall = ball.position - board.cannon;
      Vec3 side = Vec3{-toBall.y, toBall.x, 0}.Normalized() * kAimOffset;
      Vec3 lead = ball.velocity * (toBall.Length() / kFlightSpeed);
      for (Vec3 offset : {Vec3{}, side, -side})
        if (std::optional<ShotPlan> plan = Evaluate(board, ball.position + lead + offset, type)) plans.push_back(*plan);
    }
  }
  // Best first (the first found among equals); asking the interface is dear, so only until one is free.
  // The first plan is mostly free already: picking the best of those left beats sorting them all.
  for (std::size_t tried = 0; tried < plans.size(); ++tried) {
    auto best = plans.begin() + static_cast<std::ptrdiff_t>(tried);
    for (auto plan = best + 1; plan != plans.end(); ++plan)
      if (plan->value > best->value) best = plan;
    // The rest keep their order, so that the first found still wins among equals.
    std::rotate(plans.begin() + static_cast<std::ptrdiff_t>(tried), best, best + 1);
    ShotPlan& plan = plans[tried];
    Vec3 line = plan.aim - board.cannon;
    if (std::optional<Vec3> press = PressPoint(board, line.Normalized(), line.Length())) {
      plan.aim = *press;
      return plan;
    }
  }
  return std::nullopt;
}

void Finger::Hold(Vec3 point, std::uint64_t frame, std::vector<InputEvent>& out) {
  if (held_ && point == at_) return;
  out.push_back({frame, held_ ? InputEvent::Kind::Move : InputEvent::Kind::Down, point.x, point.y});
  held_ = true;
  at_ = point;
}

void Finger::Release(std::uint64_t frame, std::vector<InputEvent>& out) {
  if (!held_) return;
  out.push_back({frame, InputEvent::Kind::Up, at_.x, at_.y});
  held_ = false;
}

// Three aims at every ball of a board the watcher has room for.
GreedyBot::GreedyBot() { plans_.reserve(3 * kBoardPaths * kBoardRoom); }

void GreedyBot::Act(const BoardView& board, std::uint64_t frame, std::vector<InputEvent>& out) {
  if (onCannon_ || onButton_ || !board.playing || !board.ready || !board.loaded) {
    finger_.Release(frame, out);
    onCannon_ = onButton_ = false;
    return;
  }
  if (!board.motionKnown) return;  // one more look shows where the chain is going
  std::optional<ShotPlan> shot = BestShot(board, *board.loaded, plans_);
  if (WantsSwap(board, shot)) {
    PressCannon(board, frame, out);
    return;
  }
  if (TapBooster(board, shot, frame, out)) return;
  // A special ball goes at the ball nearest the hole; an ordinary one that would only lengthen the
  // chain is better sent off the board.
  bool special = !IsColour(*board.loaded);
  std::optional<Vec3> aim = shot && (special || shot->run >= 2) ? shot->aim : FreeAim(board);
  if (!aim && shot) aim = shot->aim;
  if (!aim) {
    finger_.Release(frame, out);
    return;
  }
  finger_.Hold(*aim, frame, out);
  swappedSinceShot_ = false;
}

// Once per shot: swap when only the next ball would make an explosion.
bool GreedyBot::WantsSwap(const BoardView& board, const std::optional<ShotPlan>& shot) {
  if (swappedSinceShot_ || !board.next || *board.next == *board.loaded) return false;
  if (shot && shot->value >= kExplodes) return false;
  std::optional<ShotPlan> other = BestShot(board, *board.next, plans_);
  return other && other->value >= kExplodes;
}

void GreedyBot::PressCannon(const BoardView& board, std::uint64_t frame, std::vector<InputEvent>& out) {
  // A press needs a frame with the finger up before it.
  if (finger_.held()) {
    finger_.Release(frame, out);
    return;
  }
  finger_.Hold(board.cannon, frame, out);
  onCannon_ = true;
  swappedSinceShot_ = true;
}

// The rain on a full board, then the backward effect on a fuller one, when neither cannon ball would
// make an explosion. The ball boosters are left alone: the shooter's step that makes their ball ends
// a flight that none began, which the invariant checks count as a fault.
bool GreedyBot::TapBooster(const BoardView& board, const std::optional<ShotPlan>& shot, std::uint64_t frame,
                           std::vector<InputEvent>& out) {
  if (board.boosters.empty() || !IsColour(*board.loaded) || (shot && shot->value >= kExplodes)) return false;
  std::size_t balls = 0;
  for (const PathView& path : board.paths) balls += path.balls.size();
  for (int id : {kRainBooster, kTimeBooster}) {
    if (balls < (id == kRainBooster ? kRainBalls : kTimeBalls)) continue;
    for (const BoosterView& booster : board.boosters) {
      if (booster.id != id) continue;
      // A press needs a frame with the finger up before it.
      if (finger_.held()) {
        finger_.Release(frame, out);
        return true;
      }
      finger_.Hold(booster.at, frame, out);
      onButton_ = true;
      return true;
    }
  }
  return false;
}

void RandomBot::Act(const BoardView& board, std::uint64_t frame, std::vector<InputEvent>& out) {
  if (onCannon_ || !board.playing || !board.ready) {
    finger_.Release(frame, out);
    onCannon_ = false;
    return;
  }
  if (finger_.held()) return;  // the shot comes this frame
  if (random_.Next() % kRandomSwapOneIn == 0) {
    finger_.Hold(board.cannon, frame, out);
    onCannon_ = true;
    return;
  }
  float angle = random_.NextUnit() * 2 * std::numbers::pi_v<float>;
  if (std::optional<Vec3> press = PressPoint(board, {eng::Cos(angle), eng::Sin(angle), 0}, kRandomAimDistance))
    finger_.Hold(*press, frame, out);
}

}  // namespace host
