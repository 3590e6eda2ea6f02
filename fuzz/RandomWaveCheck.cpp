// A random wave composed from counts off the input, hostile ones included: refused before any draw, or
// composed of exactly the asked balls within the documented limits.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/LevelData.h"
#include "core/LevelLoader.h"
#include "core/Waves.h"
#include "fuzz/Checks.h"
#include "host/Installation.h"

namespace Brivel::fuzz {
namespace {

// Mostly the small counts of real levels, some around the limits, some anything at all.
int Count(ByteReader& in) {
  // The first byte picks the range: 0 to 191 is the count itself, 192 to 239 reads an unsigned
  // 16-bit count, and 240 to 255 reads a full 32-bit one, which may be negative.
  std::uint8_t mode = in.Byte();
  if (mode < 0xC0) return mode;
  if (mode < 0xF0) return in.U16();
  return in.I32();
}

// Judges the counts independently of RandomWave, so that a wrong refusal and a wrong acceptance
// both show. Equal ballFrom and ballTo are a valid range, and so is a count exactly at the limit.
bool IsRefusable(const Attack& wave) {
  int most = LevelLimits::kMaxBallsPerWave;
  for (int count : {wave.ballFrom, wave.ballTo, wave.numHidden, wave.numBlack, wave.numIce})
    if (count < 0 || count > most) return true;
  return wave.ballTo < wave.ballFrom;
}

struct Tally {
  int hidden = 0, black = 0, ice = 0, hyphens = 0, other = 0;
};

// Leaves out the last token, which CheckComposed has already matched as the pusher; a "p" anywhere
// earlier lands in `other`.
Tally Count(const std::vector<std::string>& tokens) {
  Tally tally;
  for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
    const std::string& token = tokens[k];
    if (token == "h")
      ++tally.hidden;
    else if (token == "b")
      ++tally.black;
    else if (token == "i1" || token == "i2" || token == "i3")
      ++tally.ice;
    else if (token == "-")
      ++tally.hyphens;
    else
      ++tally.other;
  }
  return tally;
}

bool CheckComposed(const Attack& wave, const std::vector<std::string>& tokens, int lastSphere,
                   const ScriptedPlatform& platform) {
  if (tokens.empty() || tokens.back() != "p") return Fail("the wave does not end with its pusher");
  if (lastSphere < 0 || lastSphere >= kColorCount) return Fail("the colour rule was reset to no colour");
  // The number of draws is part of the contract: a wave with numIce 3 takes exactly 5, whatever
  // its other counts.
  if (platform.draws() != static_cast<std::size_t>(2 + wave.numIce)) return Fail("not 2 + numIce shared draws");
  Tally tally = Count(tokens);
  if (tally.other != 0 || tally.hidden != wave.numHidden || tally.black != wave.numBlack || tally.ice != wave.numIce)
    return Fail("the wave holds other balls than it asked for");
  // Hyphens fill what the special balls leave open. With ballFrom 10, ballTo 20 and 12 specials, 0
  // to 8 hyphens pass; with 25 specials both bounds clamp to 0, so the wave may exceed ballTo.
  int special = wave.numHidden + wave.numBlack + wave.numIce;
  if (tally.hyphens < std::max(0, wave.ballFrom - special) || tally.hyphens > std::max(0, wave.ballTo - special))
    return Fail("the ball count lies outside ballFrom to ballTo");
  return true;
}

}  // namespace

bool CheckRandomWave(const std::uint8_t* data, std::size_t size) {
  ClearFailure();
  ByteReader in(data, size);
  Attack wave;
  wave.ballFrom = Count(in);
  wave.ballTo = Count(in);
  wave.numHidden = Count(in);
  wave.numBlack = Count(in);
  wave.numIce = Count(in);
  // Any 32-bit value may go in, yet a composed wave has to leave a colour from 0 to 4.
  int lastSphere = in.I32();
  const int lastBefore = lastSphere;
  WaveShuffle shuffle(in.U64());
  std::vector<float> values;
  while (!in.AtEnd() && values.size() < 64) values.push_back(in.Unit());

  ScriptedPlatform platform;
  platform.Script(values);
  host::Installation installed({.platform = &platform});
  std::vector<std::string> tokens;
  // Another exception type is not caught here and leaves the check.
  try {
    tokens = RandomWave(wave, platform, lastSphere, shuffle);
  } catch (const std::invalid_argument&) {
    if (!IsRefusable(wave)) return Fail("a wave within the limits was refused");
    if (platform.draws() != 0 || lastSphere != lastBefore) return Fail("a refused wave drew or reset the colour rule");
    return true;
  }
  if (IsRefusable(wave)) return Fail("a wave beyond the limits was composed");
  return CheckComposed(wave, tokens, lastSphere, platform);
}

}  // namespace Brivel::fuzz
