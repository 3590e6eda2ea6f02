#pragma once
// The game's clips: the effects and the jingle (Effects.cpp), the looped tracks (Music.cpp), by the names
// the scenes play them by; GameClips() hands them to the sound player.
#include <optional>
#include <span>
#include <string_view>

#include "platform/sdl/synth/ClipSource.h"
#include "platform/sdl/synth/Synth.h"

namespace content::sound {

using eng::sdl::synth::Pcm;

// The effects and the jingle: cheap enough to make all of them before the first frame.
std::span<const std::string_view> EffectNames();
// The looped tracks, longer to make.
std::span<const std::string_view> MusicNames();
bool IsMusic(std::string_view clip);

// The clip's length without making it; none for a name no sound is made for.
std::optional<double> ClipSeconds(std::string_view clip);
// The clip's samples; none for a name no sound is made for.
std::optional<Pcm> Make(std::string_view clip);

// All of the above as the player's clip source; lives as long as the program.
const eng::ClipSource& GameClips();

}  // namespace content::sound
