// The effect sheet: 420 cells in which every cell the game starts an effect
// with shows something, and the recipe file's mistakes are named.
#include <gtest/gtest.h>

#include <cstring>

#include "render/v12.h"
#include "tests/support/headless.h"
#include "tools/databuild/effects/effect_recipes.h"
#include "tools/databuild/generator.h"

namespace {

class EffectSheet : public HeadlessTest {};

// The sheet is built here by the registered "effects" generator from the source assets, not read
// from a built archive.
TEST_F(EffectSheet, EveryStartedCellShowsSomethingAndFillersStayEmpty) {
  const Generator* effects = nullptr;
  const std::vector<Generator> generators = RegisteredGenerators();
  // The generator is picked by name. With no match the pointer stays null and the assertion below
  // stops the test.
  for (const Generator& g : generators)
    if (std::strcmp(g.name, "effects") == 0) effects = &g;
  ASSERT_NE(effects, nullptr);
  const GeneratorInput input{std::filesystem::path(DH_SOURCE_DIR) / "assets", nullptr};
  std::vector<DataFile> out;
  std::string error;
  ASSERT_TRUE(effects->make(input, out, error)) << error;
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].path, "DATA\\effect.v12");
  CV12HF sheet;
  ASSERT_EQ(LoadV12Bytes(out[0].bytes, sheet, "effect.v12"), 0);
  ASSERT_EQ(sheet.cellCount(), kEffectCellCount);

  // The runs the game starts: first cell and frames shown.
  const int runs[][2] = {{0, 12},   {12, 12},  {24, 12},  {36, 12},  {52, 4},   {56, 4},   {64, 48},
                         {112, 48}, {160, 12}, {172, 12}, {196, 12}, {208, 12}, {220, 12}, {232, 12},
                         {244, 12}, {268, 12}, {280, 10}, {290, 10}, {300, 12}, {312, 12}, {324, 12},
                         {336, 12}, {348, 12}, {360, 12}, {372, 9},  {384, 12}, {396, 12}, {408, 12}};
  // Every cell inside a run is marked; for example, {64, 48} marks cells 64 to 111. Gaps between
  // runs, such as 48 to 51, are fillers.
  std::vector<bool> started(kEffectCellCount, false);
  for (const auto& run : runs)
    for (int i = 0; i < run[1]; ++i) started[run[0] + i] = true;
  for (int index = 0; index < kEffectCellCount; ++index) {
    V12Cell cell;
    ASSERT_EQ(GetV12Cell(sheet, index, cell), 0);
    // All cells, fillers included, must be 128 x 128.
    EXPECT_EQ(cell.width, 128) << index;
    EXPECT_EQ(cell.height, 128) << index;
    if (started[index]) {
      EXPECT_GT(cell.rows, 0) << "cell " << index << " is empty";
    } else {
      EXPECT_EQ(cell.rows, 0) << "filler " << index;
    }
  }
}

// Each bad text must make ReadEffectRecipes return -1 with an error containing the expected words.
// The blank line counts, so the overlap is reported at the third line of the file. Run 415 with 6
// cells would end at 420, past the last cell 419, and the slash run needs 48 cells from 380.
TEST(EffectRecipes, BadRunsAreNamed) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"run 0 12 sparkle 10 1 2 3\n", "effects.txt:1: expected two colours"},
      {"run 0 12 wobble 10 1 2 3 4 5 6\n", "effects.txt:1: unknown style 'wobble'"},
      {"run 415 6 burst 10 1 2 3 4 5 6\n", "does not fit"},
      {"run 380 6 slash 10 1 2 3 4 5 6\n", "does not fit"},  // 8 x 6 cells
      {"run 0 12 burst 10 1 2 3 4 5 6\n\nrun 11 2 burst 10 1 2 3 4 5 6\n",
       "effects.txt:3: cell 11 already belongs"},
      {"go 0 12 burst 10 1 2 3 4 5 6\n", "expected 'run FIRST"},
  };
  for (const Case& c : cases) {
    std::vector<EffectRecipe> recipes;
    std::string error;
    EXPECT_EQ(ReadEffectRecipes(c.text, recipes, error), -1) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
