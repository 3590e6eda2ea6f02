/*
 * Turns a list of notes into one finished stereo clip. Render sizes a floating-point mix buffer
 * from the design's length, adds each note to it frame by frame, and converts to 16-bit samples
 * only when the whole mix is known. For each note an oscillator supplies the raw tone, while the
 * note loop applies envelope, glide, modulation decay and panning. Because the sum is scaled to
 * the design's peak at the end, note gains only set the balance between notes.
 */
#include "platform/sdl/audio/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng::sdl::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
// The state-variable filter below stays stable up to about a sixth of the sample rate.
constexpr double kHighestCutoff = kSampleRate / 6.0;

std::size_t FramesOf(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kSampleRate)); }

// 0 at frame 0 up to 1 at `frames`, along a raised sine that leaves and arrives without a corner.
double Ramp(std::size_t frame, std::size_t frames) {
  if (frame >= frames) return 1;
  double rise = std::sin(kHalfPi * static_cast<double>(frame) / static_cast<double>(frames));
  return rise * rise;
}

// A clip being mixed: frames past the end wrap to the start.
class Stereo {
 public:
  // At least one frame, since AddNote takes a remainder by this count. The member order matters
  // too: samples_ is sized from frames_.
  explicit Stereo(std::size_t frames) : frames_(std::max<std::size_t>(frames, 1)), samples_(2 * frames_) {}

  std::size_t frames() const { return frames_; }
  void Add(std::size_t frame, double left, double right) {
    samples_[2 * frame] += static_cast<float>(left);
    samples_[2 * frame + 1] += static_cast<float>(right);
  }

  Pcm ToPcm(float peak) const {
    float loudest = 0;
    for (float sample : samples_) loudest = std::max(loudest, std::abs(sample));
    // A silent mix gets scale 0 instead of a division by zero. With peak 0.7 and a loudest sample
    // of 1.4, the scale is about 16383.5, so that sample becomes 22937.
    const double scale = loudest > 0 ? peak * 32767.0 / loudest : 0;
    Pcm pcm;
    pcm.samples.reserve(samples_.size());
    for (float sample : samples_)
      pcm.samples.push_back(static_cast<std::int16_t>(std::clamp(std::lround(sample * scale), -32767L, 32767L)));
    return pcm;
  }

 private:
  std::size_t frames_;
  std::vector<float> samples_;
};

// One note's raw tone, before its envelope.
class Oscillator {
 public:
  // The low bit is forced on because a xorshift state of zero would stay zero; seeds 2 and 3
  // therefore give the same noise.
  explicit Oscillator(const Note& note) : note_(note), noise_(note.seed | 1u) {}

  double Next(double frequency, double fmIndex) {
    double value = Tone(frequency, fmIndex);
    phase_ += frequency / kSampleRate;
    phase_ -= std::floor(phase_);
    modulatorPhase_ += frequency * note_.fmRatio / kSampleRate;
    modulatorPhase_ -= std::floor(modulatorPhase_);
    return value;
  }

 private:
  double Tone(double frequency, double fmIndex) {
    const double angle = kTwoPi * phase_ + fmIndex * std::sin(kTwoPi * modulatorPhase_);
    switch (note_.shape) {
      case Shape::Sine:
        return std::sin(angle);
      case Shape::Soft: {
        const double s = std::sin(angle), c = std::cos(angle);
        return (s + 0.6 * s * c + 0.12 * (3 * s - 4 * s * s * s)) / 1.3;  // + 0.3 sin 2x + 0.12 sin 3x
      }
      case Shape::Triangle:
        // The quarter-cycle shift makes the wave start at 0 like a sine: phase 0 gives 0, 0.25
        // gives 1 and 0.75 gives -1.
        return 1 - 4 * std::abs(phase_ + 0.25 - std::floor(phase_ + 0.25) - 0.5);
      case Shape::Noise:
        return Filtered(White(), frequency);
    }
    return 0;
  }

  double White() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return noise_ / 2147483648.0 - 1;
  }

  // Chamberlin's state-variable filter: one pass gives low-, band- and high-pass at once.
  double Filtered(double input, double cutoff) {
    // At the highest cutoff this is 2 sin(pi/6) = 1.
    const double f = 2 * std::sin(kTwoPi / 2 * std::min(cutoff, kHighestCutoff) / kSampleRate);
    // The order matters: low takes the previous band, high the new low, and band the new high.
    // Both states carry over to the note's next frame.
    low_ += f * band_;
    const double high = input - low_ - note_.resonance * band_;
    band_ += f * high;
    switch (note_.filter) {
      case Filter::LowPass:
        return low_;
      case Filter::BandPass:
        return band_;
      case Filter::HighPass:
        return high;
    }
    return 0;
  }

  const Note& note_;
  double phase_ = 0;
  double modulatorPhase_ = 0;
  std::uint32_t noise_;
  double low_ = 0;
  double band_ = 0;
};

void AddNote(const Note& note, Stereo& out) {
  // Capped at the clip's length, so a wrapping note never overlaps itself.
  const std::size_t frames = std::min(FramesOf(note.length), out.frames());
  if (frames == 0) return;
  const std::size_t attack = std::max<std::size_t>(FramesOf(note.envelope.attack), 1);
  const std::size_t release = std::max<std::size_t>(FramesOf(note.envelope.release), 1);
  // A per-frame factor: gliding from 440 to 880 over 44100 frames multiplies the frequency by
  // 2^(1/44100) each time.
  const double glide = note.glideTo > 0 ? std::pow(note.glideTo / note.pitch, 1.0 / static_cast<double>(frames)) : 1;
  const double decay = note.envelope.decay > 0 ? std::exp(-1.0 / (note.envelope.decay * kSampleRate)) : 1;
  const double fmFall = std::exp(-1.0 / (note.fmDecay * kSampleRate));
  const double panAngle = (std::clamp(note.pan, -1.f, 1.f) + 1) * kHalfPi / 2;  // equal power
  const double left = note.gain * std::cos(panAngle), right = note.gain * std::sin(panAngle);

  Oscillator oscillator(note);
  double frequency = note.pitch, level = 1, fmIndex = note.fmIndex;
  // A start past the end wraps as well: 1.5 s in a one-second clip begins at frame 22050.
  std::size_t frame = FramesOf(note.start) % out.frames();
  for (std::size_t i = 0; i < frames; ++i) {
    const double value =
        oscillator.Next(frequency, fmIndex) * level * Ramp(i, attack) * Ramp(frames - 1 - i, release);
    out.Add(frame, value * left, value * right);
    if (++frame == out.frames()) frame = 0;
    frequency *= glide;
    fmIndex *= fmFall;
    if (i >= attack) level *= decay;
  }
}

}  // namespace

double DesignSeconds(const Design& design) {
  if (design.seconds > 0) return design.seconds;
  double end = 0;
  for (const Note& note : design.notes) end = std::max(end, note.start + note.length);
  return end;
}

Pcm Render(const Design& design) {
  Stereo mix(FramesOf(DesignSeconds(design)));
  for (const Note& note : design.notes) AddNote(note, mix);
  return mix.ToPcm(design.peak);
}

}  // namespace eng::sdl::synth
