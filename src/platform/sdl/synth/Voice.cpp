#include "platform/sdl/synth/Voice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace eng::sdl::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
// The state-variable filter below stays stable up to about a sixth of the sample rate.
constexpr double kHighestCutoff = kSampleRate / 6.0;

std::size_t FramesOf(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kSampleRate)); }

// sin(2 pi cycles) from a table with linear interpolation: much cheaper than std::sin in the inner
// loop, and its error (below -120 dB) is far under what 16-bit samples can hold.
class SineTable {
 public:
  SineTable() {
    for (std::size_t i = 0; i <= kSize; ++i) values_[i] = std::sin(kTwoPi * static_cast<double>(i) / kSize);
  }
  double operator()(double cycles) const {
    const double at = (cycles - std::floor(cycles)) * kSize;
    // A tiny negative phase rounds up to a whole cycle: that is the table's last segment.
    const auto index = std::min(static_cast<std::size_t>(at), kSize - 1);
    const double between = at - static_cast<double>(index);
    return values_[index] + between * (values_[index + 1] - values_[index]);
  }

 private:
  static constexpr std::size_t kSize = 4096;
  std::array<double, kSize + 1> values_;
};

const SineTable kSine;

// A clip being mixed: frames past the end wrap to the start.
class Stereo {
 public:
  explicit Stereo(std::size_t frames) : frames_(std::max<std::size_t>(frames, 1)), samples_(2 * frames_) {}

  std::size_t frames() const { return frames_; }
  void Add(std::size_t frame, double left, double right) {
    samples_[2 * frame] += static_cast<float>(left);
    samples_[2 * frame + 1] += static_cast<float>(right);
  }

  Pcm ToPcm(float peak) const {
    float loudest = 0;
    for (float sample : samples_) loudest = std::max(loudest, std::abs(sample));
    const double scale = loudest > 0 ? peak * 32767.0 / loudest : 0;
    Pcm pcm;
    pcm.samples.reserve(samples_.size());
    for (float sample : samples_)
      pcm.samples.push_back(static_cast<std::int16_t>(std::clamp(std::lrint(sample * scale), -32767L, 32767L)));
    return pcm;
  }

 private:
  std::size_t frames_;
  std::vector<float> samples_;
};

// One note's raw tone, before its envelope. Pitch goes in as cycles per frame.
class Oscillator {
 public:
  explicit Oscillator(const Note& note) : note_(note), noise_(note.seed | 1u) {}

  // `fmDepth` is the modulation depth in cycles.
  double Next(double step, double fmDepth) {
    const double value = Tone(step, fmDepth);
    phase_ += step;
    if (phase_ >= 1) phase_ -= 1;
    modulatorPhase_ += step * note_.fmRatio;
    if (modulatorPhase_ >= 1) modulatorPhase_ -= std::floor(modulatorPhase_);
    return value;
  }

 private:
  double Tone(double step, double fmDepth) {
    const double cycles = note_.fmRatio > 0 ? phase_ + fmDepth * kSine(modulatorPhase_) : phase_;
    switch (note_.shape) {
      case Shape::Sine:
        return kSine(cycles);
      case Shape::Soft: {
        const double s = kSine(cycles), c = kSine(cycles + 0.25);
        constexpr double kToUnit = 1 / 1.3;  // multiplied: a division in this line slows every note
        return (s + 0.6 * s * c + 0.12 * (3 * s - 4 * s * s * s)) * kToUnit;  // + 0.3 sin 2x + 0.12 sin 3x
      }
      case Shape::Triangle: {
        const double quarterOn = phase_ < 0.75 ? phase_ + 0.25 : phase_ - 0.75;
        return 1 - 4 * std::abs(quarterOn - 0.5);
      }
      case Shape::Noise:
        return Filtered(White(), step * kSampleRate);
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
    const double f = 2 * kSine(std::min(cutoff, kHighestCutoff) * (0.5 / kSampleRate));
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

// The note's level: a raised-sine rise and fall at its ends around an exponential decay.
class Shaper {
 public:
  Shaper(const Envelope& envelope, std::size_t frames)
      : frames_(frames),
        attack_(std::max<std::size_t>(FramesOf(envelope.attack), 1)),
        release_(std::max<std::size_t>(FramesOf(envelope.release), 1)),
        decay_(envelope.decay > 0 ? std::exp(-1.0 / (envelope.decay * kSampleRate)) : 1) {}

  double Level(std::size_t frame) {
    double level = decayed_;
    if (frame >= attack_)
      decayed_ *= decay_;
    else
      level *= Ramp(frame, attack_);
    const std::size_t left = frames_ - 1 - frame;
    if (left < release_) level *= Ramp(left, release_);
    return level;
  }

 private:
  // 0 at frame 0 up to 1 at `frames`, leaving and arriving without a corner.
  static double Ramp(std::size_t frame, std::size_t frames) {
    const double rise = kSine(0.25 * static_cast<double>(frame) / static_cast<double>(frames));
    return rise * rise;
  }

  std::size_t frames_, attack_, release_;
  double decay_;
  double decayed_ = 1;
};

void AddNote(const Note& note, Stereo& out) {
  const std::size_t frames = std::min(FramesOf(note.length), out.frames());
  if (frames == 0) return;
  const double glide = note.glideTo > 0 ? std::pow(note.glideTo / note.pitch, 1.0 / static_cast<double>(frames)) : 1;
  const double fmFall = std::exp(-1.0 / (note.fmDecay * kSampleRate));
  const double panAngle = (std::clamp(note.pan, -1.f, 1.f) + 1) * kHalfPi / 2;  // equal power
  const double left = note.gain * std::cos(panAngle), right = note.gain * std::sin(panAngle);

  Oscillator oscillator(note);
  Shaper shaper(note.envelope, frames);
  double step = note.pitch / kSampleRate, fmDepth = note.fmIndex / kTwoPi;
  std::size_t frame = FramesOf(note.start) % out.frames();
  for (std::size_t i = 0; i < frames; ++i) {
    const double value = oscillator.Next(step, fmDepth) * shaper.Level(i);
    out.Add(frame, value * left, value * right);
    if (++frame == out.frames()) frame = 0;
    step *= glide;
    fmDepth *= fmFall;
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
