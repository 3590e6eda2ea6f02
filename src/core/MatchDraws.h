#pragma once
// The match's chance, one stream per consumer: each path's chain (its waves, colours, hidden and ice
// colours and its second-path wait), the cannon's refills, and the specials (items, the rain of bombs,
// the colour of a special ball loaded into the cannon). Their seeds are taken from the shared source at
// match start, before any play, in this fixed order, so both players of a match get the same streams and
// one player's shots never move the balls the other meets. The music's choice is not play and draws
// from the shared source not at all.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/tournament/RandomSource.h"

namespace Brivel {

class MatchDraws {
 public:
  static constexpr int kChains = 2;  // a level has at most two paths; both seeds are always taken
  static constexpr int kStreams = kChains + 2;
  static constexpr int kSharedDraws = kStreams * eng::kSeedDraws;

  // Takes the seeds of every stream from `shared`, in order: chain 0, chain 1, cannon, specials.
  static void Begin(eng::RandomSource& shared);
  // Back to no match: the next stream asked for begins from the installed platform's source.
  static void Reset();

  static eng::RandomSource& Chain(int path);
  static eng::RandomSource& Cannon();
  static eng::RandomSource& Specials();
  static eng::RandomSource& Music();

  // Tests: every stream, music included, is `script` (none: the streams again), and Begin takes nothing.
  static void Script(eng::RandomSource* script);

  // Told of every value a stream of play gives (music aside): the stream's name ("chain0", "chain1",
  // "cannon", "specials"), how many it has given, this one included, and the value. None: nobody.
  using Observer = std::function<void(std::string_view stream, std::uint64_t count, float value)>;
  static void Observe(Observer observer);
};

}  // namespace Brivel
