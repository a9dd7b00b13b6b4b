// Music written as text (assets/sound/music/*.txt) and the pattern sequencer
// that plays it with the instrument patches of assets/sound/patches.txt.
//
//   track Data2\title.ogg tempo=88 beats=4 steps=4 unit=2 reverb=0.3 room=0.7
//   inst lead horn role=melody gain=0.5 pan=0.2 send=0.3
//   form intro A A B A
//   section A             (or: section A2 like=A, then only the lines that change)
//     chords Dm Bb F C,G   one token a bar, "X,Y" splits a bar
//     lead d5 - - f5 e5 - d5 c5 | ...
//
// Each section line names an instrument; its role says how the rest is read:
//   chord   x starts the chord (held to the next x or chord change), "hold" = every chord
//   bass    per step: x root, o octave up, 3 third, 5 fifth, 7 seventh, - hold, . rest (repeats)
//   arp     per step: 1..9 chord tones upwards, - hold, . rest (repeats)
//   melody  per unit: notes like d5 f#4 bb3, - hold, . rest (plays once)
//   drum    per step: x hit, X accent, . rest (repeats)
// Spaces and '|' in patterns are for the eye only.
#pragma once

#include <string>
#include <vector>

#include "tools/databuild/sound/effect_recipe.h"

struct Patch {
  std::string name;
  bool drum = false;  // layer pitches in Hz instead of ratios of the note
  std::vector<EffectLayer> layers;
};

bool ParsePatches(const std::string& text, std::vector<Patch>& patches, std::string& error);

// Renders a track as 44.1 kHz stereo. The whole form loops: whatever rings
// past the end is folded onto the start, so the file loops without a seam.
bool RenderTrack(const std::string& text, const std::vector<Patch>& patches, PcmSound& sound, std::string& path,
                 std::string& error);

constexpr double kMusicRmsDb = -13.0;  // loudest 50 ms window; music sits just under the effects
