// One ball token and one explicit wave from outside: invalid ones are refused before any draw, valid
// ones give what the token grammar says.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelData.h"
#include "core/Waves.h"
#include "fuzz/Checks.h"
#include "host/Installation.h"

namespace Brivel::fuzz {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\r\v\f";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Empty, ending in "i", or with no decimal digit right after the first "i".
bool IsInvalidToken(std::string_view token) {
  // Ruling out a trailing "i" first keeps token[ice + 1] below inside the token.
  if (token.empty() || token.back() == 'i') return true;
  auto ice = token.find('i');
  return ice != std::string_view::npos && !IsDigit(token[ice + 1]);
}

bool IsColor(BallType type) {
  int value = static_cast<int>(type);
  return value >= static_cast<int>(BallType::Sphere1) && value <= static_cast<int>(BallType::Sphere5);
}

bool CheckReadToken(std::string_view token, ScriptedPlatform& platform) {
  // Script also sets the draw count back to 0, so draws() counts just what ReadToken takes.
  platform.Script({0.0f, 0.99999994f, 0.5f});
  BallToken ball;
  try {
    ball = ReadToken(token, platform);
  } catch (const std::invalid_argument&) {
    if (!IsInvalidToken(token)) return Fail("a valid token was refused");
    return platform.draws() == 0 || Fail("a refused token drew from the shared source");
  }
  if (IsInvalidToken(token)) return Fail("an invalid token was read");
  auto ice = token.find('i');
  // Just the one digit after the first "i" counts: "i25" must give 2 layers, and a token without
  // "i" gives 0.
  if (ball.iceLayers != (ice == std::string_view::npos ? 0 : token[ice + 1] - '0')) return Fail("wrong ice layers");
  // The table is matched on first characters and the earliest match decides, even if the token
  // also holds a hyphen; it must not cost a draw.
  for (std::size_t k = 0; k < Const::ballTypeStrings.size(); ++k) {
    if (Const::ballTypeStrings[k].front() != token.front()) continue;
    if (ball.type != Const::ballTypes[k] || platform.draws() != 0) return Fail("the table type was not taken");
    return true;
  }
  if (token.find('-') == std::string_view::npos)
    return (!ball.type && platform.draws() == 0) || Fail("a token without table type or hyphen got a type");
  return (ball.type && IsColor(*ball.type) && platform.draws() == 1) || Fail("a hyphen token did not draw a colour");
}

// Runs of white space are not merged: two spaces between "a" and "b" give "a", "" and "b", and the
// empty piece makes the whole list invalid.
std::vector<std::string> SplitAtEachWhiteSpace(std::string_view text) {
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (kWhiteSpace.find(c) != std::string_view::npos)
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  return pieces;
}

bool CheckExplicitWave(std::string_view listBalls) {
  auto first = listBalls.find_first_not_of(kWhiteSpace);
  std::vector<std::string> pieces;
  // Trimming both ends first keeps outer white space from making empty pieces. A list with nothing
  // else has no pieces and must be refused.
  if (first != std::string_view::npos)
    pieces = SplitAtEachWhiteSpace(listBalls.substr(first, listBalls.find_last_not_of(kWhiteSpace) - first + 1));
  bool valid = !pieces.empty();
  for (const auto& piece : pieces) valid = valid && !IsInvalidToken(piece);
  // Compared before validity matters, so the count must also be right for lists that ExplicitWave
  // refuses.
  if (ExplicitWaveLength(listBalls) != pieces.size()) return Fail("ExplicitWaveLength miscounts the tokens");
  std::vector<std::string> tokens;
  try {
    tokens = ExplicitWave(listBalls);
  } catch (const std::invalid_argument&) {
    return !valid || Fail("a valid ball list was refused");
  }
  if (!valid) return Fail("an invalid ball list was accepted");
  // An accepted list comes back with a closing "p" token, so n pieces must give n + 1 tokens.
  pieces.emplace_back("p");
  return tokens == pieces || Fail("the ball list split into other tokens");
}

}  // namespace

bool CheckBallToken(const std::uint8_t* data, std::size_t size) {
  ClearFailure();
  // Declared before the installation that points to it, so it is destroyed after it.
  ScriptedPlatform platform;
  host::Installation installed({.platform = &platform});
  std::string_view text = AsText(data, size);
  return CheckReadToken(text, platform) && CheckExplicitWave(text);
}

}  // namespace Brivel::fuzz
