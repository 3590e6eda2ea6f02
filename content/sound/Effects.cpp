// The game's effects: short, clean, and loud enough to sit over the music without harsh edges.
#include <array>
#include <cstddef>

#include "content/sound/Designs.h"

namespace content::sound::effects {
namespace {

// A quick pitched knock: fast attack, a few milliseconds of decay.
Envelope Tick(double decay) { return {.attack = 0.001, .decay = decay, .release = 0.012}; }

// A pan spread evenly from left to right over `count` voices.
float Spread(std::size_t index, std::size_t count, float width) {
  // A lone voice sits in the centre, which also avoids dividing by count - 1 = 0. Otherwise index
  // 0 lands on -width and the last index on +width: four voices at width 0.3 get -0.3, -0.1, 0.1
  // and 0.3.
  if (count < 2) return 0;
  return -width + 2 * width * static_cast<float>(index) / static_cast<float>(count - 1);
}

}  // namespace

// A soft "thup": a sine falling from 500 to 200 Hz with an octave below for body.
Design Shoot() {
  // Both notes share this envelope and fall by the same ratio, 2.5 to 1, over the same 0.08 s, so
  // the quieter one stays an octave below all the way down. Change one glide and the other has to
  // follow.
  const Envelope thup{.attack = 0.003, .decay = 0.05, .release = 0.025};
  return {.peak = 0.6f,
          .notes = {{.length = 0.08, .pitch = 500, .glideTo = 200, .envelope = thup},
                    {.length = 0.08, .pitch = 250, .glideTo = 100, .envelope = thup, .gain = 0.3f}}};
}

// A wooden click: inharmonic partials that die within milliseconds over a breath of noise.
Design Hit() {
  // The partials at 820, 1370 and 2250 Hz stand at about 1 : 1.67 : 2.74, not at whole multiples,
  // so they don't fuse into one clear note. The higher the partial, the shorter its decay (12, 8
  // and 5 ms), which makes the click darken as it dies.
  const Envelope knock{.attack = 0.0008, .decay = 0.012, .release = 0.01};
  return {.peak = 0.6f,
          .notes = {{.length = 0.07, .pitch = 820, .envelope = knock},
                    {.length = 0.05,
                     .pitch = 1370,
                     .envelope = {.attack = 0.0008, .decay = 0.008, .release = 0.01},
                     .gain = 0.55f},
                    {.length = 0.04,
                     .pitch = 2250,
                     .envelope = {.attack = 0.0008, .decay = 0.005, .release = 0.01},
                     .gain = 0.3f},
                    {.length = 0.012,
                     .pitch = 3000,
                     .shape = Shape::Noise,
                     .envelope = {.attack = 0.0005, .decay = 0.003, .release = 0.004},
                     .gain = 1.5f,
                     .filter = Filter::BandPass,
                     .resonance = 0.5}}};
}

// Noise through a closing low-pass, wide across the stereo field, over a low thump.
Design Explosion() {
  // Shared by the two noise voices, so both sides swell and die together; the thump has a shorter
  // envelope of its own and ends at 0.35 s, well before the noise.
  const Envelope burst{.attack = 0.004, .decay = 0.22, .release = 0.15};
  // For a noise voice the pitch and glide move the filter, not a tone: the low-pass closes from
  // 2800 to 220 Hz.
  Note left{.length = 0.8,
            .pitch = 2800,
            .glideTo = 220,
            .shape = Shape::Noise,
            .envelope = burst,
            .pan = -0.35f,
            .resonance = 0.9,
            .seed = 7};
  // The right side is a copy, so any change to the noise is made once, on the left. The seed must
  // differ as well as the pan: the same noise on both sides would be heard as one sound in the
  // middle, not a wide one.
  Note right = left;
  right.pan = 0.35f;
  right.seed = 11;
  return {.peak = 0.7f,
          .notes = {left,
                    right,
                    {.length = 0.35,
                     .pitch = 110,
                     .glideTo = 42,
                     .envelope = {.attack = 0.003, .decay = 0.12, .release = 0.08},
                     .gain = 0.9f}}};
}

// A bright chime: C, E and G high up, struck one after another.
Design Match() {
  constexpr std::array<int, 3> kNotes = {84, 88, 91};
  // Each note's length is kEnd less its start, so the starts at 0, 0.07 and 0.14 s give lengths of
  // 0.62, 0.55 and 0.48 s and the whole chord stops together.
  constexpr double kEnd = 0.62;
  Design design{.peak = 0.6f};
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    const double start = 0.07 * static_cast<double>(i);
    const double pitch = Hz(kNotes[i]);
    design.notes.push_back({.start = start,
                            .length = kEnd - start,
                            .pitch = pitch,
                            .envelope = {.attack = 0.002, .decay = 0.18, .release = 0.08},
                            .gain = 0.8f,
                            .pan = Spread(i, kNotes.size(), 0.3f),
                            .fmRatio = 2,
                            .fmIndex = 1.2,
                            .fmDecay = 0.06});
    // A short octave partial brightens the strike. It has a fixed length, as the last one ends at
    // 0.14 + 0.25 = 0.39 s, inside kEnd.
    design.notes.push_back({.start = start,
                            .length = 0.25,
                            .pitch = 2 * pitch,
                            .envelope = {.attack = 0.002, .decay = 0.06, .release = 0.05},
                            .gain = 0.2f});
  }
  return design;
}

// A rising whoosh: two bands of noise sweeping up under a swell.
Design FireBall() {
  // The attack takes 0.4 s of a 0.7 s note, so the sound grows for more than half its length. The
  // two noise bands share this swell but start from different seeds and sweep slightly different
  // ranges, which keeps left and right from being the same signal.
  const Envelope swell{.attack = 0.4, .decay = 0, .release = 0.28};
  return {.peak = 0.6f,
          .notes = {{.length = 0.7,
                     .pitch = 300,
                     .glideTo = 2600,
                     .shape = Shape::Noise,
                     .envelope = swell,
                     .pan = -0.2f,
                     .filter = Filter::BandPass,
                     .resonance = 0.35,
                     .seed = 3},
                    {.length = 0.7,
                     .pitch = 360,
                     .glideTo = 3100,
                     .shape = Shape::Noise,
                     .envelope = swell,
                     .pan = 0.2f,
                     .filter = Filter::BandPass,
                     .resonance = 0.35,
                     .seed = 5},
                    {.length = 0.7,
                     .pitch = 180,
                     .glideTo = 540,
                     .shape = Shape::Soft,
                     .envelope = {.attack = 0.35, .decay = 0, .release = 0.3},
                     .gain = 0.15f}}};
}

// A descending sweep, two octaves down.
Design MoveBack() {
  // 880 to 220 and 440 to 110 are both a quarter of the starting pitch, so the second note keeps
  // an octave below the first throughout the sweep.
  const Envelope sweep{.attack = 0.01, .decay = 0.35, .release = 0.08};
  return {.peak = 0.55f,
          .notes = {
              {.length = 0.45, .pitch = 880, .glideTo = 220, .shape = Shape::Triangle, .envelope = sweep, .gain = 0.8f},
              {.length = 0.45, .pitch = 440, .glideTo = 110, .envelope = sweep, .gain = 0.4f}}};
}

// A bell: an inharmonic modulator gives the strike, a quiet octave below the hum.
Design Pause() {
  // A ratio of 1.4 puts the modulator at 1232 Hz against the 880 Hz note; not being a whole
  // multiple, it adds tones outside the harmonic series. Its depth fades faster (0.25) than the
  // note itself (0.35), so the clang goes first and a purer tone is left.
  return {
      .peak = 0.55f,
      .notes = {
          {.length = 1.2,
           .pitch = 880,
           .envelope = {.attack = 0.002, .decay = 0.35, .release = 0.15},
           .fmRatio = 1.4,
           .fmIndex = 1.8,
           .fmDecay = 0.25},
          {.length = 0.6,
           .pitch = 880 * 2.76,
           .envelope = {.attack = 0.002, .decay = 0.1, .release = 0.1},
           .gain = 0.2f},
          {.length = 1.2, .pitch = 440, .envelope = {.attack = 0.004, .decay = 0.5, .release = 0.2}, .gain = 0.25f}}};
}

// A rising major arpeggio that rings on as a chord.
Design Win() {
  constexpr std::array<int, 4> kNotes = {72, 76, 79, 84};
  constexpr double kEnd = 1.4;
  Design design{.peak = 0.65f};
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    // Starts fall at 0, 0.11, 0.22 and 0.33 s and each note lasts until kEnd, so the early notes
    // are still sounding when the last one completes the chord.
    const double start = 0.11 * static_cast<double>(i);
    design.notes.push_back({.start = start,
                            .length = kEnd - start,
                            .pitch = Hz(kNotes[i]),
                            .shape = Shape::Soft,
                            .envelope = {.attack = 0.008, .decay = 0.45, .release = 0.2},
                            .gain = 0.7f,
                            .pan = Spread(i, kNotes.size(), 0.3f)});
    design.notes.push_back({.start = start,
                            .length = 0.3,
                            .pitch = 2 * Hz(kNotes[i]),
                            .envelope = {.attack = 0.004, .decay = 0.08, .release = 0.06},
                            .gain = 0.15f});
  }
  // The low C enters with the top note: 0.33 is 3 * 0.11, the start of the fourth note. Change the
  // step or the number of notes and this start and length must change too.
  design.notes.push_back({.start = 0.33,
                          .length = kEnd - 0.33,
                          .pitch = Hz(60),
                          .envelope = {.attack = 0.02, .decay = 0.6, .release = 0.2},
                          .gain = 0.35f});
  return design;
}

// A falling minor phrase: G, F, E flat, then a low C that sags a little.
Design Fail() {
  constexpr std::array<int, 4> kNotes = {67, 65, 63, 60};
  constexpr double kStep = 0.22, kEnd = 1.5;
  Design design{.peak = 0.55f};
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    // The first three notes last 0.3 s at steps of 0.22 s, so each overlaps the next by 0.08 s and
    // leaves no gap. The last starts at 0.66 s and is held for 0.84 s, up to kEnd.
    const bool last = i + 1 == kNotes.size();
    const double start = kStep * static_cast<double>(i);
    const double length = last ? kEnd - start : 0.3;
    const double pitch = Hz(kNotes[i]);
    // 0 stands for no glide, and it stays 0 when halved for the octave below. On the last note a
    // factor of 0.97 lowers the pitch by about half a semitone.
    const double glideTo = last ? pitch * 0.97 : 0;
    const Envelope envelope{.attack = 0.01, .decay = last ? 0.45 : 0.35, .release = 0.1};
    design.notes.push_back({.start = start,
                            .length = length,
                            .pitch = pitch,
                            .glideTo = glideTo,
                            .shape = Shape::Triangle,
                            .envelope = envelope,
                            .gain = 0.6f});
    design.notes.push_back({.start = start,
                            .length = length,
                            .pitch = pitch / 2,
                            .glideTo = glideTo / 2,
                            .envelope = envelope,
                            .gain = 0.35f});
  }
  return design;
}

// A shimmer: a high A major chord rolled upward, each note beating against a slightly sharp twin.
Design ChangeColor() {
  constexpr std::array<int, 4> kNotes = {93, 97, 100, 105};
  // The twin is sharp by a fixed number of hertz, not by a ratio, so all four pairs beat at the
  // same 6 times a second; a ratio would make the higher notes beat faster.
  constexpr double kEnd = 0.5, kBeatHz = 6;
  Design design{.peak = 0.45f};
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    const double start = 0.035 * static_cast<double>(i);
    const float pan = i % 2 == 0 ? -0.5f : 0.5f;
    Note note{.start = start,
              .length = kEnd - start,
              .pitch = Hz(kNotes[i]),
              .envelope = {.attack = 0.006, .decay = 0.12, .release = 0.1},
              .gain = 0.5f,
              .pan = pan};
    // push_back stores a copy, so the same note can then be sharpened, moved to the opposite side
    // and pushed again as the twin without touching the first.
    design.notes.push_back(note);
    note.pitch += kBeatHz;
    note.pan = -pan;
    design.notes.push_back(note);
  }
  return design;
}

// A soft tick.
Design ButtonDefault() {
  // The second note is the octave of the first, at 2 * 1400 Hz, with half the decay and a quarter
  // gain, so it colours only the very start of the tick.
  return {.peak = 0.4f,
          .notes = {{.length = 0.045, .pitch = 1400, .envelope = Tick(0.008)},
                    {.length = 0.03, .pitch = 2800, .envelope = Tick(0.004), .gain = 0.25f}}};
}

// A brighter tick in two notes, a fourth apart.
Design ButtonGratz() {
  // The second note starts at 0.05 s, before the first ends at 0.065 s, so the pair runs together
  // without a gap. Note numbers 93 and 98 are five semitones apart, and the opposite pans move the
  // tick from left to right.
  return {.peak = 0.45f,
          .notes = {{.length = 0.065,
                     .pitch = Hz(93),
                     .envelope = Tick(0.012),
                     .pan = -0.2f,
                     .fmRatio = 2,
                     .fmIndex = 0.6,
                     .fmDecay = 0.02},
                    {.start = 0.05,
                     .length = 0.07,
                     .pitch = Hz(98),
                     .envelope = Tick(0.012),
                     .pan = 0.2f,
                     .fmRatio = 2,
                     .fmIndex = 0.6,
                     .fmDecay = 0.02}}};
}

// A coin's "ting": B then a ringing E, metallic through a modulator three times the pitch.
Design CoinCollected() {
  // The B lasts until 0.09 s and the E enters at 0.075 s, so they overlap by 15 ms. The E then
  // rings to 0.5 s, with more than twice the B's decay.
  return {.peak = 0.55f,
          .notes = {{.length = 0.09,
                     .pitch = Hz(83),
                     .envelope = {.attack = 0.001, .decay = 0.06, .release = 0.02},
                     .gain = 0.8f,
                     .fmRatio = 3,
                     .fmIndex = 0.8,
                     .fmDecay = 0.03},
                    {.start = 0.075,
                     .length = 0.425,
                     .pitch = Hz(88),
                     .envelope = {.attack = 0.001, .decay = 0.14, .release = 0.1},
                     .fmRatio = 3,
                     .fmIndex = 0.8,
                     .fmDecay = 0.04}}};
}

// The logo's jingle, two seconds: a climb up a C major chord that lands on the chord itself.
Design LogoClip() {
  constexpr std::array<int, 4> kClimb = {67, 72, 76, 79};
  constexpr std::array<int, 4> kChord = {72, 76, 79, 84};
  constexpr double kLand = 0.6, kEnd = 2.0;
  // The length is set outright here, and the chord and bass are cut to end at the same kEnd, so
  // the three have to move together.
  Design design{.seconds = kEnd, .peak = 0.6f};
  // The climb starts at 0, 0.14, 0.28 and 0.42 s. Its last note runs to 0.92 s, past kLand, so the
  // climb is still sounding when the chord comes in at 0.6 s.
  for (std::size_t i = 0; i < kClimb.size(); ++i)
    design.notes.push_back({.start = 0.14 * static_cast<double>(i),
                            .length = 0.5,
                            .pitch = Hz(kClimb[i]),
                            .envelope = {.attack = 0.006, .decay = 0.25, .release = 0.12},
                            .gain = 0.5f,
                            .pan = Spread(i, kClimb.size(), 0.3f),
                            .fmRatio = 1,
                            .fmIndex = 1,
                            .fmDecay = 0.15});
  // The chord notes start at once, not rolled, and are spread a little wider than the climb (0.4
  // against 0.3). The slower attack of 0.03 s lets them swell in under the end of the climb.
  for (std::size_t i = 0; i < kChord.size(); ++i)
    design.notes.push_back({.start = kLand,
                            .length = kEnd - kLand,
                            .pitch = Hz(kChord[i]),
                            .shape = Shape::Soft,
                            .envelope = {.attack = 0.03, .decay = 0.7, .release = 0.45},
                            .gain = 0.35f,
                            .pan = Spread(i, kChord.size(), 0.4f)});
  // A bass C two octaves below the chord's lowest note, held for the same 1.4 s as the chord.
  design.notes.push_back({.start = kLand,
                          .length = kEnd - kLand,
                          .pitch = Hz(48),
                          .envelope = {.attack = 0.04, .decay = 0.8, .release = 0.45},
                          .gain = 0.45f});
  // A quiet C an octave above the chord's top note marks the landing; with its 0.003 s attack it
  // is heard before the slower chord and bass have risen.
  design.notes.push_back({.start = kLand,
                          .length = 0.5,
                          .pitch = Hz(96),
                          .envelope = {.attack = 0.003, .decay = 0.1, .release = 0.1},
                          .gain = 0.12f});
  return design;
}

}  // namespace content::sound::effects
