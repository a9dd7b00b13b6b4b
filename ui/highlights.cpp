/*
 * Paints the highlight of a hot spot, drawing nothing unless the spot is hovered or pressed. A
 * hovered spot's alpha pulses with a triangle wave of the animation ticks, while a pressed spot
 * uses a fixed alpha. The standard, row and extra-button painters blend a fill and outline the
 * spot's rectangle; the floor-arrow painter draws only a glow cell.
 */
#include "ui/highlights.h"

#include "render/area.h"
#include "render/cell_draw.h"
#include "resources/resource_loading.h"

namespace {
constexpr Pixel kStandardOutline = 0x5F60;
constexpr int kFloorArrowGlowCell = 26;

// ((t >= 8 ? 16 - t : t) + 2) x step, t = (ticks mod 32) / 2.
float Triangle(uint32_t ticks, float step) {
  // Worked case: ticks 20 gives t 10, which folds to 6, so the result is 8 x step; with step
  // 0.0425 that is 0.34. The factor ranges over 2..10.
  const float t = static_cast<float>(ticks % 32) * 0.5f;
  return ((t >= 8.0f ? 16.0f - t : t) + 2.0f) * step;
}

float GlowAlpha(const HotSpot& spot, uint32_t ticks) {
  // A pressed spot, the only other lit state, holds at 0.34.
  return spot.state == kHotSpotHovered ? HighlightPulse(ticks) : 0.34f;
}
bool Lit(const HotSpot& spot) { return spot.state == kHotSpotHovered || spot.state == kHotSpotPressed; }
}  // namespace

float HighlightPulse(uint32_t ticks) { return Triangle(ticks, 0.0425f); }

void DrawStandardHighlight(const Surface& s, const HotSpot& spot, uint32_t animTicks) {
  if (!Lit(spot)) return;
  // The fill reaches 2 pixels past the spot on each side, and the two outlines sit one pixel
  // apart.
  BlendRect(s, s, spot.x - 2, spot.y - 2, spot.w + 4, spot.h + 4, 136, 248, 0, GlowAlpha(spot, animTicks));
  DrawFrameRectVisible(s, s, spot.x, spot.y, spot.w, spot.h, kStandardOutline);
  DrawFrameRectVisible(s, s, spot.x + 1, spot.y + 1, spot.w - 2, spot.h - 2, kStandardOutline);
}

void DrawRowHighlight(const Surface& s, const HotSpot& spot, uint32_t animTicks) {
  if (!Lit(spot)) return;
  const float a = GlowAlpha(spot, animTicks);
  const int x = spot.x, y = spot.y, w = spot.w, h = spot.h;
  // Four bands form a frame inside the spot (top 4, left 5, right 7 and bottom 6 pixels thick),
  // leaving the middle unblended.
  BlendRect(s, s, x + 2, y + 2, w - 4, 4, 210, 250, 108, a);
  BlendRect(s, s, x + 2, y + 6, 5, h - 14, 210, 250, 108, a);
  BlendRect(s, s, x + w - 9, y + 6, 7, h - 14, 210, 250, 108, a);
  BlendRect(s, s, x + 2, y + h - 8, w - 4, 6, 210, 250, 108, a);
  BlendFrameRect(s, s, x, y, w, h, 240, 210, 100, 0.9f);
  BlendFrameRect(s, s, x + 1, y + 1, w - 2, h - 2, 170, 150, 80, 0.9f);
}

void DrawExtraButtonHighlight(const Surface& s, const HotSpot& spot, uint32_t animTicks) {
  if (!Lit(spot)) return;
  // The hover pulse runs at half speed with step 0.055, so it spans 0.11..0.55; a pressed spot
  // holds 0.44.
  const float a = spot.state == kHotSpotHovered ? Triangle(animTicks / 2, 0.055f) : 0.44f;
  V12Cell tile{};
  // The tiles are drawn only when cell 6 is found with a positive size; the outlines are drawn
  // either way.
  if (GetV12Cell(MessageBoxSheet, 6, tile) == 0 && tile.width > 0 && tile.height > 0) {
    Rect r{spot.x, spot.y, spot.w, spot.h};
    // Each tile draw is given a copy of the surface narrowed to the spot's rectangle clipped to
    // the surface, while the loop starts up to one tile width left of the spot.
    ClipRect(RectOf(s), r, 0);
    Surface inside = s;
    inside.x = r.x, inside.y = r.y, inside.width = r.width, inside.height = r.height;
    // The tiles scroll 2 pixels per tick and wrap at the tile width: width 40 at tick 25 gives 50
    // % 40 = 10.
    const int shift = static_cast<int>((2 * animTicks) % static_cast<uint32_t>(tile.width));
    for (int ty = spot.y; ty < spot.y + spot.h; ty += tile.height)
      for (int tx = spot.x - shift; tx < spot.x + spot.w; tx += tile.width)
        DrawCellAlpha(MessageBoxSheet, s, inside, tx, ty, 6, a);
  }
  BlendFrameRect(s, s, spot.x, spot.y, spot.w, spot.h, 200, 210, 138, 0.9f);
  BlendFrameRect(s, s, spot.x + 1, spot.y + 1, spot.w - 2, spot.h - 2, 180, 200, 100, 0.5f);
}

void DrawFloorArrowHighlight(const Surface& s, const HotSpot& spot, uint32_t animTicks) {
  if (!Lit(spot)) return;
  // b cycles 0..15 every 32 ticks; the hover alpha folds this to 0..0.8 in steps of 0.1, and a
  // pressed spot holds 0.8.
  const uint32_t b = (animTicks / 2) % 16;
  const float a = spot.state == kHotSpotHovered ? 0.1f * static_cast<float>(b < 8 ? b : 16 - b) : 0.8f;
  if (spot.spare == 1) DrawCellMirroredAlpha(MainSheet, s, s, spot.x + 10, spot.y + 1, kFloorArrowGlowCell, a);
  else DrawCellAlpha(MainSheet, s, s, spot.x + 10, spot.y, kFloorArrowGlowCell, a);
}
