// Sound effects described as layers of synthesised sound (assets/sound/effects.txt).
//
//   sound DATA\se00.ogg reverb=0.15 level=-3
//     tone wave=saw f=523 to=1046 dur=0.3 tau=0.1 lp=3000 gain=0.5
//     noise dur=0.2 bp=2000 bpto=500 q=2
//
// A `sound` line starts an effect; each indented line below it adds a layer.
// Every setting is optional; see EffectLayer for the names and defaults.
#pragma once

#include <string>
#include <vector>

#include "tools/databuild/sound/dsp.h"
#include "tools/databuild/sound/ogg_codec.h"
#include "tools/databuild/sound/recipe_text.h"

enum class LayerKind { kTone, kNoise, kVoice, kPluck, kFm };
enum class NoiseColour { kWhite, kBrown, kCrackle };

struct EffectLayer {
  LayerKind kind = LayerKind::kTone;
  Wave wave = Wave::kSine;            // wave=sine|tri|saw|square|pulse
  NoiseColour colour = NoiseColour::kWhite;  // colour=white|brown|crackle
  int vowel = 0, vowelTo = -1;        // vowel=a|e|i|o|u, vowelto=...
  double at = 0, dur = 0.2;           // start and length, seconds
  double attack = 0.002, tau = 0, release = 0.01;  // a=, tau= (exp decay), r=
  double gain = 1;
  double f = 440, to = 0;             // pitch in Hz, gliding to `to` over the layer
  double vib = 0, vibhz = 5.5;        // vibrato depth (semitones) and rate
  double width = 0.5;                 // pulse width
  double lp = 0, lpto = 0, hp = 0, hpto = 0, bp = 0, bpto = 0, q = 0.7;  // filters (0 = off)
  double drive = 0;                   // tanh saturation
  double trem = 0, tremdepth = 0.5;   // amplitude wobble
  double ratio = 2, index = 0, indexto = -1;  // FM: modulator ratio and depth
  double breath = 0, fscale = 1;      // voice: noise in the source, formant shift
  double density = 300;               // crackle: impulses per second
  double repeat = 1, every = 0.1, step = 0, fade = 1, jitter = 0;  // repeats: spacing, semitones, gain factor, randomness
};

struct EffectRecipe {
  std::string path;    // archive path
  int line = 0;
  double length = 0;   // 0 = end of the last layer plus the reverb tail
  double reverb = 0, room = 0.5;
  double level = 0;    // dB relative to the common loudness (quiet ticks, silence)
  std::vector<EffectLayer> layers;
};

bool ParseEffects(const std::string& text, std::vector<EffectRecipe>& recipes, std::string& error);

// A header line (starting with `keyword`) and the indented layer lines under
// it; effects and instrument patches are both written this way.
struct LayerBlock {
  RecipeLine header;
  std::vector<EffectLayer> layers;
};
bool ParseLayerBlocks(const std::string& text, const char* keyword, std::vector<LayerBlock>& blocks,
                      std::string& error);

// Adds one pass of a layer into mono `out`, starting at `start` seconds, with
// its pitches multiplied by `pitch`.
void RenderLayer(const EffectLayer& layer, double start, double pitch, double gain, Rng& rng,
                 std::vector<float>& out);

// Renders mono at kSampleRate, normalised to the common loudness plus level.
PcmSound RenderEffect(const EffectRecipe& recipe);

// The common loudness of effects (loudest 50 ms window) and the peak ceiling.
constexpr double kEffectRmsDb = -12.0;
constexpr double kPeakCeilingDb = -1.0;
