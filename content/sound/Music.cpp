// The looped tracks: a few bars of pad chords, bass, a melody on the chord tones and, for the game
// tracks, a light drum kit. No note crosses the loop point, so the loop restarts from silence without
// a seam and the first play starts without a click.
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "content/sound/Designs.h"

namespace content::sound::music {
namespace {

constexpr float kMusicPeak = 0.25f;  // -12 dBFS, so that effects sit on top

struct Chord {
  int bass;                // MIDI note
  std::array<int, 3> pad;  // MIDI notes, low to high
};

struct Step {
  double beat;   // from the start of the bar
  double beats;  // length
  int value;     // bass: semitones over the root; melody: chord tone, counted up through the octaves
};

struct Kit {
  std::vector<double> kicks, snares, hats;  // beats in each bar
};

struct Track {
  double bpm;
  std::vector<Chord> chords;              // one a bar
  std::vector<Step> bass;                 // every bar's bass line
  std::vector<std::vector<Step>> melody;  // bar patterns, taken in turn
  Kit kit;
  double padAttack, padRelease, padOverlap;  // seconds
  double padDetune = 1;                      // > 1 adds a slightly sharp twin to every pad note
  double leadDecay = 0.35;
  float padGain = 0.15f, bassGain = 0.45f, leadGain = 0.3f, drumGain = 0.5f;
};

int ChordTone(const Chord& chord, int index) { return chord.pad[index % 3] + 12 * (index / 3); }

// Collects the notes of a track, cutting every note at the loop point.
class Arranger {
 public:
  explicit Arranger(const Track& track)
      : track_(track),
        beat_(60 / track.bpm),
        bar_(4 * beat_),
        seconds_(bar_ * static_cast<double>(track.chords.size())) {}

  Design Arrange() {
    for (std::size_t bar = 0; bar < track_.chords.size(); ++bar) AddBar(bar);
    return {.seconds = seconds_, .peak = kMusicPeak, .notes = std::move(notes_)};
  }

 private:
  void AddBar(std::size_t bar) {
    const double at = bar_ * static_cast<double>(bar);
    const Chord& chord = track_.chords[bar];
    AddPad(chord, at);
    for (const Step& step : track_.bass) AddBass(chord.bass + step.value, at + step.beat * beat_, step.beats * beat_);
    for (const Step& step : track_.melody[bar % track_.melody.size()])
      AddLead(ChordTone(chord, step.value), at + step.beat * beat_, step.beats * beat_);
    for (double beat : track_.kit.kicks) AddKick(at + beat * beat_);
    for (double beat : track_.kit.snares) AddSnare(at + beat * beat_);
    for (double beat : track_.kit.hats) AddHat(at + beat * beat_);
  }

  void AddPad(const Chord& chord, double at) {
    const Envelope envelope{.attack = track_.padAttack, .decay = 0, .release = track_.padRelease};
    for (std::size_t i = 0; i < chord.pad.size(); ++i) {
      Note note{.start = at,
                .length = bar_ + track_.padOverlap,
                .pitch = Hz(chord.pad[i]),
                .shape = Shape::Soft,
                .envelope = envelope,
                .gain = track_.padGain,
                .pan = -0.4f + 0.4f * static_cast<float>(i)};
      Add(note);
      if (track_.padDetune <= 1) continue;
      note.pitch *= track_.padDetune;
      note.pan = -note.pan;
      note.gain *= 0.6f;
      Add(note);
    }
  }

  void AddBass(int midi, double start, double length) {
    Add({.start = start,
         .length = 0.9 * length,
         .pitch = Hz(midi),
         .shape = Shape::Triangle,
         .envelope = {.attack = 0.01, .decay = 0.5, .release = 0.05},
         .gain = track_.bassGain});
  }

  // An electric-piano voice: a sine modulated at its own pitch, the brightness fading first.
  void AddLead(int midi, double start, double length) {
    Add({.start = start,
         .length = 0.95 * length,
         .pitch = Hz(midi),
         .envelope = {.attack = 0.008, .decay = track_.leadDecay, .release = 0.08},
         .gain = track_.leadGain,
         .pan = 0.15f,
         .fmRatio = 1,
         .fmIndex = 1.2,
         .fmDecay = 0.15});
  }

  void AddKick(double start) {
    Add({.start = start,
         .length = 0.2,
         .pitch = 140,
         .glideTo = 45,
         .envelope = {.attack = 0.002, .decay = 0.07, .release = 0.05},
         .gain = track_.drumGain});
  }

  void AddSnare(double start) {
    Add({.start = start,
         .length = 0.16,
         .pitch = 1800,
         .shape = Shape::Noise,
         .envelope = {.attack = 0.001, .decay = 0.05, .release = 0.05},
         .gain = 0.8f * track_.drumGain,
         .filter = Filter::BandPass,
         .resonance = 0.6,
         .seed = 17});
    Add({.start = start,
         .length = 0.08,
         .pitch = 190,
         .envelope = {.attack = 0.001, .decay = 0.03, .release = 0.03},
         .gain = 0.4f * track_.drumGain});
  }

  void AddHat(double start) {
    Add({.start = start,
         .length = 0.05,
         .pitch = 7000,
         .shape = Shape::Noise,
         .envelope = {.attack = 0.001, .decay = 0.015, .release = 0.02},
         .gain = 0.3f * track_.drumGain,
         .pan = 0.3f,
         .filter = Filter::HighPass,
         .resonance = 0.8,
         .seed = 29});
  }

  void Add(Note note) {
    note.length = std::min(note.length, seconds_ - note.start);
    notes_.push_back(note);
  }

  const Track& track_;
  double beat_, bar_, seconds_;
  std::vector<Note> notes_;
};

}  // namespace

// Calm: slow major seventh chords, a walking root and fifth, a sparse melody, no drums.
Design Home() {
  Track track{.bpm = 76,
              .chords = {{36, {55, 59, 64}},
                         {45, {57, 60, 64}},
                         {41, {57, 60, 65}},
                         {43, {55, 59, 62}},
                         {40, {55, 59, 64}},
                         {45, {57, 60, 64}},
                         {38, {57, 62, 65}},
                         {43, {55, 59, 62}}},
              .bass = {{0, 2, 0}, {2, 2, 7}},
              .melody = {{{0, 1.5, 4}, {1.5, .5, 3}, {2, 2, 2}},
                         {{.5, .5, 2}, {1, 1, 3}, {2, 1.5, 4}, {3.5, .5, 3}},
                         {{0, 1, 5}, {1, 1, 4}, {2, 1, 3}, {3, 1, 2}},
                         {{0, 3, 3}}},
              .padAttack = 0.6,
              .padRelease = 0.9,
              .padOverlap = 0.8,
              .leadDecay = 0.6,
              .padGain = 0.22f,
              .bassGain = 0.4f,
              .leadGain = 0.28f};
  return Arranger(track).Arrange();
}

// Upbeat, G major: eighth-note bass, a bouncing melody, kick and snare with off-beat hats.
Design Main1() {
  Track track{
      .bpm = 120,
      .chords = {{43, {59, 62, 67}},
                 {38, {57, 62, 66}},
                 {40, {59, 64, 67}},
                 {36, {55, 60, 64}},
                 {43, {59, 62, 67}},
                 {38, {57, 62, 66}},
                 {36, {55, 60, 64}},
                 {38, {57, 62, 66}}},
      .bass = {{0, .5, 0}, {.5, .5, 0}, {1, .5, 12}, {1.5, .5, 0}, {2, .5, 0}, {2.5, .5, 7}, {3, .5, 12}, {3.5, .5, 7}},
      .melody = {{{0, .5, 5}, {.5, .5, 4}, {1, .5, 3}, {1.5, .5, 4}, {2, 1, 5}, {3, .5, 6}, {3.5, .5, 5}},
                 {{0, 1, 6}, {1, .5, 5}, {1.5, .5, 4}, {2, 1.5, 5}, {3.5, .5, 3}}},
      .kit = {.kicks = {0, 1.5, 2}, .snares = {1, 3}, .hats = {.5, 1.5, 2.5, 3.5}},
      .padAttack = 0.06,
      .padRelease = 0.25,
      .padOverlap = 0.1,
      .padGain = 0.14f};
  return Arranger(track).Arrange();
}

// Upbeat, F major: a syncopated bass, eighth-note hats, a melody that climbs and answers.
Design Main2() {
  Track track{.bpm = 128,
              .chords = {{41, {57, 60, 65}},
                         {36, {55, 60, 64}},
                         {38, {57, 62, 65}},
                         {46, {58, 62, 65}},
                         {41, {57, 60, 65}},
                         {36, {55, 60, 64}},
                         {46, {58, 62, 65}},
                         {36, {55, 60, 64}}},
              .bass = {{0, .75, 0}, {.75, .25, 0}, {1.5, .5, 7}, {2, .75, 0}, {2.75, .25, 12}, {3.5, .5, 7}},
              .melody = {{{0, .75, 5}, {.75, .75, 6}, {1.5, .5, 5}, {2, 1, 4}, {3, 1, 3}},
                         {{0, .5, 4}, {.5, .5, 5}, {1, .5, 6}, {1.5, 1.5, 7}, {3, .5, 6}, {3.5, .5, 5}}},
              .kit = {.kicks = {0, 2, 2.5}, .snares = {1, 3}, .hats = {0, .5, 1, 1.5, 2, 2.5, 3, 3.5}},
              .padAttack = 0.05,
              .padRelease = 0.25,
              .padOverlap = 0.1,
              .padGain = 0.13f};
  return Arranger(track).Arrange();
}

// A little tenser: A minor with the major dominant, a driving bass, four on the floor, a restless
// arpeggio and a pad that beats against itself.
Design Main3() {
  Track track{
      .bpm = 136,
      .chords = {{45, {57, 60, 64}},
                 {41, {57, 60, 65}},
                 {38, {57, 62, 65}},
                 {40, {56, 59, 64}},
                 {45, {57, 60, 64}},
                 {41, {57, 60, 65}},
                 {38, {57, 62, 65}},
                 {40, {56, 59, 64}}},
      .bass = {{0, .5, 0}, {.5, .5, 0}, {1, .5, 0}, {1.5, .5, 12}, {2, .5, 0}, {2.5, .5, 0}, {3, .5, 0}, {3.5, .5, 12}},
      .melody = {{{0, .5, 3}, {.5, .5, 4}, {1, .5, 5}, {1.5, .5, 4}, {2, .5, 3}, {2.5, .5, 4}, {3, 1, 5}},
                 {{0, 1, 6}, {1, .5, 5}, {1.5, .5, 4}, {2, .5, 5}, {2.5, 1.5, 3}}},
      .kit = {.kicks = {0, 1, 2, 3}, .snares = {1, 3}, .hats = {.5, 1.5, 2.5, 3.25, 3.5}},
      .padAttack = 0.04,
      .padRelease = 0.2,
      .padOverlap = 0.05,
      .padDetune = 1.005,
      .leadDecay = 0.25,
      .padGain = 0.13f};
  return Arranger(track).Arrange();
}

}  // namespace content::sound::music
