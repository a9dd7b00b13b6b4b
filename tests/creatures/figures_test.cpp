// Unit figures: the model file covers every kind, bad model lines are named,
// and every figure stands inside the boxes the map, the cards and the small
// lists draw it in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "render/v12.h"
#include "tests/support/headless.h"
#include "tools/databuild/creatures/figure_render.h"
#include "tools/databuild/creatures/small_figures.h"
#include "tools/databuild/generator.h"

namespace {

// The bounds start inverted so the first solid pixel sets all four edges. right stays -1 when
// nothing is solid, which the tests use to detect an empty picture.
struct Bounds {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

Bounds SolidBounds(const RgbaPicture& picture) {
  Bounds b;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // Byte 3 of each four-byte pixel is alpha. Fully clear pixels do not count as solid.
      if (picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4 + 3] == 0) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
  }
  return b;
}

// The models are read once for the whole test program through a function-local static. A load
// error is recorded as a failure in whichever test calls this first.
const std::vector<FigureModel>& Models() {
  static const std::vector<FigureModel> models = [] {
    std::vector<FigureModel> m;
    std::string error;
    EXPECT_EQ(LoadFigureModels(std::filesystem::path(DH_SOURCE_DIR) / "assets", m, error), 0) << error;
    return m;
  }();
  return models;
}

TEST(FigureModels, EveryKindHasItsOwnModelAndSparesShareANeutralOne) {
  // Models are indexed by kind - 1, and every kind from 1 up must appear in order with at least
  // one part.
  ASSERT_EQ(Models().size(), static_cast<size_t>(kFigureKindCount));
  for (int k = 1; k <= kFigureKindCount; ++k) {
    EXPECT_EQ(Models()[k - 1].kind, k);
    EXPECT_FALSE(Models()[k - 1].parts.empty()) << "kind " << k;
  }
  // Kinds 42 and 43 are compared with kind 17 only by part count.
  EXPECT_EQ(Models()[41].parts.size(), Models()[16].parts.size());
  EXPECT_EQ(Models()[42].parts.size(), Models()[16].parts.size());
}

TEST(FigureModels, BadLinesAreNamed) {
  const std::string okKind = "kind 1 A\n colour c 1 2 3\n ball c 0 0 0 1 1 1\nend\n";
  struct Case {
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {"kind 1 A\n ball nope 0 0 0 1 1 1\nend\n", "figures.txt:2: colour 'nope'"},
      {"kind 1 A\n colour c 1 2 3\n ball c 0 0 0 1 1\nend\n", "figures.txt:3: ball: expected 6"},
      {"kind 1 A\n colour c 1 2 3\n limb c 0 0 0 1 1 1 -2\nend\n", "figures.txt:3: limb radius"},
      {"kind 1 A\n colour c 300 2 3\nend\n", "figures.txt:2: colour"},
      {okKind + "kind 1 B\n", "figures.txt:5: kind number"},
      {"kind 44 A\n", "figures.txt:1: kind number"},
      {"kind 1 A\n use missing\nend\n", "figures.txt:2: use: no template 'missing'"},
      {"template t\n wobble c\nend\nkind 1 A\n colour c 1 2 3\n use t\nend\n",
       "figures.txt:6: unknown word 'wobble' (template 't' line 2)"},
      {"kind 1 A\n colour c 1 2 3\n", "missing 'end'"},
      {okKind, "kind 2 has no model"},
      {okKind + "same 2 as 3\n", "copies an undefined kind"},
  };
  for (const Case& c : cases) {
    std::vector<FigureModel> models;
    std::string error;
    EXPECT_EQ(ReadFigureModels(c.text, models, error), -1) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

// The map draws a figure at (x - 32, y - 48) over a unit standing at (x, y);
// overlays sit at fixed rows of that box, so the feet must stand on row 47
// and the head stay below row 4, in every view.
TEST(FigureRender, EveryKindStandsOnItsCellInSideAndFrontViews) {
  for (const FigureModel& model : Models()) {
    // Frames 9 and 27 are the two side views, mirrored in FramesTurnTheFigure, and
    // kFigureStillFrame is the front.
    for (int frame : {9, kFigureStillFrame, 27}) {
      const RgbaPicture cell = RenderFigureCell(model, frame);
      ASSERT_EQ(cell.width, kFigureCell);
      ASSERT_EQ(cell.height, kFigureCell);
      const Bounds b = SolidBounds(cell);
      ASSERT_GE(b.right, 0) << model.name << " frame " << frame << " is empty";
      EXPECT_GE(b.top, 4) << model.name << " frame " << frame;
      // The lowest solid row must lie between kFigureFeetY - 1 and kFigureFeetY + 8.
      EXPECT_GE(b.bottom, kFigureFeetY - 1) << model.name << " frame " << frame;
      EXPECT_LE(b.bottom, kFigureFeetY + 8) << model.name << " frame " << frame;
      // At least one clear column must remain on each side of the cell.
      EXPECT_GT(b.left, 0) << model.name << " frame " << frame;
      EXPECT_LT(b.right, kFigureCell - 1) << model.name << " frame " << frame;
    }
  }
}

// The frames are one turn: the side views mirror each other and differ from
// the front and the back.
TEST(FigureRender, FramesTurnTheFigure) {
  // Models()[18] is kind 19.
  const FigureModel& fighter = Models()[18];
  const Bounds right = SolidBounds(RenderFigureCell(fighter, 9));
  const Bounds left = SolidBounds(RenderFigureCell(fighter, 27));
  // The gap from the feet column to the right edge in frame 9 must match the gap from the left
  // edge to the feet column in frame 27, within 2 pixels.
  EXPECT_NEAR(right.right - kFigureFeetX, kFigureFeetX - left.left, 2);
  EXPECT_NE(RenderFigureCell(fighter, 0).rgba, RenderFigureCell(fighter, kFigureStillFrame).rgba);
}

TEST(FigureRender, SmallFiguresFillTheirSixteenPixelsWithFeetAtTheBottom) {
  std::vector<RgbaPicture> figures;
  std::string error;
  ASSERT_EQ(MakeSmallFigures(std::filesystem::path(DH_SOURCE_DIR) / "assets", figures, error), 0) << error;
  ASSERT_EQ(figures.size(), static_cast<size_t>(kFigureKindCount));
  for (const FigureModel& model : Models()) {
    const RgbaPicture& small = figures[model.kind - 1];
    ASSERT_EQ(small.width, 16);
    ASSERT_EQ(small.height, 16);
    const Bounds b = SolidBounds(small);
    ASSERT_GE(b.right, 0) << model.name;
    // The feet must reach row 14 or 15, and the figure must span at least 8 rows.
    EXPECT_GE(b.bottom, 14) << model.name;
    EXPECT_GE(b.bottom - b.top, 7) << model.name;
  }
}

}  // namespace

namespace {

class FigureSheet : public HeadlessTest {};

// The sheet layout the game indexes: kind k owns cells 36 (k - 1) .. 36 k - 1,
// all 64 x 64, one palette a kind. A one-ball model keeps this quick.
TEST_F(FigureSheet, EveryKindOwnsThirtySixCellsOfItsOwnPalette) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "creatures");
  // The single model is one ball.
  std::string text = "kind 1 Ball\n colour c 200 100 50\n ball c 0 6 0 6 6 6\nend\n";
  // Every other kind copies kind 1, so the sheet holds all kinds with little rendering.
  for (int k = 2; k <= kFigureKindCount; ++k) text += "same " + std::to_string(k) + " as 1\n";
  std::ofstream(dir.path() / kFigureModelSource) << text;

  const Generator* figures = nullptr;
  const std::vector<Generator> generators = RegisteredGenerators();
  for (const Generator& g : generators)
    if (std::strcmp(g.name, "figures") == 0) figures = &g;
  ASSERT_NE(figures, nullptr);
  // The model source must be the generator's only input, so a change to it is what triggers a
  // rebuild.
  ASSERT_EQ(figures->inputs(dir.path()).size(), 1u);
  std::vector<DataFile> out;
  std::string error;
  ASSERT_TRUE(figures->make({dir.path(), nullptr}, out, error)) << error;
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].path, "DATA\\chr.v12");
  CV12HF sheet;
  ASSERT_EQ(LoadV12Bytes(out[0].bytes, sheet, "chr.v12"), 0);
  ASSERT_EQ(sheet.cellCount(), kFigureKindCount * kFigureFrames);
  for (int index = 0; index < sheet.cellCount(); ++index) {
    V12Cell cell;
    ASSERT_EQ(GetV12Cell(sheet, index, cell), 0);
    EXPECT_EQ(cell.width, kFigureCell);
    EXPECT_EQ(cell.height, kFigureCell);
    // The palette is index / kFigureFrames; with 36 frames, cell 40 uses palette 1.
    EXPECT_EQ(cell.palette, index / kFigureFrames) << index;
    EXPECT_GT(cell.rows, 0) << index;
  }
}

}  // namespace
