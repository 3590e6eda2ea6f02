/*
 * Hashes a match id byte by byte; an empty id yields the starting constant.
 */
#include "platform/tournament/MatchIdHash.h"

namespace eng {

std::uint64_t MatchIdHash(std::string_view matchId) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : matchId) {
    // Without the cast, bytes from 0x80 up would sign-extend where char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

}  // namespace eng
