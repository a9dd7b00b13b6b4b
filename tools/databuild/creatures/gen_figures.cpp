// "DATA\chr.v12": 36 views of every unit kind 1..43, one palette per kind.
#include "tools/databuild/creatures/figure_render.h"
#include "tools/databuild/generator.h"

namespace {

// Returns an empty list when the model source file is absent, otherwise just that one path.
std::vector<std::filesystem::path> Inputs(const std::filesystem::path& assets) {
  if (!std::filesystem::exists(assets / kFigureModelSource)) return {};
  return {assets / kFigureModelSource};
}

// Each kind gets all 36 frames rendered first and one palette built from all of them, so every
// frame of a kind shares colours. The first cell that fails aborts the whole sheet, with the kind
// prefixed to the error.
bool Make(const GeneratorInput& input, std::vector<DataFile>& out, std::string& error) {
  std::vector<FigureModel> models;
  if (LoadFigureModels(input.assets, models, error) != 0) return false;
  V12Builder sheet;
  for (const FigureModel& model : models) {
    std::vector<RgbaPicture> frames;
    std::vector<const RgbaPicture*> all;
    for (int f = 0; f < kFigureFrames; ++f) frames.push_back(RenderFigureCell(model, f));
    // Pointers are taken only after `frames` is complete; taking them during the push_back loop
    // could leave them dangling when the vector grows.
    for (const RgbaPicture& frame : frames) all.push_back(&frame);
    const int palette = sheet.AddPalette(BuildPalette(all));
    for (const RgbaPicture& frame : frames) {
      if (sheet.AddCell(frame, palette, error) < 0) {
        error = "chr.v12 kind " + std::to_string(model.kind) + ": " + error;
        return false;
      }
    }
  }
  out.push_back({"DATA\\chr.v12", sheet.Finish()});
  return true;
}

// Runs during static initialisation of this file, so the generator is registered before any code
// can ask for it.
const bool registered = RegisterGenerator({"figures", 1, 0, Inputs, Make});

}  // namespace
