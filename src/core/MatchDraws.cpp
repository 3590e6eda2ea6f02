/*
 * Hands out random streams by consumer, the play streams kept together in one optional that Begin
 * fills and Reset empties. A play stream asked for while it is empty starts the match from the
 * installed platform's source, so Begin must come before the first draw if another source is
 * meant. A script, once set, stands in for the streams and turns Begin into a no-op. The
 * references given for play point into the optional, so none may be kept across a Reset.
 */
#include "core/MatchDraws.h"

#include <array>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/tournament/TournamentPlatform.h"

namespace Brivel {
namespace {

MatchDraws::Observer g_observer;

// A stream of play under its name, so that an observer can tell the streams apart.
class PlayStream final : public eng::RandomSource {
 public:
  PlayStream(const char* name, std::uint64_t seed) : name_(name), stream_(seed) {}
  float RandomValue() override {
    float value = stream_.RandomValue();
    if (g_observer) g_observer(name_, stream_.Taken(), value);
    return value;
  }

 private:
  const char* name_;
  eng::RandomStream stream_;
};

struct Streams {
  std::array<PlayStream, MatchDraws::kChains> chains;
  PlayStream cannon, specials;
};

std::optional<Streams> g_streams;
eng::RandomSource* g_script = nullptr;

std::uint64_t OrdinarySeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

eng::RandomStream& MusicStream() {
  // Seeded on first use and kept for the life of the process, so neither Begin nor Reset restarts
  // the music's stream.
  static eng::RandomStream music(OrdinarySeed());
  return music;
}

Streams& Current() {
  if (!g_streams) MatchDraws::Begin(eng::TournamentPlatform::Instance());
  return *g_streams;
}

}  // namespace

void MatchDraws::Begin(eng::RandomSource& shared) {
  // Streams already begun stay as they are under a script and go on from the same point once it is
  // removed.
  if (g_script) return;
  // Braced members are initialised in order, so the seeds are taken in the order written.
  g_streams.emplace(Streams{{PlayStream("chain0", eng::TakeSeed(shared)), PlayStream("chain1", eng::TakeSeed(shared))},
                            PlayStream("cannon", eng::TakeSeed(shared)),
                            PlayStream("specials", eng::TakeSeed(shared))});
}

void MatchDraws::Reset() { g_streams.reset(); }

eng::RandomSource& MatchDraws::Chain(int path) {
  if (g_script) return *g_script;
  if (path < 0 || path >= kChains) throw std::out_of_range("no chain stream for path " + std::to_string(path));
  return Current().chains[static_cast<std::size_t>(path)];
}

eng::RandomSource& MatchDraws::Cannon() { return g_script ? *g_script : Current().cannon; }
eng::RandomSource& MatchDraws::Specials() { return g_script ? *g_script : Current().specials; }
eng::RandomSource& MatchDraws::Music() { return g_script ? *g_script : MusicStream(); }

// The script is borrowed, not owned: it must outlive its use or be cleared with null first.
void MatchDraws::Script(eng::RandomSource* script) { g_script = script; }

void MatchDraws::Observe(Observer observer) { g_observer = std::move(observer); }

}  // namespace Brivel
