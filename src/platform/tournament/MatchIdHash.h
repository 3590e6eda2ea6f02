#pragma once
// Seeds the random-wave shuffle from a match id, so the players of one match meet the same wave order.
#include <cstdint>
#include <string_view>

namespace eng {

// FNV-1a, 64 bits, over the id's bytes: fixed forever, the same on every machine and compiler.
std::uint64_t MatchIdHash(std::string_view matchId);

}  // namespace eng
