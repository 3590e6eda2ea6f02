#pragma once
// One check per door the outside world comes in by. Each takes one input, drives the real code with it
// and returns whether everything that must hold did hold (LastFailure() says what broke). A crash, an
// uncaught exception or a sanitizer report is a failure too. The fuzzers and the regression test call
// the same functions.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"

namespace Brivel::fuzz {

// A whole level file: accepted levels keep to LevelLimits, refused ones name file, field and fault.
bool CheckLevelLoader(const std::uint8_t* data, std::size_t size);
// The input as one ball token and as an explicit wave's `listBalls`.
bool CheckBallToken(const std::uint8_t* data, std::size_t size);
// A random wave composed from counts taken off the input, hostile ones included.
bool CheckRandomWave(const std::uint8_t* data, std::size_t size);
// A stored entry of either kind under one of a few fixed keys, read back as each kind of value.
bool CheckProtectedStore(const std::uint8_t* data, std::size_t size);
// A match's game parameters, "key=value" entries separated by NUL bytes, applied by the match entry.
bool CheckGameParams(const std::uint8_t* data, std::size_t size);
// A recorded match as `orbchain-sim --replay` reads it.
bool CheckMatchRecord(const std::uint8_t* data, std::size_t size);

}  // namespace Brivel::fuzz
