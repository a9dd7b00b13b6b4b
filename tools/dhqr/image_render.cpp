// dhqr-tool image render: one cell (or a whole .vh picture) drawn by the
// game's own operation onto a canvas, written as PNG or PPM.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/cell_draw.h"
#include "render/vh.h"
#include "render/vha.h"
#include "tools/dhqr/command.h"
#include "tools/dhqr/image_input.h"

namespace {
// The drawing operations --mode offers; only kCell is allowed for .vh and .vha files.
enum class Mode { kCell, kSoft, kAlpha, kAdd, kAddBias, kModulate, kMirroredSoft, kMirroredAlpha, kSqueezed };

// A parsed --mode: the operation plus its argument, alpha for the alpha modes and r, g, b for
// addbias and modulate.
struct DrawMode {
  Mode mode = Mode::kCell;
  float alpha = 1.0f;
  int r = 0, g = 0, b = 0;
};

// Accepts only text that is a whole number, so "0.5x" fails; the range of alpha is not checked
// here.
bool ParseFloat(const char* text, float& value) {
  char* end = nullptr;
  value = std::strtof(text, &end);
  return end != text && *end == '\0';
}

// Three comma-separated integers with nothing after them; the %c catches any trailing text.
bool ParseTriple(const char* text, int& r, int& g, int& b) {
  char extra;
  return std::sscanf(text, "%d,%d,%d%c", &r, &g, &b, &extra) == 3;
}

// Splits MODE at its first ':'. A plain mode must have no argument ("soft:1" fails), and alpha,
// mirrored-alpha, addbias and modulate need one.
bool ParseMode(const char* text, DrawMode& m) {
  const char* colon = std::strchr(text, ':');
  const std::string name = colon ? std::string(text, colon) : std::string(text);
  const char* arg = colon ? colon + 1 : nullptr;
  struct Plain {
    const char* name;
    Mode mode;
  };
  for (const Plain& p : {Plain{"cell", Mode::kCell}, Plain{"soft", Mode::kSoft}, Plain{"add", Mode::kAdd},
                         Plain{"mirrored-soft", Mode::kMirroredSoft}, Plain{"squeezed", Mode::kSqueezed}})
    if (name == p.name) {
      m.mode = p.mode;
      return !arg;
    }
  if (!arg) return false;
  if (name == "alpha" || name == "mirrored-alpha") {
    m.mode = name == "alpha" ? Mode::kAlpha : Mode::kMirroredAlpha;
    return ParseFloat(arg, m.alpha);
  }
  if (name == "addbias") {
    m.mode = Mode::kAddBias;
    return ParseTriple(arg, m.r, m.g, m.b);
  }
  if (name == "modulate") {
    m.mode = Mode::kModulate;
    // Modulate factors must lie in 0..65535 because they are passed on as uint16_t.
    return ParseTriple(arg, m.r, m.g, m.b) && std::min({m.r, m.g, m.b}) >= 0 &&
           std::max({m.r, m.g, m.b}) <= 0xFFFF;
  }
  return false;
}

void DrawV12(const CV12HF& sheet, const Surface& canvas, const Surface& clip, int x, int y, int cell,
             const DrawMode& m) {
  // Narrows the already-checked modulate factors to the 16-bit type that DrawCellModulate takes.
  const auto u16 = [](int v) { return static_cast<uint16_t>(v); };
  switch (m.mode) {
    case Mode::kCell: return DrawCell(sheet, canvas, clip, x, y, cell);
    case Mode::kSoft: return DrawCellSoft(sheet, canvas, clip, x, y, cell);
    case Mode::kAlpha: return DrawCellAlpha(sheet, canvas, clip, x, y, cell, m.alpha);
    case Mode::kAdd: return DrawCellAdd(sheet, canvas, clip, x, y, cell);
    case Mode::kAddBias: return DrawCellAddBias(sheet, canvas, clip, x, y, cell, m.r, m.g, m.b);
    case Mode::kModulate: return DrawCellModulate(sheet, canvas, clip, x, y, cell, u16(m.r), u16(m.g), u16(m.b));
    // The game clips the mirrored soft cell to the whole frame and the squeezed
    // thumbnail to its destination only; --clip does not apply to them.
    case Mode::kMirroredSoft: return DrawCellMirroredSoft(sheet, canvas, canvas, x, y, cell);
    case Mode::kMirroredAlpha: return DrawCellMirroredAlpha(sheet, canvas, clip, x, y, cell, m.alpha);
    // The squeezed draw takes no clip surface at all.
    case Mode::kSqueezed: return DrawCellSqueezed(sheet, canvas, x, y, cell);
  }
}

// Options may come in any order among the three positional arguments. FILE is loaded, a canvas
// size is chosen when --canvas is absent, the clip is cut to the canvas, and the cell is drawn
// with the chosen operation before OUT is written.
int Run(int argc, char** argv) {
  std::vector<const char*> positional;
  int canvasW = -1, canvasH = -1, bg = 0, atX = 0, atY = 0;
  bool hasClip = false;
  Surface clip{};
  DrawMode mode;
  bool modeGiven = false;
  for (int i = 1; i < argc; ++i) {
    // need(n) checks that n more arguments follow. An option lacking them falls through to the
    // "--" branch and gives the usage status.
    const auto need = [&](int n) { return i + n < argc; };
    const std::string a = argv[i];
    if (a == "--canvas" && need(2)) {
      if (!ParseInt(argv[++i], canvasW) || !ParseInt(argv[++i], canvasH) || canvasW < 1 || canvasH < 1 ||
          canvasW > 16384 || canvasH > 16384)
        return DhqrFail("--canvas takes a width and a height of 1..16384");
    } else if (a == "--bg" && need(1)) {
      if (!ParseInt(argv[++i], bg) || bg < 0 || bg > 0x7FFF) return DhqrFail("--bg takes an RGB555 value 0..32767");
    } else if (a == "--at" && need(2)) {
      if (!ParseInt(argv[++i], atX) || !ParseInt(argv[++i], atY)) return DhqrFail("--at takes two integers");
    } else if (a == "--clip" && need(4)) {
      // Reads the four values in place, then moves i past them once all have parsed.
      hasClip = ParseInt(argv[i + 1], clip.x) && ParseInt(argv[i + 2], clip.y) &&
                ParseInt(argv[i + 3], clip.width) && ParseInt(argv[i + 4], clip.height);
      if (!hasClip) return DhqrFail("--clip takes four integers: X Y W H");
      i += 4;
    } else if (a == "--mode" && need(1)) {
      if (!ParseMode(argv[++i], mode))
        return DhqrFail("unknown mode '%s' (cell, soft, alpha:A, add, addbias:R,G,B, modulate:R,G,B, "
                        "mirrored-soft, mirrored-alpha:A, squeezed)", argv[i]);
      modeGiven = true;
    } else if (a.rfind("--", 0) == 0) {
      return DhqrUsage();
    } else {
      positional.push_back(argv[i]);
    }
  }
  if (positional.size() != 3) return DhqrUsage();
  ImageInput image;
  if (LoadImageInput(positional[0], image) != 0) return kDhqrExitFailure;
  int cell = 0;  // a .vh picture has no cells
  // For .vh the CELL argument is not parsed, though it must still be given.
  if (image.format != ImageFormat::kVH && !ParseInt(positional[1], cell))
    return DhqrFail("CELL must be a number, not '%s'", positional[1]);
  // Only an explicit mode other than cell is refused, so "--mode cell" is accepted for every
  // format.
  if (image.format != ImageFormat::kV12 && modeGiven && mode.mode != Mode::kCell)
    return DhqrFail("--mode applies to .v12 cells; screen cells and pictures are copied as they are");

  // Default canvas: the screen size for .vha, the picture size for .vh, and the cell's own size
  // for .v12.
  if (canvasW < 0) {
    if (image.format == ImageFormat::kVHA) {
      canvasW = kScreenWidth, canvasH = kScreenHeight;
    } else if (image.format == ImageFormat::kVH) {
      canvasW = image.vh.width, canvasH = image.vh.height;
    } else {
      V12Cell c;
      if (GetV12Cell(image.v12, cell, c) != 0)
        return DhqrFail("%s has no cell %d (%d cells); give --canvas to draw nothing", positional[0], cell,
                        image.v12.cellCount());
      canvasW = c.width, canvasH = c.height;
    }
    // Raises a 0x0 cell or picture to a 1x1 canvas, so an empty cell still gives a writable image.
    canvasW = std::max(canvasW, 1), canvasH = std::max(canvasH, 1);
  }
  // Every pixel starts as the --bg colour, or 0 when it is not given.
  std::vector<Pixel> pixels(size_t(canvasW) * canvasH, static_cast<Pixel>(bg));
  const Surface canvas{pixels.data(), 0, 0, canvasW, canvasH, 2 * canvasW};
  // A clip reaching past the canvas is cut to it, so nothing is written outside.
  if (!hasClip) clip = canvas;
  // Negative clip sizes become 0, so such a clip ends up empty after it is cut to the canvas.
  clip.width = std::max(clip.width, 0), clip.height = std::max(clip.height, 0);
  Rect visible = RectOf(clip);
  ClipRect(RectOf(canvas), visible, 0);
  // The clip keeps only its rectangle and has no pixels of its own.
  clip = {nullptr, visible.x, visible.y, visible.width, visible.height, 0};

  switch (image.format) {
    case ImageFormat::kV12: DrawV12(image.v12, canvas, clip, atX, atY, cell, mode); break;
    // A .vha cell is drawn at its own screen position, so --at is not used for it.
    case ImageFormat::kVHA: DrawVhaCell(image.vha, canvas, clip, cell); break;
    case ImageFormat::kVH: DrawPicture(image.vh, canvas, clip, atX, atY); break;
  }
  // OUT is written as PNG unless its name ends in .ppm.
  return WriteCanvas(positional[2], canvas) == 0 ? 0 : kDhqrExitFailure;
}

DhqrRegistrar g_render({"image render",
                        "FILE CELL OUT [--canvas W H] [--bg RGB555] [--at X Y] [--clip X Y W H] [--mode MODE]",
                        "draw one cell with the game's operation into a PNG (or .ppm); MODE: cell, soft, alpha:A, "
                        "add, addbias:R,G,B, modulate:R,G,B, mirrored-soft, mirrored-alpha:A, squeezed",
                        Run});
}  // namespace
