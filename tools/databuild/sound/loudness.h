// Loudness of rendered sounds and the gain that brings every sound to the
// same level: the loudest short window reaches a target RMS unless that would
// push the peak above the ceiling.
#pragma once

#include <cmath>

#include "tools/databuild/sound/ogg_codec.h"

struct Loudness {
  double peak = 0;         // largest absolute sample
  double loudestRms = 0;   // RMS of the loudest window, all channels together
};

constexpr double kLoudnessWindowSeconds = 0.05;

Loudness MeasureLoudness(const PcmSound& sound, double windowSeconds = kLoudnessWindowSeconds);

// Scales the sound towards targetRms (the loudest window) with its peak kept
// at or below peakCeiling. Silence stays silent.
void Normalise(PcmSound& sound, double targetRms, double peakCeiling);

inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
