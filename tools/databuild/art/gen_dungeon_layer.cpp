// "DATA\main.vha" and its Japanese twin: cell 0 the dungeon screen's normal
// layer, cell 1 its battle layer, both full-screen with the map view empty.
#include "render/image_encode.h"
#include "tools/databuild/art/art_fonts.h"
#include "tools/databuild/art/captions.h"
#include "tools/databuild/art/dungeon_layer.h"
#include "tools/databuild/generator.h"

namespace {

bool Make(const GeneratorInput& input, std::vector<DataFile>& out, std::string& error) {
  for (int language : kArtLanguages) {
    const CaptionLanguage captions(input.assets, language);
    VhaBuilder sheet;
    for (bool battle : {false, true}) {
      Canvas canvas(kScreenWidth, kScreenHeight);
      if (!DrawDungeonLayer(canvas, battle, error) || sheet.AddCell(canvas.ToRgba(), 0, 0, error) < 0) return false;
    }
    if (!captions.ok(error)) return false;
    out.push_back({LanguagePicturePath("DATA\\main.vha", language), sheet.Finish()});
  }
  return true;
}

std::vector<std::filesystem::path> Inputs(const std::filesystem::path& assets) {
  std::vector<std::filesystem::path> inputs = ArtFontInputs();
  inputs.push_back(assets / kCaptionSource);
  return inputs;
}

const bool registered = RegisterGenerator({"dungeon-layer", 2, 0, Inputs, Make});

}  // namespace
