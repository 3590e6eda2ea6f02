#pragma once
// The notes of every clip: effects and the jingle in Effects.cpp, the looped tracks in Music.cpp.
#include "platform/sdl/synth/Voice.h"

namespace content::sound {

// Designs are written in the synthesizer's own terms: notes, envelopes, shapes and filters.
using namespace eng::sdl::synth;

namespace effects {
Design Shoot();
Design Hit();
Design Explosion();
Design Match();
Design FireBall();
Design MoveBack();
Design Pause();
Design Win();
Design Fail();
Design ChangeColor();
Design ButtonDefault();
Design ButtonGratz();
Design CoinCollected();
Design LogoClip();
}  // namespace effects

namespace music {
Design Home();
Design Main1();
Design Main2();
Design Main3();
}  // namespace music

}  // namespace content::sound
