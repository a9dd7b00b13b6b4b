// Checks of the built picture and font files: each loads with the game's own
// loaders, sheets hold at least the cells the screens draw, full-screen
// pictures have the screen's size, and the font files keep the rules the font
// code relies on; every picture with words has a Japanese twin of the same
// layout. A file not made yet is skipped (the archive lacks it).
#include <cstdio>

#include "render/v12.h"
#include "render/vh.h"
#include "render/vha.h"
#include "resources/language_pictures.h"
#include "text/font.h"
#include "tools/databuild/generator.h"

namespace {

struct SheetMinimum {
  const char* path;
  int cells;
};

// The highest cell each sheet's users draw, plus one.
constexpr SheetMinimum kV12Minimums[] = {
    {"DATA\\main.v12", 138},     {"DATA\\sys.v12", 17},         {"DATA\\curs.v12", 31},
    {"DATA\\mes_box.v12", 16},   {"DATA\\effect.v12", 420},     {"DATA\\chr.v12", 1476},
    {"DATA\\font_num.v12", 192}, {"DATA\\font_kana.v12", 1},    {"DATA\\FONT_TAKE3.V12", 1500},
    {"DATA\\FONT_TAKE4.V12", 1500},
};
constexpr const char* kScreenPictures[] = {"DATA\\title01.vh", "DATA\\op.vh", "DATA\\ja\\op.vh"};
// Loads a sheet with the game's loader; false (with a problem) when damaged.
bool LoadSheet(const DataFileSet& files, const std::string& path, CV12HF& sheet, std::vector<std::string>& problems) {
  const auto file = files.find(path);
  if (file == files.end()) return false;
  if (LoadV12Bytes(file->second, sheet, path.c_str()) != 0) {
    problems.push_back(path + ": does not load (see above)");
    return false;
  }
  return true;
}

// The game measures an alphabet's cells on a canvas the size of cell 0 and
// takes palette entry 255 as "no ink".
void CheckAlphabet(const std::string& path, const CV12HF& sheet, std::vector<std::string>& problems) {
  if (sheet.cellCount() < 68) problems.push_back(path + ": " + std::to_string(sheet.cellCount()) + " cells, 68 needed");
  V12Cell first{};
  if (GetV12Cell(sheet, 0, first) != 0) return;
  for (int i = 0; i < sheet.cellCount(); ++i) {
    V12Cell cell{};
    GetV12Cell(sheet, i, cell);
    if (cell.width > first.width || cell.topBlank + cell.rows > first.height)
      problems.push_back(path + ": cell " + std::to_string(i) + " is larger than cell 0");
    bool ink255 = false;
    ForEachV12Run(cell, [&](int, int, const uint8_t* indexes, int length) {
      for (int k = 0; k < length; ++k) ink255 = ink255 || indexes[k] == 255;
    });
    if (ink255) problems.push_back(path + ": cell " + std::to_string(i) + " uses palette entry 255");
  }
}

// Pictures with words in them: the Japanese twin must have the same cells,
// each the same size, since the screens place them by the same numbers.
constexpr const char* kCaptionedSheets[] = {"DATA\\main.v12", "DATA\\sys.v12", "DATA\\mes_box.v12"};
constexpr const char* kCaptionedPictures[] = {"DATA\\op.vh", "DATA\\TR01.VH"};

void CheckJapaneseTwins(const DataFileSet& files, std::vector<std::string>& problems) {
  for (const char* path : kCaptionedSheets) {
    const std::string twin = LanguagePicturePath(path, kLanguageJapanese);
    CV12HF english, japanese;
    if (!LoadSheet(files, path, english, problems)) continue;
    if (!LoadSheet(files, twin, japanese, problems)) {
      problems.push_back(twin + " is missing");
      continue;
    }
    if (japanese.cellCount() != english.cellCount()) {
      problems.push_back(twin + ": " + std::to_string(japanese.cellCount()) + " cells, the English sheet has " +
                         std::to_string(english.cellCount()));
      continue;
    }
    for (int i = 0; i < english.cellCount(); ++i) {
      V12Cell a{}, b{};
      GetV12Cell(english, i, a);
      GetV12Cell(japanese, i, b);
      if (a.width != b.width || a.height != b.height)
        problems.push_back(twin + ": cell " + std::to_string(i) + " differs in size from the English one");
    }
  }
  for (const char* path : kCaptionedPictures) {
    const std::string twin = LanguagePicturePath(path, kLanguageJapanese);
    const auto english = files.find(path), japanese = files.find(twin);
    if (english == files.end()) continue;
    PictureVH a, b;
    const bool loaded = japanese != files.end() && LoadVHBytes(english->second, a, path) == 0 &&
                        LoadVHBytes(japanese->second, b, twin.c_str()) == 0;
    if (!loaded || a.width != b.width || a.height != b.height)
      problems.push_back(twin + ": must load and match the size of " + path);
  }
  const auto layers = files.find("DATA\\main.vha");
  const auto twinLayers = files.find("DATA\\ja\\main.vha");
  CVHA vha;
  if (layers != files.end() && (twinLayers == files.end() ||
                                LoadVHABytes(twinLayers->second, vha, "DATA\\ja\\main.vha") != 0 ||
                                vha.cellCount() < 2))
    problems.push_back("DATA\\ja\\main.vha: must load and hold 2 cells");
}

void Run(const DataFileSet& files, const std::filesystem::path&, std::vector<std::string>& problems) {
  for (const auto& minimum : kV12Minimums) {
    CV12HF sheet;
    if (LoadSheet(files, minimum.path, sheet, problems) && sheet.cellCount() < minimum.cells)
      problems.push_back(std::string(minimum.path) + ": " + std::to_string(sheet.cellCount()) + " cells, the game draws " +
                         std::to_string(minimum.cells));
  }
  for (int a = 0; a < kAlphabetCount; ++a) {
    char path[32];
    std::snprintf(path, sizeof path, "DATA\\font_alf%02d.v12", a);
    CV12HF sheet;
    if (LoadSheet(files, path, sheet, problems)) CheckAlphabet(path, sheet, problems);
  }
  CV12HF digits;
  if (LoadSheet(files, "DATA\\font_num.v12", digits, problems)) {
    for (int i = 0; i < digits.cellCount() && i < 12 * kNumberStyles; ++i) {
      V12Cell cell{};
      GetV12Cell(digits, i, cell);
      if (cell.width > DigitAdvance(i / 12))
        problems.push_back("DATA\\font_num.v12: cell " + std::to_string(i) + " is wider than its style's advance " +
                           std::to_string(DigitAdvance(i / 12)));
    }
  }
  for (const char* path : {"DATA\\pf_TAKE3.pff", "DATA\\pf_TAKE4.pff"}) {
    const auto file = files.find(path);
    if (file != files.end() && file->second.size() != kPffSize)
      problems.push_back(std::string(path) + ": " + std::to_string(file->second.size()) + " bytes, 65536 expected");
  }
  for (const char* path : kScreenPictures) {
    const auto file = files.find(path);
    PictureVH picture;
    if (file == files.end()) continue;
    if (LoadVHBytes(file->second, picture, path) != 0 || picture.width != kScreenWidth ||
        picture.height != kScreenHeight)
      problems.push_back(std::string(path) + ": must be a 960 x 540 picture");
  }
  const auto layers = files.find("DATA\\main.vha");
  CVHA vha;
  if (layers != files.end() && (LoadVHABytes(layers->second, vha, "DATA\\main.vha") != 0 || vha.cellCount() < 2))
    problems.push_back("DATA\\main.vha: must load and hold 2 cells");
  CheckJapaneseTwins(files, problems);
}

const bool registered = RegisterCheck({"pictures", Run});

}  // namespace
