// Building blocks of the sound synthesiser: a seeded random source,
// oscillators, a state-variable filter, envelopes and a small stereo reverb.
// Everything is deterministic: the same parameters give the same samples.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// 64-bit FNV-1a; seeds per-sound randomness and the Ogg stream serial numbers.
uint64_t HashName(std::string_view text);

// Small fast generator (xorshift64*), never seeded from a clock.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double Bipolar() { return Uniform() * 2.0 - 1.0; }                                           // [-1, 1)

 private:
  uint64_t state_;
};

enum class Wave { kSine, kTriangle, kSaw, kSquare, kPulse };

// One sample of a waveform at phase [0, 1). Saw and square are plain; their
// aliasing is tamed by the low-pass filters the patches put after them.
double WaveSample(Wave wave, double phase, double width = 0.5);

// Chamberlin-style state-variable filter in its stable trapezoidal form.
class Svf {
 public:
  enum Mode { kLowPass, kHighPass, kBandPass };
  void Set(double cutoffHz, double q);
  double Run(double in, Mode mode);

 private:
  double g_ = 0, k_ = 1.4, a1_ = 0, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
};

// Schroeder-Moorer reverb (parallel damped combs into series all-passes), one
// per channel with slightly different delays for width.
class Reverb {
 public:
  Reverb(double roomSize, double damping, int channelSpread);
  double Run(double in);

 private:
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    double store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
  };
  Comb combs_[6];
  AllPass allPasses_[3];
  double feedback_;
  double damping_;
};

// Adds `amount` of reverb to interleaved samples (1 or 2 channels) in place.
void AddReverb(std::vector<float>& samples, int channels, double amount, double roomSize);

// A note's amplitude at time t seconds into a layer of `length` seconds:
// linear attack, exponential decay (tau 0 = none), linear release at the end.
double Envelope(double t, double length, double attack, double tau, double release);

// Hz of a MIDI note number (69 = A4 = 440 Hz); fractions bend the pitch.
double MidiToHz(double midi);
