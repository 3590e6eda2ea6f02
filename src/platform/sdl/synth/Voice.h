#pragma once
// The synthesizer's parts: a note (an oscillator or filtered noise under an envelope) and a design, the
// notes of one clip, rendered into PCM scaled to a chosen peak.
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/sdl/synth/Synth.h"

namespace eng::sdl::synth {

enum class Shape {
  Sine,      // pure; with frequency modulation, bells and electric pianos
  Soft,      // a sine with a little second and third harmonic: rounder, still gentle
  Triangle,  // odd harmonics falling fast: a mellow bass or sweep
  Noise,     // white noise through a filter whose cutoff is the note's pitch
};

enum class Filter { LowPass, BandPass, HighPass };

// Every note rises from silence and falls back to it, so no clip clicks where a note starts or ends.
struct Envelope {
  double attack = 0.005;  // seconds from silence to full level
  double decay = 0;       // seconds for the level to fall by e after the attack; 0 holds it
  double release = 0.02;  // seconds of the final fall to silence, ending with the note
};

struct Note {
  double start = 0;  // seconds
  double length = 0.1;
  double pitch = 440;  // Hz; for noise, the filter's cutoff or centre
  double glideTo = 0;  // Hz reached at the note's end along an exponential glide; 0 keeps the pitch
  Shape shape = Shape::Sine;
  Envelope envelope;
  float gain = 1;
  float pan = 0;       // -1 left .. 1 right
  double fmRatio = 0;  // a modulator at this multiple of the pitch; 0 leaves the tone plain
  double fmIndex = 0;  // modulation depth at the start, falling with fmDecay
  double fmDecay = 0.1;
  Filter filter = Filter::LowPass;
  double resonance = 0.7;  // the filter's damping: lower rings more
  std::uint32_t seed = 1;  // the noise sequence
};

struct Design {
  double seconds = 0;  // 0: until the last note ends
  float peak = 0.7f;   // the loudest sample, as a fraction of full scale
  std::vector<Note> notes;
};

// Notes that run past the end wrap to the start, so a looped clip's end flows into its start.
Pcm Render(const Design& design);
double DesignSeconds(const Design& design);

inline double Hz(int midiNote) { return 440.0 * std::exp2((midiNote - 69) / 12.0); }

}  // namespace eng::sdl::synth
