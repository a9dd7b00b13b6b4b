/*
 * Implements the synthesiser's building blocks: the name hash used for seeds, waveform samples, a
 * state-variable filter, a comb-and-all-pass reverb, an attack-decay-release envelope and MIDI
 * pitch conversion. The filter needs Set before Run. The filter and the reverb keep their delay
 * state in the object, so each one serves a single stream of samples, fed in order.
 */
#include "tools/databuild/sound/dsp.h"

#include <algorithm>
#include <cmath>

uint64_t HashName(std::string_view text) {
  // These are the FNV-1a offset basis and prime. An empty name returns the basis unchanged.
  uint64_t hash = 0xCBF29CE484222325ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001B3ull;
  }
  return hash;
}

double WaveSample(Wave wave, double phase, double width) {
  switch (wave) {
    case Wave::kSine: return std::sin(2.0 * kPi * phase);
    // Rises from -1 at phase 0 to 1 at 0.5, then falls back to -1 at 1.
    case Wave::kTriangle: return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::kSaw: return 2.0 * phase - 1.0;
    case Wave::kSquare: return phase < 0.5 ? 1.0 : -1.0;
    case Wave::kPulse: return phase < width ? 1.0 : -1.0;
  }
  return 0.0;
}

void Svf::Set(double cutoffHz, double q) {
  // The cutoff is kept between 10 Hz and 19845 Hz (0.45 of 44100), below Nyquist where tan grows
  // without bound. q is held at 0.1 or more, so the damping k never exceeds 10.
  const double limited = std::clamp(cutoffHz, 10.0, kSampleRate * 0.45);
  g_ = std::tan(kPi * limited / kSampleRate);
  k_ = 1.0 / std::max(q, 0.1);
  a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

double Svf::Run(double in, Mode mode) {
  const double v3 = in - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // Each trapezoidal integrator state advances to twice the new output minus the old state.
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  switch (mode) {
    case kLowPass: return v2;
    case kBandPass: return v1;
    case kHighPass: return in - k_ * v1 - v2;
  }
  return v2;
}

namespace {
constexpr int kCombDelays[6] = {1557, 1617, 1491, 1422, 1277, 1356};
constexpr int kAllPassDelays[3] = {556, 441, 341};
}  // namespace

Reverb::Reverb(double roomSize, double damping, int channelSpread)
    : feedback_(0.7 + 0.28 * std::clamp(roomSize, 0.0, 1.0)), damping_(damping) {
  for (int i = 0; i < 6; ++i) combs_[i].line.assign(kCombDelays[i] + channelSpread, 0.0f);
  for (int i = 0; i < 3; ++i) allPasses_[i].line.assign(kAllPassDelays[i] + channelSpread, 0.0f);
}

double Reverb::Run(double in) {
  double out = 0.0;
  for (Comb& comb : combs_) {
    const double delayed = comb.line[comb.pos];
    // A one-pole low-pass sits in each comb's feedback path. Higher damping keeps more of the
    // previous store and dulls the high frequencies.
    comb.store = delayed * (1.0 - damping_) + comb.store * damping_;
    comb.line[comb.pos] = static_cast<float>(in + comb.store * feedback_);
    if (++comb.pos == comb.line.size()) comb.pos = 0;
    out += delayed;
  }
  // Averages the six parallel combs before the signal goes through the series all-passes.
  out *= 1.0 / 6.0;
  for (AllPass& pass : allPasses_) {
    const double delayed = pass.line[pass.pos];
    pass.line[pass.pos] = static_cast<float>(out + delayed * 0.5);
    if (++pass.pos == pass.line.size()) pass.pos = 0;
    out = delayed - out;
  }
  return out;
}

void AddReverb(std::vector<float>& samples, int channels, double amount, double roomSize) {
  if (amount <= 0.0) return;
  for (int c = 0; c < channels; ++c) {
    // Each channel gets its own reverb, with every delay lengthened by 23 samples per channel
    // index so the channels differ. The wet signal is added on top of the dry one.
    Reverb reverb(roomSize, 0.35, c * 23);
    for (size_t i = c; i < samples.size(); i += channels)
      samples[i] += static_cast<float>(amount * reverb.Run(samples[i]));
  }
}

double Envelope(double t, double length, double attack, double tau, double release) {
  if (t < 0.0 || t >= length) return 0.0;
  // Example: attack 0.002 and t 0.001 give a level of 0.5.
  double level = attack > 0.0 && t < attack ? t / attack : 1.0;
  if (tau > 0.0) level *= std::exp(-t / tau);
  const double left = length - t;
  // Example: length 0.2, release 0.01 and t 0.195 leave 0.005 seconds, which halves the level.
  if (release > 0.0 && left < release) level *= left / release;
  return level;
}

// Example: MIDI note 60 gives about 261.6 Hz.
double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
