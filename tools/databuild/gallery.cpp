/*
 * Writes a browsable copy of built data files into four folders under dir. V12 sheets, VH pictures
 * and VHA screens become PNG files, the two text fonts become code tables, text tables become
 * UTF-8 dumps and drawn pages, and sounds become WAV files. All drawing goes through the game's
 * render and text code onto an RGB555 Canvas, which is converted to 8-bit RGB when saved.
 * WriteGallery first sets up fonts from the TAKE3 and TAKE4 sheets: font 0 labels cells and rows,
 * and font 1 draws text pages. Files of other types are passed over, and the first failure ends
 * the walk.
 */
#include "tools/databuild/gallery.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/sjis.h"
#include "render/cell_draw.h"
#include "render/colour.h"
#include "render/png_io.h"
#include "render/v12.h"
#include "render/vh.h"
#include "render/vha.h"
#include "text/font.h"
#include "text/text_layout.h"
#include "text/text_table.h"
#include "tools/databuild/sound/ogg_codec.h"

namespace {

constexpr Pixel kBackground = 0x0C63;  // dark slate, like the game's panels
constexpr Pixel kCellFrame = 0x2129;
constexpr int kSheetWidth = 1280;
constexpr int kGap = 6;

// An RGB555 canvas written out as PNG.
struct Canvas {
  int width;
  int height;
  std::vector<Pixel> pixels;
  Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, kBackground) {}
  // The last value is the row length, width * 2, two per RGB555 pixel.
  Surface AsSurface() { return {pixels.data(), 0, 0, width, height, width * 2}; }
  // Draws a one-pixel border just outside the rectangle; the top and bottom rows run from x - 1 to
  // x + w, so they include the corners.
  void Frame(int x, int y, int w, int h) {
    for (int i = x - 1; i <= x + w; ++i) {
      Put(i, y - 1);
      Put(i, y + h);
    }
    for (int j = y; j < y + h; ++j) {
      Put(x - 1, j);
      Put(x + w, j);
    }
  }
  // Points off the canvas are ignored, so frames touching the edge are clipped instead of
  // overrunning the pixel buffer.
  void Put(int x, int y) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = kCellFrame;
  }
  bool Save(const std::filesystem::path& path, std::string& error) const {
    std::vector<uint8_t> rgb(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
      rgb[i * 3] = static_cast<uint8_t>(red8(pixels[i]));
      rgb[i * 3 + 1] = static_cast<uint8_t>(green8(pixels[i]));
      rgb[i * 3 + 2] = static_cast<uint8_t>(blue8(pixels[i]));
    }
    return WritePng(path.string(), width, height, rgb.data(), 3, error) == 0;
  }
};

// Backslashes become underscores, so "DATA\ver.txt" becomes "DATA_ver.txt".
std::string FileName(const std::string& archivePath) {
  std::string name = archivePath;
  std::replace(name.begin(), name.end(), '\\', '_');
  return name;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The label font: TextFont 0 as built, when it is there.
struct Labels {
  TextFont* font = nullptr;
  void Draw(Canvas& canvas, int x, int y, const std::string& text) const {
    // Without a built font, labels are left out and the pictures are still written.
    if (!font) return;
    const Surface surface = canvas.AsSurface();
    DrawText(*font, surface, surface, x, y, text.c_str(), kAlignLeft, 0, 1);
  }
};

// Every cell of a sheet, left to right in rows, each framed and numbered.
bool SheetPicture(const CV12HF& sheet, const Labels& labels, const std::filesystem::path& out, std::string& error) {
  // Places are laid out in a first pass because the canvas height is only known after the last
  // row.
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  int x = kGap;
  // Each row keeps 18 px above it for the cell-number label.
  int y = kGap + 18;
  int rowHeight = 0;
  for (int i = 0; i < sheet.cellCount(); ++i) {
    V12Cell cell{};
    GetV12Cell(sheet, i, cell);
    // Narrow cells are treated as at least 24 px wide so their number label fits.
    const int w = std::max(cell.width, 24);
    // Wraps when the cell would cross the right margin, but never at a row start, so a cell wider
    // than the sheet takes a row alone.
    if (x + w > kSheetWidth - kGap && x > kGap) {
      x = kGap;
      y += rowHeight + kGap + 18;
      rowHeight = 0;
    }
    places.push_back({x, y});
    x += w + kGap;
    rowHeight = std::max(rowHeight, cell.height);
  }
  // The canvas height is the last row's top plus its tallest cell and one gap.
  Canvas canvas(kSheetWidth, y + rowHeight + kGap);
  const Surface surface = canvas.AsSurface();
  for (int i = 0; i < sheet.cellCount(); ++i) {
    V12Cell cell{};
    GetV12Cell(sheet, i, cell);
    canvas.Frame(places[i].x, places[i].y, cell.width, cell.height);
    DrawCell(sheet, surface, surface, places[i].x, places[i].y, i);
    labels.Draw(canvas, places[i].x, places[i].y - 18, std::to_string(i));
  }
  return canvas.Save(out, error);
}

// A full font as a code table: a row per first byte (the one-byte codes
// first), a column per second byte.
bool FontTable(TextFont& font, const Labels& labels, const std::filesystem::path& out, std::string& error) {
  constexpr int kLabel = 40;
  // Lead 0 stands for the one-byte row; the other rows are the Shift-JIS lead bytes in order.
  std::vector<int> leads{0};
  for (int lead = 0x81; lead <= 0xFC; ++lead)
    if (SjisIsLeadByte(static_cast<unsigned char>(lead))) leads.push_back(lead);
  Canvas canvas(kLabel + 22 * 192, 22 * static_cast<int>(leads.size()) + kGap);
  const Surface surface = canvas.AsSurface();
  for (size_t row = 0; row < leads.size(); ++row) {
    const int y = 4 + 22 * static_cast<int>(row);
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", leads[row]);
    labels.Draw(canvas, 4, y, leads[row] ? hex : "1 byte");
    // The one-byte row starts at 0x20 and the two-byte rows start at 0x40, but every column is
    // placed at second - 0x20, so a second byte stays in the same column on every row.
    for (int second = leads[row] ? 0x40 : 0x20; second <= 0xFF; ++second) {
      // In the one-byte row the text is just `second`; otherwise it is lead then second, and both
      // are terminated.
      const char text[3] = {static_cast<char>(leads[row] ? leads[row] : second),
                            static_cast<char>(leads[row] ? second : 0), 0};
      DrawGlyph(font, surface, surface, kLabel + 22 * (second - 0x20), y, text);
    }
  }
  return canvas.Save(out, error);
}

// Pages of a text table drawn as the game draws it: each entry in the given
// font, with its number beside it.
bool TextPages(const std::string& name, const std::vector<uint8_t>& bytes, TextFont& font, const Labels& labels,
               const std::filesystem::path& dir, std::string& error) {
  TextTable table;
  ParseTextTable(table, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  constexpr int kPerPage = 40;
  // Pages hold 40 entries, and each page's height is measured first at 20 px per line, with empty
  // entries still given one line.
  for (int first = 0; first < table.count; first += kPerPage) {
    const int last = std::min(table.count, first + kPerPage);
    int height = kGap;
    for (int i = first; i < last; ++i) {
      int lines = 0;
      MeasureBlock(font, table.entries[i], &lines);
      height += std::max(1, lines) * 20 + kGap;
    }
    Canvas canvas(1000, height + kGap);
    const Surface surface = canvas.AsSurface();
    int y = kGap;
    for (int i = first; i < last; ++i) {
      labels.Draw(canvas, 4, y, std::to_string(i));
      DrawText(font, surface, surface, 40, y, table.entries[i], kAlignLeft, 20, 0);
      SetFontPalette(font, font.defaultPalettes);  // an unclosed colour must not run on
      int lines = 0;
      MeasureBlock(font, table.entries[i], &lines);
      y += std::max(1, lines) * 20 + kGap;
    }
    char page[24];  // room for any int
    // The file suffix carries the first entry number, so the page starting at 40 is "-040.png".
    std::snprintf(page, sizeof page, "-%03d.png", first);
    if (!canvas.Save(dir / (name + page), error)) return false;
  }
  return true;
}

// A table as UTF-8, one "number: entry" line per entry.
bool TextDump(const std::string& name, const std::vector<uint8_t>& bytes, const std::filesystem::path& dir,
              std::string& error) {
  TextTable table;
  ParseTextTable(table, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::ofstream out(dir / (name + ".txt"), std::ios::binary | std::ios::trunc);
  for (int i = 0; i < table.count; ++i) {
    std::string utf8;
    // Entries that fail conversion get a placeholder, so each line keeps its entry number.
    if (!SjisToUtf8(table.entries[i], utf8)) utf8 = "(not Shift-JIS)";
    // Newlines become '|' so each entry stays on one line of the dump.
    std::replace(utf8.begin(), utf8.end(), '\n', '|');
    out << i << ": " << utf8 << '\n';
  }
  // The stream state is checked once, after all writes.
  if (!out) error = "cannot write " + (dir / (name + ".txt")).string();
  return static_cast<bool>(out);
}

// Sounds as WAV files, which every player opens.
bool SoundCopy(const std::string& path, const std::string& name, const std::vector<uint8_t>& bytes,
               const std::filesystem::path& dir, std::string& error) {
  std::vector<uint8_t> wav = bytes;
  std::string stem = name;
  // Only .ogg files are decoded, using a case-insensitive test; .wav bytes are copied unchanged.
  // The last four characters are replaced, so "hit.ogg" is written as "hit.wav".
  if (EndsWith(Lower(name), ".ogg")) {
    PcmSound sound;
    if (!DecodeOgg(bytes, sound, error)) {
      error = path + ": " + error;
      return false;
    }
    wav = WavBytes(sound);
    stem = name.substr(0, name.size() - 4) + ".wav";
  }
  std::ofstream out(dir / stem, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  // A failed write sets no message here; WriteGallery supplies the generic one.
  return static_cast<bool>(out);
}

bool SetUpFont(const DataFileSet& files, const char* sheetPath, const char* pffPath, TextFont& font) {
  const auto sheet = files.find(sheetPath);
  const auto pff = files.find(pffPath);
  // Both the sheet and the pff must be in the set; the sheet is loaded into font.sheet before
  // SetUpTextFont, and the tints are built last.
  if (sheet == files.end() || pff == files.end()) return false;
  if (LoadV12Bytes(sheet->second, font.sheet, sheetPath) != 0) return false;
  if (SetUpTextFont(font, pff->second.data(), pff->second.size()) != 0) return false;
  BuildFontTints(font);
  return true;
}

}  // namespace

bool WriteGallery(const DataFileSet& files, const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  // Directory errors are ignored here, so a folder that could not be made shows up later as a
  // failed save.
  for (const char* sub : {"pictures", "fonts", "texts", "sounds"}) std::filesystem::create_directories(dir / sub, ec);
  auto fonts = std::make_unique<TextFont[]>(2);
  // Font 1 is only tried when font 0 succeeded, and haveFonts needs both fonts.
  const bool haveFonts = SetUpFont(files, "DATA\\FONT_TAKE3.V12", "DATA\\pf_TAKE3.pff", fonts[0]) &&
                         SetUpFont(files, "DATA\\FONT_TAKE4.V12", "DATA\\pf_TAKE4.pff", fonts[1]);
  Labels labels;
  if (haveFonts) labels.font = &fonts[0];

  for (const auto& [path, bytes] : files) {
    const std::string lower = Lower(path);
    const std::string name = FileName(path);
    // `rfind(prefix, 0) == 0` is a starts-with test on the lower-cased path.
    const bool isFont = lower.rfind("data\\font_", 0) == 0 || lower.rfind("data\\pf_", 0) == 0;
    const std::filesystem::path folder = dir / (isFont ? "fonts" : "pictures");
    bool ok = true;
    // The two text-font sheets are drawn as code tables instead of cell sheets; without fonts they
    // are skipped and ok stays true.
    if (lower == "data\\font_take3.v12" || lower == "data\\font_take4.v12") {
      if (haveFonts) ok = FontTable(fonts[lower == "data\\font_take3.v12" ? 0 : 1], labels, folder / (name + ".png"), error);
    } else if (EndsWith(lower, ".v12")) {
      CV12HF sheet;
      ok = LoadV12Bytes(bytes, sheet, path.c_str()) == 0 && SheetPicture(sheet, labels, folder / (name + ".png"), error);
    } else if (EndsWith(lower, ".vh")) {
      PictureVH picture;
      if ((ok = LoadVHBytes(bytes, picture, path.c_str()) == 0)) {
        Canvas canvas(picture.width, picture.height);
        const Surface surface = canvas.AsSurface();
        DrawPicture(picture, surface, surface, 0, 0);
        ok = canvas.Save(folder / (name + ".png"), error);
      }
    } else if (EndsWith(lower, ".vha")) {
      CVHA sheet;
      ok = LoadVHABytes(bytes, sheet, path.c_str()) == 0;
      for (int i = 0; ok && i < sheet.cellCount(); ++i) {
        // Each VHA cell is drawn on its own screen-sized canvas and saved with its index, as in
        // "-0", "-1".
        Canvas canvas(kScreenWidth, kScreenHeight);
        const Surface surface = canvas.AsSurface();
        DrawVhaCell(sheet, surface, surface, i);
        ok = canvas.Save(folder / (name + "-" + std::to_string(i) + ".png"), error);
      }
    } else if (EndsWith(lower, ".txt") && lower != "data\\ver.txt") {
      // The UTF-8 dump is always written, while drawn pages need both fonts.
      ok = TextDump(name, bytes, dir / "texts", error) &&
           (!haveFonts || TextPages(name, bytes, fonts[1], labels, dir / "texts", error));
    } else if (EndsWith(lower, ".wav") || EndsWith(lower, ".ogg")) {
      ok = SoundCopy(path, name, bytes, dir / "sounds", error);
    }
    if (!ok) {
      // The generic message is used only when the failing step left error empty.
      if (error.empty()) error = path + ": cannot be shown (damaged?)";
      return false;
    }
  }
  return true;
}
