// Text drawing speed with a font laid out as the game's are (one 880 x 20
// cell per glyph row, 44 glyph columns side by side): a Japanese and an
// English line with markup, a wrapped paragraph, and measuring.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "render/image_encode.h"
#include "text/font.h"
#include "text/text_layout.h"

namespace {

// 44 columns of 20 px give the 880 px cell width.
constexpr int kColumns = 44;
const char* const kJapanese = "ダンジョンの奥深くに、勇者たちが宝を求めてやってくる。$1罠$-を仕掛けて迎え撃て。";
const char* const kEnglish = "Heroes come for the $0treasure$- in the depths. Set $1traps$- and hold the dungeon!";

struct FontScene {
  FontScene() : frame(kScreenWidth * kScreenHeight, 0x1084) {
    Utf8ToSjis(kJapanese, japanese);
    Utf8ToSjis(kEnglish, english);
    // Both texts twice over give the wrapping benchmark a longer input.
    paragraph = japanese + english + japanese + english;
    // Every character of the texts gets a glyph: a 12 x 14 block with a gap
    // in its middle rows, so glyph rows hold a few runs like real letters.
    std::map<int, std::vector<int>> columnsByRow;
    std::vector<uint8_t> pff(kPffSize, 0);
    for (const std::string* text : {&japanese, &english})
      for (const char* p = text->c_str(); *p;) {
        int code = 0;
        // GlyphCodeAt writes the code and returns the number of bytes to step.
        p += GlyphCodeAt(p, &code);
        // Row is the code modulo 1500 and column the quotient: code 3010 lands in row 10, column
        // 2.
        columnsByRow[code % 1500].push_back(code / 1500);
        // Codes below 256 get 8 in this table and all others 17.
        pff[code] = code < 256 ? 8 : 17;
      }
    V12Builder builder;
    V12Palette palette{};
    palette.fill(255);
    builder.AddPalette(palette);
    std::string error;
    // Every row from 0 to 1499 gets a cell, empty if no glyph uses it, so cell index equals row.
    for (int row = 0; row < 1500; ++row) {
      auto it = columnsByRow.find(row);
      if (it == columnsByRow.end()) {
        builder.AddEmptyCell(20 * kColumns, 20);
        continue;
      }
      // All pixels use palette index 1 and start transparent; only the glyph blocks are made
      // opaque.
      IndexedPicture cell{20 * kColumns, 20, std::vector<uint8_t>(20 * kColumns * 20, 1),
                          std::vector<uint8_t>(20 * kColumns * 20, 0)};
      for (const int column : it->second)
        for (int y = 2; y < 16; ++y)
          for (int x = 1; x < 13; ++x)
            if (!(y > 6 && y < 10 && x > 4 && x < 9)) cell.opaque[y * cell.width + 20 * column + x] = 1;
      builder.AddCell(cell, 0, error);
    }
    TextFont& font = TextFonts[1];
    // The sheet must be loaded before SetUpTextFont and BuildFontTints use it.
    LoadV12Bytes(builder.Finish(), font.sheet, "bench font");
    SetUpTextFont(font, pff.data(), pff.size());
    BuildFontTints(font);
  }
  Surface Frame() { return {frame.data(), 0, 0, kScreenWidth, kScreenHeight, 2 * kScreenWidth}; }
  std::vector<Pixel> frame;
  std::string japanese, english, paragraph;
};

FontScene& Scene() {
  // Built once on first use and shared, so the font is constructed outside every timed loop.
  static FontScene scene;
  return scene;
}

void BM_DrawTextJapanese(benchmark::State& state) {
  FontScene& s = Scene();
  const Surface frame = s.Frame();
  // DoNotOptimize keeps the return value, so the drawing is not optimised away.
  for (auto _ : state) benchmark::DoNotOptimize(DrawText(TextFonts[1], frame, frame, 20, 100, s.japanese.c_str(), kAlignLeft, 0, 0));
}
BENCHMARK(BM_DrawTextJapanese);

void BM_DrawTextEnglishCentred(benchmark::State& state) {
  FontScene& s = Scene();
  const Surface frame = s.Frame();
  for (auto _ : state)
    benchmark::DoNotOptimize(DrawText(TextFonts[1], frame, frame, 480, 200, s.english.c_str(), kAlignCentre, 0, 0));
}
BENCHMARK(BM_DrawTextEnglishCentred);

void BM_DrawTextWrappedParagraph(benchmark::State& state) {
  FontScene& s = Scene();
  const Surface frame = s.Frame();
  for (auto _ : state)
    benchmark::DoNotOptimize(DrawTextWrapped(TextFonts[1], frame, frame, 100, 50, 400, s.paragraph.c_str(), 20));
}
BENCHMARK(BM_DrawTextWrappedParagraph);

void BM_DrawTextShadowed(benchmark::State& state) {
  FontScene& s = Scene();
  const Surface frame = s.Frame();
  for (auto _ : state) DrawTextShadowed(frame, 20, 300, 0, s.japanese.c_str(), kAlignLeft, 0, 1);
}
BENCHMARK(BM_DrawTextShadowed);

void BM_MeasureBlock(benchmark::State& state) {
  FontScene& s = Scene();
  int lines = 0;
  for (auto _ : state) benchmark::DoNotOptimize(MeasureBlock(TextFonts[1], s.paragraph.c_str(), &lines));
}
BENCHMARK(BM_MeasureBlock);

}  // namespace
