#pragma once
// The names the art answers to, in one place: sprites with their painters, ball materials with their
// looks, and the effects. GameArt.h's Known*Names read these tables.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "content/art/GameArt.h"
#include "content/art/Icons.h"
#include "platform/engine/Render.h"
#include "platform/sdl/art/Paint.h"

namespace content::art {

inline constexpr int kColourCount = 5;
// Red, yellow, green, blue, purple: the chain colours in the order the content numbers them.
inline constexpr std::array<Color, kColourCount> kBallColours{
    Color::Rgb(0xE8453C), Color::Rgb(0xF5C542), Color::Rgb(0x3FB950), Color::Rgb(0x3A7BEF), Color::Rgb(0xA35DDC)};

// The joker's five sectors around the centre: the sector's colour at a point, and how far the point is
// (along the circle through it) from the nearest seam between two sectors.
struct JokerSectorPoint {
  Rgba colour;
  float seam;
};
JokerSectorPoint JokerSector(Vec2 p);

enum class Look { Colour, Paint, Joker, Bomb, Hidden, Black, Pusher, Spark };
struct MaterialEntry {
  std::string_view name;
  Look look;
  int colour = -1;  // into kBallColours, for the colour and paint balls
};
const MaterialEntry* FindMaterial(std::string_view name);

// A sprite painter: `variant` tells apart the sprites one painter makes (an ice layer's count, a theme).
using SpritePainter = Image (*)(int width, int height, int variant);
struct SpriteEntry {
  std::string_view name;
  bool tinted;
  SpritePainter paint;
  int variant = 0;
};
const SpriteEntry* FindSprite(std::string_view name);

// An effect's particles at `progress` (0 to 1) through one play; a looping effect's play starts over.
struct EffectPlay {
  Color color;
  float progress;
  std::uint32_t seed;
};
using EffectPlayer = void (*)(const EffectPlay& play, std::vector<Particle>& out);
struct EffectEntry {
  std::string_view name;
  bool loops;
  EffectPlayer play;
};
const EffectEntry* FindEffect(std::string_view name);

void PlayBurst(const EffectPlay& play, std::vector<Particle>& out);
void PlaySplashRing(const EffectPlay& play, std::vector<Particle>& out);
void PlayShockRing(const EffectPlay& play, std::vector<Particle>& out);
void PlayIceShards(const EffectPlay& play, std::vector<Particle>& out);
void PlaySparkle(const EffectPlay& play, std::vector<Particle>& out);
void PlaySmoke(const EffectPlay& play, std::vector<Particle>& out);

// The painters, by the file they live in.
Image PaintField(int width, int height, int theme);
Image PaintHoleVortex(int width, int height, int);
Image PaintAimDot(int width, int height, int);
Image PaintAimMark(int width, int height, int);
Image PaintBallShadow(int width, int height, int);
Image PaintIceLayer(int width, int height, int layers);
Image PaintBombFuse(int width, int height, int);
Image PaintCannon(int width, int height, int);
Image PaintPusherWheelSprite(int width, int height, int);
Image PaintPointSpark(int width, int height, int);
Image PaintCoin(int width, int height, int);
Image PaintCountFallBadge(int width, int height, int);
Image PaintCompliment(int width, int height, int which);
Image PaintRoundedPanel(int width, int height, int);
Image PaintToggle(int width, int height, int on);
Image PaintBar(int width, int height, int fill);
Image PaintStar(int width, int height, int);
// Boosters and items show an Icon (the variant is its value) or, for kJokerLook, the joker's colours.
inline constexpr int kJokerLook = -1;
Image PaintBooster(int width, int height, int look);
Image PaintItem(int width, int height, int look);

}  // namespace content::art
