/*
 * Draws the bound heightmap one screen column at a time, picking each sample's colour from one of
 * two palette rows by checker parity. In normal mode dug samples sink and stretch down to the next
 * sample, and in battle mode rock samples lift upward. TerrainPalettes holds one shared choice
 * that callers read and set. FloorPalettes maps a floor number to its fixed pair.
 */
#include "dungeon/terrain_draw.h"

#include <algorithm>

#include "dungeon/heightmap.h"

TerrainPaletteChoice& TerrainPalettes() {
  static TerrainPaletteChoice choice;
  return choice;
}

TerrainPaletteChoice FloorPalettes(int floor) {
  static constexpr TerrainPaletteChoice kPairs[kFloorCount] = {{1, 4}, {3, 4}, {1, 2}, {3, 2}, {5, 0}, {5, 6}};
  // Out-of-range floors clamp to the ends: floor -3 gets floor 0's pair (1, 4), and floor 9 gets
  // the last pair (5, 6).
  return kPairs[std::clamp(floor, 0, kFloorCount - 1)];
}

int CheckTerrainPalettes(const PictureVH& picture) {
  if (!picture.pixels || picture.width < kTerrainPaletteWidth || picture.height < 2 * kTerrainPaletteCount) return -1;
  return 0;
}

namespace {

struct Painter {
  Pixel* pixels;
  int stride;
  int left, top, right, bottom;  // clip, right and bottom exclusive

  // The column is tested against the clip first, then the rows are clipped. A range that ends up
  // with y0 > y1 draws nothing.
  void Span(int sx, int y0, int y1, Pixel colour) const {  // rows y0..y1 inclusive
    if (sx < left || sx >= right) return;
    y0 = std::max(y0, top);
    y1 = std::min(y1, bottom - 1);
    for (int y = y0; y <= y1; ++y) pixels[y * stride + sx] = colour;
  }
};

}  // namespace

void DrawTerrain(const Surface& dst, const Surface& clip, int originX, int originY, const PictureVH& palettes,
                 TerrainPaletteChoice choice, int depthScale) {
  const Heightmap& hm = Terrain();
  if (!hm.samples || CheckTerrainPalettes(palettes) != 0) return;
  const int ground = std::clamp(choice.ground, 0, kTerrainPaletteCount - 1);
  const int rock = std::clamp(choice.rock, 0, kTerrainPaletteCount - 1);
  const int scale = depthScale > 0 ? depthScale : kTerrainDepthScale;
  // The pitch is converted from bytes to Pixel steps at two bytes each, and both the picture and
  // the target are addressed this way.
  const int pitch = palettes.pitchBytes / 2;
  // Palette p occupies picture rows 2p and 2p + 1, one for each checker half.
  const Pixel* groundRows[2] = {palettes.pixels + (2 * ground) * pitch, palettes.pixels + (2 * ground + 1) * pitch};
  const Pixel* rockRows[2] = {palettes.pixels + (2 * rock) * pitch, palettes.pixels + (2 * rock + 1) * pitch};

  Painter p{dst.pixels, dst.pitchBytes / 2, std::max(clip.x, 0), std::max(clip.y, 0),
            std::min(clip.x + clip.width, dst.width), std::min(clip.y + clip.height, dst.height)};
  if (p.left >= p.right || p.top >= p.bottom) return;
  const bool battle = InBattleMode();

  for (int x = 0; x < hm.width; ++x) {
    const int sx = originX + x;
    if (sx < p.left || sx >= p.right) continue;
    const int16_t* column = hm.samples + x;
    for (int y = 0; y < hm.height; ++y) {
      const int v = column[y * hm.width];
      const int half = (x + y) & 1;
      // A negative sample is dug ground coloured by its depth; zero or positive is rock coloured
      // by its height. The index is capped at 255 to stay inside the 256-wide row, so v = -300
      // uses ground column 255.
      const Pixel colour = v < 0 ? groundRows[half][std::min(-v, 255)] : rockRows[half][std::min(v, 255)];
      const int sy = originY + y;
      if (battle) {
        // Hills rise over the rows above them; never above the map's top row.
        const int lift = v > 0 ? v / 6 : 0;
        // The lift is v / 6, so v = 30 fills rows sy - 5 to sy.
        p.Span(sx, std::max(sy - lift, originY), sy, colour);
        continue;
      }
      // With scale 6, v = -12 is drawn 2 rows below its own row.
      const int drawY = sy + (v < 0 ? -v / scale : 0);
      int bottomY = drawY;
      if (y + 1 < hm.height) {
        const int below = column[(y + 1) * hm.width];
        // The span reaches the row just above where the next sample starts. If this v = -12 (drawY
        // = sy + 2) and the next is -30, the next starts at sy + 6, so rows sy + 2 to sy + 5 form
        // a cliff face. The max keeps at least one row when the next sample sits higher.
        bottomY = std::max(drawY, sy + 1 + (below < 0 ? -below / scale : 0) - 1);
      }
      p.Span(sx, drawY, bottomY, colour);
    }
  }
}
