// Effects as particles: each play is a pure function of its progress and seed, so that a frame can be
// drawn from any moment and a replay looks the same.
#include <cmath>
#include <vector>

#include "content/art/Catalog.h"
#include "platform/sdl/art/Paint.h"
#include "platform/sdl/art/Shapes.h"

namespace content::art {
namespace {

using eng::kRadToDeg;

constexpr float kBallRadius = 0.26f;  // world units: the effects are sized around a ball

float EaseOut(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
float Fade(float t, float power) { return std::pow(Clamp01(1 - t), power); }
Vec2 Direction(float radians) { return {std::cos(radians), std::sin(radians)}; }

Color Whitened(Color c, float amount) {
  return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}
Color Faded(Color c, float alpha) { return c.WithAlpha(c.a * Clamp01(alpha)); }

// The i-th random number of a particle of one play.
float Random(const EffectPlay& play, int particle, int which) {
  return Hash01(play.seed, static_cast<std::uint32_t>(particle), static_cast<std::uint32_t>(which));
}

// A ring that grows from `from` to `to` between the progress marks `start` and `end`, fading as it goes.
void GrowingRing(float progress, float start, float end, float from, float to, Color color,
                 std::vector<Particle>& out) {
  float t = (progress - start) / (end - start);
  if (t < 0 || t >= 1) return;
  out.push_back({{0, 0}, from + (to - from) * EaseOut(t), 0, Faded(color, Fade(t, 1.5f)), Shape::Ring});
}

void Flash(float progress, float end, float radius, Color color, std::vector<Particle>& out) {
  float t = progress / end;
  if (t >= 1) return;
  out.push_back({{0, 0}, radius * (1 + t), 0, Faded(color, 0.85f * (1 - t)), Shape::Disc});
}

// Particles thrown out from the centre: evenly around with some jitter, each at its own reach.
struct Throw {
  int count;
  float reachMin, reachMax;
  float sizeMin, sizeMax;
  float gravity = 0;  // world units the particles drop by the end of the play
};

Vec2 Thrown(const EffectPlay& play, const Throw& thrown, int i, int salt) {
  float angle = 2 * kPi * (i + (Random(play, i, salt) - 0.5f) * 0.7f) / static_cast<float>(thrown.count);
  float reach = thrown.reachMin + (thrown.reachMax - thrown.reachMin) * Random(play, i, salt + 1);
  float p = play.progress;
  return Direction(angle) * (reach * EaseOut(p)) - Vec2{0, thrown.gravity * p * p};
}

float ThrownSize(const EffectPlay& play, const Throw& thrown, int i, int salt) {
  return thrown.sizeMin + (thrown.sizeMax - thrown.sizeMin) * Random(play, i, salt + 2);
}

float Degrees(Vec2 direction) { return std::atan2(direction.y, direction.x) * kRadToDeg; }

}  // namespace

// An explosion: fragments in the ball's colour fly out and fade, a quick white ring and a flash.
void PlayBurst(const EffectPlay& play, std::vector<Particle>& out) {
  float p = play.progress;
  Flash(p, 0.2f, kBallRadius * 1.2f, Whitened(play.color, 0.6f), out);
  GrowingRing(p, 0, 0.45f, kBallRadius * 0.9f, kBallRadius * 2.6f, Color::White().WithAlpha(0.9f), out);
  const Throw fragments{14, 0.5f, 0.95f, 0.05f, 0.1f, 0.15f};
  for (int i = 0; i < fragments.count; ++i) {
    Color c = Whitened(play.color, 0.25f * Random(play, i, 9));
    out.push_back({Thrown(play, fragments, i, 0), ThrownSize(play, fragments, i, 0) * (1 - 0.6f * p), 0,
                   Faded(c, Fade(p, 1.2f)), Shape::Disc});
  }
  const Throw sparks{6, 0.6f, 1.1f, 0.06f, 0.09f};
  for (int i = 0; i < sparks.count; ++i) {
    Vec2 at = Thrown(play, sparks, i, 20);
    out.push_back({at, ThrownSize(play, sparks, i, 20) * (1 - p), Degrees(at) + 45,
                   Faded(Whitened(play.color, 0.7f), Fade(p, 1)), Shape::Spark});
  }
}

// A ball takes a new colour: a ring of that colour splashes out with a few droplets.
void PlaySplashRing(const EffectPlay& play, std::vector<Particle>& out) {
  float p = play.progress;
  GrowingRing(p, 0, 1, kBallRadius, kBallRadius * 3.2f, play.color, out);
  GrowingRing(p, 0.15f, 1, kBallRadius * 0.8f, kBallRadius * 2.2f, Whitened(play.color, 0.5f).WithAlpha(0.7f), out);
  const Throw droplets{10, 0.35f, 0.75f, 0.035f, 0.06f, 0.3f};
  for (int i = 0; i < droplets.count; ++i)
    out.push_back({Thrown(play, droplets, i, 0), ThrownSize(play, droplets, i, 0) * (1 - 0.5f * p), 0,
                   Faded(play.color, Fade(p, 1)), Shape::Disc});
}

// A bomb: a flash, a wide shock ring and a second behind it, sparks and a little dark smoke.
void PlayShockRing(const EffectPlay& play, std::vector<Particle>& out) {
  float p = play.progress;
  Flash(p, 0.25f, kBallRadius * 2, Whitened(play.color, 0.6f), out);
  GrowingRing(p, 0, 1, kBallRadius, kBallRadius * 6.5f, Whitened(play.color, 0.3f), out);
  GrowingRing(p, 0.1f, 1, kBallRadius * 0.8f, kBallRadius * 4, play.color.WithAlpha(0.6f), out);
  const Throw smoke{5, 0.15f, 0.45f, 0.16f, 0.26f};
  for (int i = 0; i < smoke.count; ++i)
    out.push_back({Thrown(play, smoke, i, 40) + Vec2{0, 0.35f * p}, ThrownSize(play, smoke, i, 40) * (1 + p),
                   360 * Random(play, i, 45), Color{0.22f, 0.2f, 0.19f, 0.5f * Fade(p, 1)}, Shape::Puff});
  const Throw sparks{18, 0.6f, 1.5f, 0.06f, 0.12f, 0.25f};
  for (int i = 0; i < sparks.count; ++i) {
    Vec2 at = Thrown(play, sparks, i, 0);
    out.push_back({at, ThrownSize(play, sparks, i, 0) * (1 - 0.7f * p), Degrees(at),
                   Faded(Whitened(play.color, 0.5f * Random(play, i, 7)), Fade(p, 1)), Shape::Spark});
  }
}

// An ice layer breaks: spinning shards fly and fall, a few glints among them, a puff of frost.
void PlayIceShards(const EffectPlay& play, std::vector<Particle>& out) {
  float p = play.progress;
  Flash(p, 0.3f, kBallRadius * 1.1f, Color::White().WithAlpha(0.5f), out);
  const Throw shards{10, 0.45f, 0.85f, 0.07f, 0.12f, 0.5f};
  for (int i = 0; i < shards.count; ++i) {
    float spin = (Random(play, i, 5) - 0.5f) * 3 * 360;
    out.push_back({Thrown(play, shards, i, 0), ThrownSize(play, shards, i, 0) * (1 - 0.3f * p),
                   360 * Random(play, i, 6) + spin * p,
                   Faded(Whitened(play.color, 0.4f * Random(play, i, 7)), Fade(p, 1.2f)), Shape::Shard});
  }
  const Throw glints{5, 0.25f, 0.6f, 0.05f, 0.08f, 0.2f};
  for (int i = 0; i < glints.count; ++i)
    out.push_back({Thrown(play, glints, i, 30), ThrownSize(play, glints, i, 30) * std::sin(kPi * p), 45 * p,
                   Color::White().WithAlpha(0.9f), Shape::Spark});
}

// A hidden ball shows its colour: stars twinkle in turn around it and motes drift up.
void PlaySparkle(const EffectPlay& play, std::vector<Particle>& out) {
  float p = play.progress;
  GrowingRing(p, 0, 0.6f, kBallRadius * 0.6f, kBallRadius * 1.8f, play.color.WithAlpha(play.color.a * 0.5f), out);
  constexpr int kStars = 9;
  constexpr float kTwinkle = 0.5f;  // of the play, each star's
  for (int i = 0; i < kStars; ++i) {
    float t = (p - 0.5f * Random(play, i, 0)) / kTwinkle;
    if (t <= 0 || t >= 1) continue;
    Vec2 at = Direction(2 * kPi * Random(play, i, 1)) * (kBallRadius * 1.7f * std::sqrt(Random(play, i, 2)));
    out.push_back({at, (0.12f + 0.1f * Random(play, i, 3)) * std::sin(kPi * t), 90 * Random(play, i, 4) + 60 * t,
                   play.color, Shape::Spark});
  }
  constexpr int kMotes = 6;
  for (int i = 0; i < kMotes; ++i) {
    Vec2 start = Direction(2 * kPi * Random(play, i, 10)) * (kBallRadius * Random(play, i, 11));
    out.push_back({start + Vec2{0, 0.45f * p}, 0.03f, 0, Faded(play.color, Fade(p, 1)), Shape::Disc});
  }
}

// Smoke over a hole, looping: puffs rise in turn, swell and thin out; each puff's place in the loop is
// its phase, so a play repeats itself exactly every duration.
void PlaySmoke(const EffectPlay& play, std::vector<Particle>& out) {
  constexpr int kPuffs = 7;
  for (int i = 0; i < kPuffs; ++i) {
    float phase = play.progress + static_cast<float>(i) / kPuffs;
    phase -= std::floor(phase);
    float sway = 0.07f * std::sin(2 * kPi * (phase + Random(play, i, 1)));
    Vec2 at{(Random(play, i, 0) - 0.5f) * 0.22f + sway, 0.05f + 0.85f * phase};
    float alpha = Smoothstep(0, 0.15f, phase) * std::pow(1 - phase, 0.8f);
    Color c = Whitened(play.color, 0.15f * Random(play, i, 2));
    out.push_back({at, 0.12f + 0.3f * phase, 360 * Random(play, i, 3) + 60 * phase, Faded(c, alpha), Shape::Puff});
  }
}

}  // namespace content::art
