/*
 * Measures a sound's peak sample and the RMS of its loudest short window. Normalise then scales
 * every sample by one gain taken from that measurement.
 */
#include "tools/databuild/sound/loudness.h"

#include <algorithm>
#include <cmath>

Loudness MeasureLoudness(const PcmSound& sound, double windowSeconds) {
  Loudness result;
  for (float s : sound.samples) result.peak = std::max(result.peak, static_cast<double>(std::fabs(s)));
  // Window and hop are counted in interleaved samples. At 44100 Hz stereo, 0.05 s gives 2205
  // frames, so the window is 4410 samples. The hop is half the window rounded down to whole
  // frames: 4410/2 = 2205, then 2205/2*2 = 2204.
  const size_t window = std::max<size_t>(1, static_cast<size_t>(windowSeconds * sound.rate) * sound.channels);
  const size_t hop = std::max<size_t>(sound.channels, window / 2 / sound.channels * sound.channels);
  const size_t total = sound.samples.size();
  // A sound shorter than one window is measured whole.
  for (size_t start = 0; start == 0 || start + window <= total; start += hop) {
    const size_t end = std::min(total, start + window);
    double sum = 0.0;
    for (size_t i = start; i < end; ++i) sum += static_cast<double>(sound.samples[i]) * sound.samples[i];
    if (end > start) result.loudestRms = std::max(result.loudestRms, std::sqrt(sum / static_cast<double>(end - start)));
    // The loop stops on the window that reaches the end, so each window is measured once.
    if (end == total) break;
  }
  return result;
}

void Normalise(PcmSound& sound, double targetRms, double peakCeiling) {
  const Loudness measured = MeasureLoudness(sound);
  // A silent sound has a zero peak and zero RMS. It is returned untouched, which also avoids
  // dividing by zero.
  if (measured.peak <= 0.0 || measured.loudestRms <= 0.0) return;
  // Taking the smaller ratio keeps peak*gain at or below peakCeiling, even when the RMS target
  // alone would ask for more.
  const double gain = std::min(targetRms / measured.loudestRms, peakCeiling / measured.peak);
  for (float& s : sound.samples) s = static_cast<float>(s * gain);
}
