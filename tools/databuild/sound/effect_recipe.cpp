/*
 * Parses the effects text into recipes and renders them. ParseEffects takes header-and-layer
 * blocks from ParseLayerBlocks, which hands each indented line to ParseLayer. RenderEffect then
 * sizes the buffer and renders every repeat of every layer into one mono buffer with RenderLayer.
 * It then adds reverb, normalises the result and fades the tail. One Rng seeded from the archive
 * path is passed through all layers in order. A recipe therefore always renders the same samples,
 * but adding or reordering layers changes the randomness of the layers after them.
 */
#include "tools/databuild/sound/effect_recipe.h"

#include <algorithm>
#include <cmath>

#include "tools/databuild/sound/loudness.h"
#include "tools/databuild/sound/recipe_text.h"

namespace {

// Maps a setting name to the EffectLayer field it fills, so one loop can read every numeric
// setting through a pointer to member.
struct NumberSetting {
  const char* name;
  double EffectLayer::*field;
};

constexpr NumberSetting kLayerNumbers[] = {
    {"at", &EffectLayer::at},         {"dur", &EffectLayer::dur},         {"a", &EffectLayer::attack},
    {"tau", &EffectLayer::tau},       {"r", &EffectLayer::release},       {"gain", &EffectLayer::gain},
    {"f", &EffectLayer::f},           {"to", &EffectLayer::to},           {"vib", &EffectLayer::vib},
    {"vibhz", &EffectLayer::vibhz},   {"width", &EffectLayer::width},     {"lp", &EffectLayer::lp},
    {"lpto", &EffectLayer::lpto},     {"hp", &EffectLayer::hp},           {"hpto", &EffectLayer::hpto},
    {"bp", &EffectLayer::bp},         {"bpto", &EffectLayer::bpto},       {"q", &EffectLayer::q},
    {"drive", &EffectLayer::drive},   {"trem", &EffectLayer::trem},       {"tremdepth", &EffectLayer::tremdepth},
    {"ratio", &EffectLayer::ratio},   {"index", &EffectLayer::index},     {"indexto", &EffectLayer::indexto},
    {"breath", &EffectLayer::breath}, {"fscale", &EffectLayer::fscale},   {"density", &EffectLayer::density},
    {"repeat", &EffectLayer::repeat}, {"every", &EffectLayer::every},     {"step", &EffectLayer::step},
    {"fade", &EffectLayer::fade},     {"jitter", &EffectLayer::jitter},
};

// These index orders must match the LayerKind, Wave and NoiseColour enums, because the found index
// is cast straight to them. Vowel indices pick rows of kFormants.
constexpr const char* kKinds[] = {"tone", "noise", "voice", "pluck", "fm"};
constexpr const char* kWaves[] = {"sine", "tri", "saw", "square", "pulse"};
constexpr const char* kColours[] = {"white", "brown", "crackle"};
constexpr const char* kVowels[] = {"a", "e", "i", "o", "u"};

// Formant frequencies and gains of the five vowels (an adult voice).
constexpr double kFormants[5][3] = {
    {730, 1090, 2440}, {530, 1840, 2480}, {270, 2290, 3010}, {570, 840, 2410}, {300, 870, 2240}};
// Relative gains of the first, second and third formants.
constexpr double kFormantGains[3] = {1.0, 0.5, 0.22};

template <size_t N>
int IndexOf(const char* const (&names)[N], const std::string& word) {
  for (size_t i = 0; i < N; ++i)
    if (word == names[i]) return static_cast<int>(i);
  return -1;
}

template <size_t N>
bool ReadChoice(const RecipeLine& line, const char* setting, const char* const (&names)[N], int& value,
                std::string& error) {
  const auto found = line.settings.find(setting);
  // An absent setting leaves value as it was and succeeds; only a word that is present but unknown
  // fails.
  if (found == line.settings.end()) return true;
  value = IndexOf(names, found->second);
  if (value < 0) error = LineError(line, std::string("unknown ") + setting + " '" + found->second + "'");
  return value >= 0;
}

bool ParseLayer(const RecipeLine& line, EffectLayer& layer, std::string& error) {
  // A layer line is one bare kind word; everything else on it must be a name=value setting.
  const int kind = IndexOf(kKinds, line.words[0]);
  if (kind < 0 || line.words.size() != 1) {
    error = LineError(line, "a layer is tone, noise, voice, pluck or fm with name=value settings");
    return false;
  }
  layer.kind = static_cast<LayerKind>(kind);
  // Every setting name is checked against the known ones first, so a misspelt name fails instead
  // of being ignored.
  for (const auto& [name, value] : line.settings) {
    const bool number = std::any_of(std::begin(kLayerNumbers), std::end(kLayerNumbers),
                                    [&](const NumberSetting& s) { return name == s.name; });
    if (!number && name != "wave" && name != "colour" && name != "vowel" && name != "vowelto") {
      error = LineError(line, "unknown setting '" + name + "'");
      return false;
    }
  }
  for (const NumberSetting& setting : kLayerNumbers)
    if (!ReadNumber(line, setting.name, layer.*setting.field, error)) return false;
  // wave starts from the layer's default, so it stays sine when not given; colour 0 is white.
  int wave = static_cast<int>(layer.wave), colour = 0;
  if (!ReadChoice(line, "wave", kWaves, wave, error) || !ReadChoice(line, "colour", kColours, colour, error) ||
      !ReadChoice(line, "vowel", kVowels, layer.vowel, error) ||
      !ReadChoice(line, "vowelto", kVowels, layer.vowelTo, error))
    return false;
  layer.wave = static_cast<Wave>(wave);
  layer.colour = static_cast<NoiseColour>(colour);
  // Limits: dur above 0 and at most 20 s, at not negative, f above 0, and repeat from 1 to 64.
  if (layer.dur <= 0 || layer.dur > 20 || layer.at < 0 || layer.f <= 0 || layer.repeat < 1 || layer.repeat > 64) {
    error = LineError(line, "dur must be 0..20 s, at and f positive, repeat 1..64");
    return false;
  }
  return true;
}

// Exponential glide from `from` to `to` (0 = stay) at fraction x of the way.
double Glide(double from, double to, double x) { return to > 0 ? from * std::pow(to / from, x) : from; }

// A set of filters whose cutoffs glide; retuned every few samples.
struct LayerFilters {
  // Only filters with a cutoff above 0 are tuned and run. The enabled ones run in series: low,
  // then high, then band.
  Svf low, high, band;
  void Tune(const EffectLayer& layer, double x) {
    if (layer.lp > 0) low.Set(Glide(layer.lp, layer.lpto, x), layer.q);
    if (layer.hp > 0) high.Set(Glide(layer.hp, layer.hpto, x), layer.q);
    if (layer.bp > 0) band.Set(Glide(layer.bp, layer.bpto, x), layer.q);
  }
  double Run(const EffectLayer& layer, double s) {
    if (layer.lp > 0) s = low.Run(s, Svf::kLowPass);
    if (layer.hp > 0) s = high.Run(s, Svf::kHighPass);
    if (layer.bp > 0) s = band.Run(s, Svf::kBandPass);
    return s;
  }
};

double LayerEnd(const EffectLayer& layer) { return layer.at + (layer.repeat - 1) * layer.every + layer.dur; }

}  // namespace

void RenderLayer(const EffectLayer& layer, double start, double pitch, double gain, Rng& rng, std::vector<float>& out) {
  // Start and length are truncated to whole samples. A start past the buffer adds nothing, and
  // samples past its end are cut off.
  const size_t first = static_cast<size_t>(start * kSampleRate);
  const size_t count = static_cast<size_t>(layer.dur * kSampleRate);
  if (first >= out.size()) return;
  LayerFilters filters;
  Svf formants[3];
  std::vector<float> pluckLine;
  if (layer.kind == LayerKind::kPluck) {
    // Karplus-Strong pluck: a noise-filled delay line one period long, with at least 2 samples.
    // Example: f 440 at pitch 1 gives 100 samples.
    pluckLine.resize(std::max<size_t>(2, static_cast<size_t>(kSampleRate / (layer.f * pitch))));
    for (float& s : pluckLine) s = static_cast<float>(rng.Bipolar());
  }
  // Each line sample is averaged and scaled once per period, which happens f × pitch times a
  // second. With tau set, the sound therefore falls to 1/e in tau seconds; without it, the
  // per-period factor is 0.996.
  const double pluckDamping = layer.tau > 0 ? std::exp(-1.0 / (layer.tau * layer.f * pitch)) : 0.996;
  double phase = 0, modPhase = 0, brown = 0, hz = 0, wobble = 1;
  size_t pluckPos = 0;
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double x = t / layer.dur;
    // Pitch, filters and wobble move slowly enough to be set every 32 samples.
    if (i % 32 == 0) {
      hz = Glide(layer.f, layer.to, x) * pitch;
      // Vibrato swings the pitch by up to vib semitones, vibhz times a second.
      if (layer.vib > 0) hz *= std::pow(2.0, layer.vib * std::sin(2 * kPi * layer.vibhz * t) / 12.0);
      // Tremolo scales the amplitude between 1 - tremdepth and 1.
      if (layer.trem > 0) wobble = 1.0 - layer.tremdepth * (0.5 + 0.5 * std::sin(2 * kPi * layer.trem * t));
      filters.Tune(layer, x);
      if (layer.kind == LayerKind::kVoice) {
        // Formants move linearly from vowel to vowelto across the layer, or stay put when vowelto
        // is unset. fscale shifts all of them, and their Q rises 6, 8, 10.
        const int to = layer.vowelTo >= 0 ? layer.vowelTo : layer.vowel;
        for (int k = 0; k < 3; ++k) {
          const double hz = kFormants[layer.vowel][k] + (kFormants[to][k] - kFormants[layer.vowel][k]) * x;
          formants[k].Set(hz * layer.fscale, 6.0 + 2.0 * k);
        }
      }
    }
    double s = 0;
    switch (layer.kind) {
      case LayerKind::kTone: s = WaveSample(layer.wave, phase, layer.width); break;
      case LayerKind::kNoise:
        if (layer.colour == NoiseColour::kWhite) {
          s = rng.Bipolar();
        } else if (layer.colour == NoiseColour::kBrown) {
          // A leaky sum of white noise gives brown noise; the factor 3.0 lifts its level.
          brown = brown * 0.995 + rng.Bipolar() * 0.1;
          s = brown * 3.0;
        } else {
          // Each sample holds an impulse with chance density divided by the sample rate. Density
          // 300 gives about 0.0068 per sample, so roughly 300 clicks a second.
          s = rng.Uniform() < layer.density / kSampleRate ? rng.Bipolar() * 4.0 : 0.0;
        }
        break;
      case LayerKind::kFm: {
        // The modulation index moves linearly to indexto when indexto is 0 or more; otherwise it
        // stays at index.
        const double depth = layer.indexto >= 0 ? layer.index + (layer.indexto - layer.index) * x : layer.index;
        s = std::sin(2 * kPi * phase + depth * std::sin(2 * kPi * modPhase));
        // The modulator runs at ratio times the carrier frequency, with its phase wrapped to [0,
        // 1).
        modPhase += hz * layer.ratio / kSampleRate;
        modPhase -= std::floor(modPhase);
        break;
      }
      case LayerKind::kVoice: {
        // A saw source plus breath noise goes through three band-pass formant filters in parallel.
        const double source = WaveSample(Wave::kSaw, phase) + layer.breath * rng.Bipolar();
        for (int k = 0; k < 3; ++k) s += kFormantGains[k] * formants[k].Run(source, Svf::kBandPass);
        s *= 2.0;
        break;
      }
      case LayerKind::kPluck: {
        const size_t next = (pluckPos + 1) % pluckLine.size();
        s = pluckLine[pluckPos];
        // Averaging neighbouring samples low-passes the line on each pass, so high frequencies
        // fade faster than low ones.
        pluckLine[pluckPos] = static_cast<float>(0.5 * (pluckLine[pluckPos] + pluckLine[next]) * pluckDamping);
        pluckPos = next;
        break;
      }
    }
    // Phase advances after the sample is taken and wraps to [0, 1).
    phase += hz / kSampleRate;
    phase -= std::floor(phase);
    s = filters.Run(layer, s);
    // Dividing by tanh(drive) keeps an input of 1 coming out as 1.
    if (layer.drive > 0) s = std::tanh(layer.drive * s) / std::tanh(layer.drive);
    s *= wobble;
    // The pluck's decay already happens in the delay line, so its envelope gets no exponential
    // part.
    const double tau = layer.kind == LayerKind::kPluck ? 0.0 : layer.tau;
    // Adds into out rather than overwriting, so layers and repeats mix.
    out[first + i] += static_cast<float>(gain * Envelope(t, layer.dur, layer.attack, tau, layer.release) * s);
  }
}

bool ParseLayerBlocks(const std::string& text, const char* keyword, std::vector<LayerBlock>& blocks,
                      std::string& error) {
  blocks.clear();
  for (const RecipeLine& line : SplitRecipeLines(text)) {
    // An unindented line starts a block and needs the keyword plus at least one more word. An
    // indented line becomes a layer of the latest block.
    if (!line.indented) {
      if (line.words.size() < 2 || line.words[0] != keyword) {
        error = LineError(line, std::string("expected '") + keyword + " <name>' with settings");
        return false;
      }
      blocks.push_back({line, {}});
      continue;
    }
    if (blocks.empty() || line.words.empty()) {
      error = LineError(line, std::string("a layer must follow a '") + keyword + "' line");
      return false;
    }
    EffectLayer layer;
    if (!ParseLayer(line, layer, error)) return false;
    blocks.back().layers.push_back(layer);
  }
  return true;
}

bool ParseEffects(const std::string& text, std::vector<EffectRecipe>& recipes, std::string& error) {
  recipes.clear();
  std::vector<LayerBlock> blocks;
  if (!ParseLayerBlocks(text, "sound", blocks, error)) return false;
  for (LayerBlock& block : blocks) {
    const RecipeLine& line = block.header;
    // The header must be exactly two words: 'sound' and the archive path.
    if (line.words.size() != 2) {
      error = LineError(line, "expected 'sound <archive path>' with settings");
      return false;
    }
    for (const auto& entry : line.settings)
      if (entry.first != "length" && entry.first != "reverb" && entry.first != "room" && entry.first != "level") {
        error = LineError(line, "unknown setting '" + entry.first + "'");
        return false;
      }
    EffectRecipe recipe;
    recipe.path = line.words[1];
    recipe.line = line.number;
    recipe.layers = std::move(block.layers);
    if (!ReadNumber(line, "length", recipe.length, error) || !ReadNumber(line, "reverb", recipe.reverb, error) ||
        !ReadNumber(line, "room", recipe.room, error) || !ReadNumber(line, "level", recipe.level, error))
      return false;
    // Duplicate paths are refused, and the error names the line where the path first appeared.
    for (const EffectRecipe& earlier : recipes)
      if (earlier.path == recipe.path) {
        error = LineError(line, recipe.path + " is already described on line " + std::to_string(earlier.line));
        return false;
      }
    recipes.push_back(std::move(recipe));
  }
  return true;
}

PcmSound RenderEffect(const EffectRecipe& recipe) {
  double length = recipe.length;
  // A length of 0 or less means automatic: the latest layer end, plus a reverb tail of 0.3 + 0.7 ×
  // room seconds when reverb is on. Example: room 0.5 adds 0.65 s.
  if (length <= 0) {
    for (const EffectLayer& layer : recipe.layers) length = std::max(length, LayerEnd(layer));
    if (recipe.reverb > 0) length += 0.3 + 0.7 * recipe.room;
  }
  PcmSound sound;
  sound.rate = kSampleRate;
  // The buffer has at least one sample, so normalising and the fade always have data.
  sound.samples.assign(std::max<size_t>(1, static_cast<size_t>(length * kSampleRate)), 0.0f);
  Rng rng(HashName(recipe.path));
  for (const EffectLayer& layer : recipe.layers) {
    for (int r = 0; r < static_cast<int>(layer.repeat); ++r) {
      const double wobble = layer.jitter * rng.Bipolar();
      // Jitter only delays a repeat, by up to half of every times jitter, and never moves it
      // earlier. The same random draw also bends the repeat's pitch by up to 1.5 × jitter
      // semitones.
      const double start = layer.at + r * layer.every + std::max(0.0, wobble * layer.every * 0.5);
      const double pitch = std::pow(2.0, (r * layer.step + wobble * 1.5) / 12.0);
      // Gain is multiplied by fade once per repeat, so fade 0.5 makes the third pass a quarter as
      // loud.
      RenderLayer(layer, start, pitch, layer.gain * std::pow(layer.fade, r), rng, sound.samples);
    }
  }
  AddReverb(sound.samples, 1, recipe.reverb, recipe.room);
  // The target is -12 dB plus the recipe's level, with a -1 dB peak ceiling, both converted to
  // linear gains.
  Normalise(sound, DbToGain(kEffectRmsDb + recipe.level), DbToGain(kPeakCeilingDb));
  // A short fade so that a cut tail never clicks.
  const size_t fade = std::min<size_t>(sound.samples.size(), kSampleRate / 200);
  for (size_t i = 0; i < fade; ++i) sound.samples[sound.samples.size() - 1 - i] *= static_cast<float>(i) / fade;
  return sound;
}
