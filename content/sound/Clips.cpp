/*
 * Looks a clip name up in two fixed tables, effects and music, and turns the design function found
 * there into a length or into samples. The design is built afresh on each such call and no result
 * is kept here, so a caller that wants the samples again must hold on to them. A name in neither
 * table gives an empty optional. GameClips() offers the same free functions to the sound player
 * through one stateless object.
 */
#include "content/sound/Clips.h"

#include <algorithm>
#include <array>

#include "content/sound/Designs.h"

namespace content::sound {
namespace {

struct Entry {
  std::string_view name;
  Design (*design)();
};

// The count is written by hand: a row added without raising it fails to compile, but a count
// raised without a row leaves an entry with an empty name and a null design.
constexpr std::array<Entry, 14> kEffects = {{{"Shoot", effects::Shoot},
                                             {"Hit", effects::Hit},
                                             {"Explosion", effects::Explosion},
                                             {"Match", effects::Match},
                                             {"FireBall", effects::FireBall},
                                             {"MoveBack", effects::MoveBack},
                                             {"Pause", effects::Pause},
                                             {"Win", effects::Win},
                                             {"Fail", effects::Fail},
                                             {"ChangeColor", effects::ChangeColor},
                                             {"ButtonDefault", effects::ButtonDefault},
                                             {"ButtonGratz", effects::ButtonGratz},
                                             {"CoinCollected", effects::CoinCollected},
                                             {"LogoClip", effects::LogoClip}}};

constexpr std::array<Entry, 4> kMusic = {{{"MusicHome", music::Home},
                                          {"MusicMain1", music::Main1},
                                          {"MusicMain2", music::Main2},
                                          {"MusicMain3", music::Main3}}};

template <std::size_t N>
constexpr std::array<std::string_view, N> NamesOf(const std::array<Entry, N>& entries) {
  std::array<std::string_view, N> names;
  for (std::size_t i = 0; i < N; ++i) names[i] = entries[i].name;
  return names;
}

// The spans need string_views side by side, which the name-and-function pairs are not, so the
// names are copied out at compile time, in table order. Static storage keeps the spans valid.
constexpr std::array<std::string_view, kEffects.size()> kEffectNames = NamesOf(kEffects);
constexpr std::array<std::string_view, kMusic.size()> kMusicNames = NamesOf(kMusic);

template <std::size_t N>
const Entry* Find(const std::array<Entry, N>& entries, std::string_view clip) {
  auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == clip; });
  return found == entries.end() ? nullptr : &*found;
}

// Effects are searched first: a name in both tables would resolve to the effect while IsMusic
// still said true, so keep names unique across the two.
const Entry* Find(std::string_view clip) {
  const Entry* effect = Find(kEffects, clip);
  return effect ? effect : Find(kMusic, clip);
}

}  // namespace

std::span<const std::string_view> EffectNames() { return kEffectNames; }
std::span<const std::string_view> MusicNames() { return kMusicNames; }
bool IsMusic(std::string_view clip) { return Find(kMusic, clip) != nullptr; }

std::optional<double> ClipSeconds(std::string_view clip) {
  const Entry* entry = Find(clip);
  if (!entry) return std::nullopt;
  return DesignSeconds(entry->design());
}

std::optional<Pcm> Make(std::string_view clip) {
  const Entry* entry = Find(clip);
  if (!entry) return std::nullopt;
  return Render(entry->design());
}

namespace {

class GameClipSource final : public eng::ClipSource {
 public:
  // The sound:: prefix is needed: inside the class the plain name finds the member, which would
  // call itself without end.
  std::span<const std::string_view> EffectNames() const override { return sound::EffectNames(); }
  std::span<const std::string_view> MusicNames() const override { return sound::MusicNames(); }
  std::optional<double> ClipSeconds(std::string_view clip) const override { return sound::ClipSeconds(clip); }
  std::optional<Pcm> Make(std::string_view clip) const override { return sound::Make(clip); }
};

}  // namespace

const eng::ClipSource& GameClips() {
  static const GameClipSource source;
  return source;
}

}  // namespace content::sound
