// "DATA\main.vha": cell 0 the dungeon screen's normal layer, cell 1 its battle
// layer, both full-screen with the map view left empty.
#include "render/image_encode.h"
#include "tools/databuild/art/art_fonts.h"
#include "tools/databuild/art/dungeon_layer.h"
#include "tools/databuild/generator.h"

namespace {

bool Make(const GeneratorInput&, std::vector<DataFile>& out, std::string& error) {
  VhaBuilder sheet;
  for (bool battle : {false, true}) {
    Canvas canvas(kScreenWidth, kScreenHeight);
    if (!DrawDungeonLayer(canvas, battle, error) || sheet.AddCell(canvas.ToRgba(), 0, 0, error) < 0) return false;
  }
  out.push_back({"DATA\\main.vha", sheet.Finish()});
  return true;
}

std::vector<std::filesystem::path> Inputs(const std::filesystem::path&) { return ArtFontInputs(); }

const bool registered = RegisterGenerator({"dungeon-layer", 1, 0, Inputs, Make});

}  // namespace
