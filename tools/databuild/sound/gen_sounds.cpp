// Every sound effect (assets/sound/effects.txt) and music track
// (assets/sound/music/*.txt with the patches of assets/sound/patches.txt),
// synthesised and encoded as Ogg Vorbis.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "tools/databuild/generator.h"
#include "tools/databuild/sound/effect_recipe.h"
#include "tools/databuild/sound/music_score.h"

namespace {

// Vorbis quality settings passed to EncodeOgg; music is encoded slightly lower than effects.
constexpr float kEffectQuality = 0.35f;
constexpr float kMusicQuality = 0.3f;

bool ReadText(const std::filesystem::path& path, std::string& text, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read " + path.string();
    return false;
  }
  // Reads the whole file as raw bytes, with no line-ending translation.
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

// The serial number comes from the name, so a rebuild gives the same bytes.
bool Encode(const std::string& path, const PcmSound& sound, float quality, std::vector<DataFile>& out,
            std::string& error) {
  DataFile file{path, {}};
  // The 64-bit name hash is cut to 32 bits for the stream serial.
  if (!EncodeOgg(sound, quality, static_cast<uint32_t>(HashName(path)), file.bytes, error)) {
    // Prefixes the archive path, so the error names the sound that failed.
    error = path + ": " + error;
    return false;
  }
  out.push_back(std::move(file));
  return true;
}

std::vector<std::filesystem::path> EffectInputs(const std::filesystem::path& assets) {
  const auto source = assets / "sound" / "effects.txt";
  // Returning no inputs makes RunGenerator skip the effects until this file exists.
  if (!std::filesystem::exists(source)) return {};
  return {source};
}

// Every effect goes into one output list, and the first sound that fails to parse or encode stops
// the whole generator.
bool MakeEffects(const GeneratorInput& input, std::vector<DataFile>& out, std::string& error) {
  std::string text;
  std::vector<EffectRecipe> recipes;
  if (!ReadText(input.assets / "sound" / "effects.txt", text, error)) return false;
  if (!ParseEffects(text, recipes, error)) {
    error = "effects.txt: " + error;
    return false;
  }
  for (const EffectRecipe& recipe : recipes)
    if (!Encode(recipe.path, RenderEffect(recipe), kEffectQuality, out, error)) return false;
  return true;
}

std::vector<std::filesystem::path> MusicInputs(const std::filesystem::path& assets) {
  const auto folder = assets / "sound" / "music";
  // Music needs both the music folder and patches.txt; if either is missing, the generator is
  // skipped.
  if (!std::filesystem::is_directory(folder) || !std::filesystem::exists(assets / "sound" / "patches.txt")) return {};
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".txt") inputs.push_back(entry.path());
  // directory_iterator gives no fixed order, so sorting keeps the input list, and the order in
  // which tracks are made, the same on every run.
  std::sort(inputs.begin(), inputs.end());
  // patches.txt goes first because MakeMusic reads inputs[0] as the patches and the rest as
  // tracks.
  inputs.insert(inputs.begin(), assets / "sound" / "patches.txt");
  return inputs;
}

bool MakeMusic(const GeneratorInput& input, std::vector<DataFile>& out, std::string& error) {
  // Recomputes the list RunGenerator used. make is called only when that list was non-empty, so
  // inputs[0] exists.
  const auto inputs = MusicInputs(input.assets);
  std::string text;
  std::vector<Patch> patches;
  if (!ReadText(inputs[0], text, error)) return false;
  if (!ParsePatches(text, patches, error)) {
    error = "patches.txt: " + error;
    return false;
  }
  for (size_t i = 1; i < inputs.size(); ++i) {
    PcmSound sound;
    std::string path;
    if (!ReadText(inputs[i], text, error)) return false;
    // Each track text gives its own archive path along with its samples.
    if (!RenderTrack(text, patches, sound, path, error)) {
      error = inputs[i].filename().string() + ": " + error;
      return false;
    }
    if (!Encode(path, sound, kMusicQuality, out, error)) return false;
  }
  return true;
}

// The const initialisers make RegisterGenerator run during static initialisation. The names given
// here are also the cache names and the labels in build messages.
const bool registeredEffects = RegisterGenerator({"sound_effects", 2, 0, EffectInputs, MakeEffects});
const bool registeredMusic = RegisterGenerator({"music", 2, 0, MusicInputs, MakeMusic});

}  // namespace
