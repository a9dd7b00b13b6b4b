// dhqr-tool's image commands run as a player or modder would run them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>

#include "render/cell_draw.h"
#include "render/colour.h"
#include "tests/render/image_fixtures.h"
#include "tests/support/headless.h"

using namespace fixture;

namespace {
// DH_BIN_DIR is supplied by the build and points at the built binaries.
const std::string kTool = std::string(DH_BIN_DIR) + "/dhqr-tool";

class ImageToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the binary the whole fixture is skipped, not failed.
    if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "dhqr-tool is not built";
    sheetPath = dir.File("art.v12");
    // Cell 0 is 6 wide with two stored rows, topBlank 1 and bottomBlank 2, so its height is 5;
    // cell 1 is 5 x 3 and entirely blank.
    Write(sheetPath, V12File({ArtCell({"..AB.C", "DEFGHI"}, 1, 2), Cell{5, 3, 0, 3, 0, {}}}));
  }
  static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  // Runs the tool; returns its exit status and puts standard output in out.
  int Run(const std::string& args, std::string* out = nullptr) {
    // Standard error is thrown away, so only standard output reaches out.
    FILE* pipe = popen((kTool + " " + args + " 2>/dev/null").c_str(), "r");
    std::string text;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    const int status = pclose(pipe);
    if (out) *out = text;
    // pclose returns a wait status; WEXITSTATUS extracts the tool's exit code from it.
    return WEXITSTATUS(status);
  }
  // Reads a binary PPM back into RGB555 pixels.
  std::vector<Pixel> ReadPpm(const std::string& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max;
    in >> magic >> w >> h >> max;
    in.get();
    std::vector<Pixel> pixels;
    for (int i = 0; i < w * h; ++i) {
      const int r = in.get(), g = in.get(), b = in.get();
      pixels.push_back(pack(r, g, b));
    }
    return pixels;
  }
  TempDir dir;
  std::string sheetPath;
};
}  // namespace

TEST_F(ImageToolTest, InfoListsEveryCell) {
  std::string out;
  ASSERT_EQ(Run("image info " + sheetPath, &out), 0);
  EXPECT_EQ(out,
            "{\"format\": \"v12\", \"palettes\": 1, \"cells\": ["
            "{\"width\": 6, \"height\": 5, \"palette\": 0, \"topBlank\": 1, \"bottomBlank\": 2}, "
            "{\"width\": 5, \"height\": 3, \"palette\": 0, \"topBlank\": 3, \"bottomBlank\": 0}]}\n");
}

TEST_F(ImageToolTest, RenderMatchesTheGamesOwnDrawing) {
  struct Case {
    std::string options;
    std::function<void(const CV12HF&, const Surface&)> draw;
  };
  const Surface clip = Clip(2, 0, 5, 9);
  // Each option string is paired with the in-process draw call the tool's output must equal pixel
  // for pixel.
  const Case cases[] = {
      {"", [](auto& s, auto& c) { DrawCell(s, c, c, 0, 0, 0); }},
      {"--canvas 9 9 --bg 0x1234 --at 3 2 --clip 2 0 5 9 --mode soft",
       [&](auto& s, auto& c) { DrawCellSoft(s, c, clip, 3, 2, 0); }},
      {"--canvas 9 9 --bg 999 --at -1 4 --mode alpha:0.25",
       [](auto& s, auto& c) { DrawCellAlpha(s, c, c, -1, 4, 0, 0.25f); }},
      {"--canvas 9 9 --bg 31000 --mode addbias:-15,10,100",
       [](auto& s, auto& c) { DrawCellAddBias(s, c, c, 0, 0, 0, -15, 10, 100); }},
      {"--canvas 9 9 --bg 31000 --mode modulate:70,70,70",
       [](auto& s, auto& c) { DrawCellModulate(s, c, c, 0, 0, 0, 70, 70, 70); }},
      {"--canvas 9 9 --at 1 1 --clip 0 0 3 3 --mode mirrored-alpha:0.5",
       [](auto& s, auto& c) { DrawCellMirroredAlpha(s, c, Clip(0, 0, 3, 3), 1, 1, 0, 0.5f); }},
      {"--canvas 9 9 --at 1 1 --clip 0 0 3 3 --mode mirrored-soft",
       [](auto& s, auto& c) { DrawCellMirroredSoft(s, c, c, 1, 1, 0); }},  // clipped to the whole frame
      {"--canvas 9 9 --at -2 1 --clip 0 0 3 3 --mode squeezed",
       [](auto& s, auto& c) { DrawCellSqueezed(s, c, -2, 1, 0); }},
      {"--canvas 9 9 --clip -5 -5 100 100", [](auto& s, auto& c) { DrawCell(s, c, c, 0, 0, 0); }},
  };
  CV12HF sheet;
  std::ifstream in(sheetPath, std::ios::binary);
  ASSERT_EQ(LoadV12Bytes(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), sheet, "art"), 0);
  for (const Case& c : cases) {
    const std::string out = dir.File("out.ppm");
    ASSERT_EQ(Run("image render " + sheetPath + " 0 " + out + " " + c.options), 0) << c.options;
    int w, h;
    const std::vector<Pixel> got = ReadPpm(out, w, h);
    Pixel bg = 0;
    if (const size_t at = c.options.find("--bg "); at != std::string::npos)
      bg = static_cast<Pixel>(std::stoi(c.options.substr(at + 5), nullptr, 0));
    // The expected canvas takes its size from the tool's PPM, so the default canvas size is
    // whatever the tool chose.
    Canvas want(w, h, bg);
    c.draw(sheet, want.surface);
    EXPECT_EQ(got, want.pixels) << c.options;
  }
}

TEST_F(ImageToolTest, RefusesDamagedFilesAndMissingCells) {
  std::vector<uint8_t> bytes = V12File({ArtCell({"AB"}, 0, 0)});
  bytes.resize(bytes.size() - 1);
  Write(dir.File("cut.v12"), bytes);
  EXPECT_EQ(Run("image info " + dir.File("cut.v12")), 1);
  EXPECT_EQ(Run("image render " + dir.File("cut.v12") + " 0 " + dir.File("o.png")), 1);
  // Cell 2 does not exist, and without a canvas size the render fails.
  EXPECT_EQ(Run("image render " + sheetPath + " 2 " + dir.File("o.png")), 1);
  // With an explicit canvas, the same missing cell still exits with 0.
  EXPECT_EQ(Run("image render " + sheetPath + " 2 " + dir.File("o.png") + " --canvas 4 4"), 0);
  EXPECT_EQ(Run("image info " + dir.File("nothing.v12")), 1);
}

TEST_F(ImageToolTest, MakeBuildsSheetsThatRenderBackTheirPictures) {
  // A 3 x 2 PNG drawn by the tool, made into a sheet and drawn back.
  const std::string png = dir.File("in.png"), ppm = dir.File("back.ppm"), made = dir.File("made.v12");
  // Fills a 3 x 2 canvas with red 0x7C00 and cell 0, so every pixel of the PNG is opaque.
  ASSERT_EQ(Run("image render " + sheetPath + " 0 " + png + " --canvas 3 2 --bg 0x7C00"), 0);
  // empty:4x300 adds a blank 4 x 300 cell after the one made from the PNG.
  ASSERT_EQ(Run("image make v12 " + made + " " + png + " empty:4x300"), 0);
  std::string info;
  ASSERT_EQ(Run("image info " + made, &info), 0);
  // The blank count of the 300-row empty cell stops at 255.
  EXPECT_NE(info.find("{\"width\": 4, \"height\": 300, \"palette\": 0, \"topBlank\": 255"), std::string::npos)
      << info;
  ASSERT_EQ(Run("image render " + made + " 0 " + ppm), 0);
  int w, h;
  const std::vector<Pixel> back = ReadPpm(ppm, w, h);
  // Overwrites back.ppm with a direct render of the original, so the two pixel lists can be
  // compared.
  ASSERT_EQ(Run("image render " + sheetPath + " 0 " + ppm + " --canvas 3 2 --bg 0x7C00"), 0);
  EXPECT_EQ(back, ReadPpm(ppm, w, h));
  // A missing input picture makes the tool exit with 1.
  EXPECT_EQ(Run("image make v12 " + made + " " + dir.File("missing.png")), 1);
}
