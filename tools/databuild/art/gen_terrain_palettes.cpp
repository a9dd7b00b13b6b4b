// "DATA\KOUTEISA_QR.VH": the seven terrain palettes, 256 x 14 pixels. Row 2p + h
// is palette p for the checker half h; column i the colour of a sample of
// magnitude i. Key colours come from assets/art/terrain-palettes.txt.
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

#include "dungeon/terrain_draw.h"
#include "render/image_encode.h"
#include "tools/databuild/art/art_hash.h"
#include "tools/databuild/generator.h"

namespace {

// Path relative to the assets root. Inputs and Make join it to that root, and every Parse error
// message starts with it so the message names the source file.
constexpr const char* kSource = "art/terrain-palettes.txt";

// One colour stop: an entry index in 0..255 and its colour, kept as floats so Make can interpolate
// between stops without rounding first.
struct Key {
  int index;
  float rgb[3];
};
// defined rejects a second "palette N" line for the same N. grain scales the noise jitter that
// Make adds to every entry.
struct PaletteSource {
  bool defined = false;
  float grain = 0;
  std::vector<Key> keys;
};

// When the file is absent, the list is empty. Make still calls Parse, which then fails with
// "cannot read".
std::vector<std::filesystem::path> Inputs(const std::filesystem::path& assets) {
  if (!std::filesystem::exists(assets / kSource)) return {};
  return {assets / kSource};
}

// The file is read line by line. Text after '#' is dropped and blank lines are skipped. "palette
// N" selects palette N, "grain G" sets its grain, and any other line is "INDEX R G B", a stop for
// the selected palette. For example, "palette 2", "0 10 20 30", "255 200 180 160" gives palette 2
// two stops.
bool Parse(const std::filesystem::path& file, std::array<PaletteSource, kTerrainPaletteCount>& out,
           std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = std::string(kSource) + ": cannot read";
    return false;
  }
  std::string line;
  int lineNumber = 0, current = -1;
  while (std::getline(in, line)) {
    ++lineNumber;
    const std::string where = std::string(kSource) + ":" + std::to_string(lineNumber) + ": ";
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    if (first == "palette") {
      // current stays on this palette until the next "palette" line, so stop and grain lines that
      // follow attach to it.
      if (!(words >> current) || current < 0 || current >= kTerrainPaletteCount || out[current].defined) {
        error = where + "palette number missing, out of 0..6 or repeated";
        return false;
      }
      out[current].defined = true;
    } else if (current < 0) {
      error = where + "colour before the first palette line";
      return false;
    } else if (first == "grain") {
      if (!(words >> out[current].grain) || out[current].grain < 0) {
        error = where + "grain needs a non-negative number";
        return false;
      }
    } else {
      Key key{};
      int r, g, b;
      std::istringstream number(first);
      // Indexes must rise strictly within one palette. This keeps the search and the division in
      // Make well defined.
      if (!(number >> key.index) || !(words >> r >> g >> b) || key.index < 0 || key.index > 255 || r < 0 ||
          r > 255 || g < 0 || g > 255 || b < 0 || b > 255 ||
          (!out[current].keys.empty() && key.index <= out[current].keys.back().index)) {
        error = where + "expected INDEX R G B with rising indexes 0..255 and colours 0..255";
        return false;
      }
      key.rgb[0] = static_cast<float>(r), key.rgb[1] = static_cast<float>(g), key.rgb[2] = static_cast<float>(b);
      out[current].keys.push_back(key);
    }
  }
  // A palette that was never declared has no keys and fails here as well. Stops at 0 and 255 make
  // sure every column in Make falls between two stops.
  for (int p = 0; p < kTerrainPaletteCount; ++p) {
    if (out[p].keys.size() < 2 || out[p].keys.front().index != 0 || out[p].keys.back().index != 255) {
      error = std::string(kSource) + ": palette " + std::to_string(p) + " needs keys at entries 0 and 255";
      return false;
    }
  }
  return true;
}

// Packs 8-bit channels into 5:5:5 with red highest. Each channel is rounded, clamped to 0..255 and
// shifted right 3. For example, (255, 128, 0) becomes 31<<10 | 16<<5 | 0. The clamp absorbs jitter
// and the darkening that push values outside 0..255.
Pixel To555(float r, float g, float b) {
  auto c = [](float v) { return static_cast<Pixel>(std::clamp(static_cast<int>(std::lround(v)), 0, 255) >> 3); };
  return static_cast<Pixel>(c(r) << 10 | c(g) << 5 | c(b));
}

bool Make(const GeneratorInput& input, std::vector<DataFile>& out, std::string& error) {
  std::array<PaletteSource, kTerrainPaletteCount> sources;
  if (!Parse(input.assets / kSource, sources, error)) return false;
  // Two rows per palette: row 2p is the normal half, and row 2p + 1 is the darker one.
  std::vector<Pixel> pixels(static_cast<size_t>(kTerrainPaletteWidth) * 2 * kTerrainPaletteCount);
  for (int p = 0; p < kTerrainPaletteCount; ++p) {
    const auto& keys = sources[p].keys;
    size_t k = 0;
    for (int i = 0; i < kTerrainPaletteWidth; ++i) {
      while (keys[k + 1].index < i) ++k;
      const Key& a = keys[k];
      const Key& b = keys[k + 1];
      // b.index > a.index always holds, so the divisor is never zero and t lies in 0..1.
      const float t = static_cast<float>(i - a.index) / static_cast<float>(b.index - a.index);
      // Brightness jitter per entry, the same for both halves; the second half is
      // one 5-bit step darker with a touch more blue, a fine grain without moire.
      const float jitter = sources[p].grain * ArtNoise(static_cast<uint32_t>(p), static_cast<uint32_t>(i));
      float rgb[3];
      for (int c = 0; c < 3; ++c) rgb[c] = a.rgb[c] + (b.rgb[c] - a.rgb[c]) * t + jitter;
      Pixel* row0 = &pixels[static_cast<size_t>(2 * p) * kTerrainPaletteWidth];
      Pixel* row1 = row0 + kTerrainPaletteWidth;
      row0[i] = To555(rgb[0], rgb[1], rgb[2]);
      // Subtracting 8 removes one 5-bit step; blue loses only 4.
      row1[i] = To555(rgb[0] - 8, rgb[1] - 8, rgb[2] - 4);
    }
  }
  out.push_back({"DATA\\KOUTEISA_QR.VH", EncodeVH(kTerrainPaletteWidth, 2 * kTerrainPaletteCount, pixels.data())});
  return true;
}

const bool registered = RegisterGenerator({"terrain-palettes", 1, 0, Inputs, Make});

}  // namespace
