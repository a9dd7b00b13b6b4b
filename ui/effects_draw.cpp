/*
 * Draws every live effect in the state's list onto the map view, then tints the flashing counter
 * rectangles over the status panel. Effect positions are in map coordinates and become screen
 * coordinates through the map view's origin less the scroll. A stationary effect animates by its
 * age, and a moving one may also leave a five-cell trail behind its head. DrawEffects ends with
 * DrawCounterFlashes, which counts each flash down, so every call advances the flashes by one
 * step.
 */
#include "ui/effects_draw.h"

#include <algorithm>
#include <cmath>

#include "dungeon/game_state.h"
#include "render/area.h"
#include "render/cell_draw.h"
#include "render/colour.h"
#include "render/renderer.h"
#include "resources/resource_loading.h"
#include "sim/effects.h"

namespace {
constexpr Rect kCounterRects[3] = {{94, 8, 60, 19}, {219, 16, 54, 29}, {342, 16, 54, 29}};

void DrawInMode(const Surface& dst, int x, int y, int cell, int mode) {
  const CV12HF& sheet = EffectSheet;
  const Surface& clip = MapView;
  switch (mode) {
    case 0: DrawCellAdd(sheet, dst, clip, x, y, cell); break;
    case 1: DrawCellAlpha(sheet, dst, clip, x, y, cell, 0.8f); break;
    case 2: DrawCellAddBias(sheet, dst, clip, x, y, cell, -15, 10, 100); break;
    case 3: DrawCellAddBias(sheet, dst, clip, x, y, cell, -10, 0, 30); break;
    case 4: DrawCellAddBias(sheet, dst, clip, x, y, cell, -15, -5, 60); break;
    default: break;  // 5..7 draw nothing
  }
}
}  // namespace

void DrawEffects(const Surface& dst) {
  const GameState& state = State();
  const int originX = MapView.x - MapScrollX, originY = MapView.y - MapScrollY;
  // The stored count is clamped so the list is never read past its slots.
  const uint32_t count = std::min<uint32_t>(state.EffectCount, kEffectSlots);
  for (uint32_t n = 0; n < count; ++n) {
    const EffectEntry& e = state.EffectList[n];
    // An effect on floor -1 is drawn whatever floor is shown.
    if (e.lifetime == 0 || (e.floor != state.ShownFloor && e.floor != -1)) continue;
    const int x = originX + e.x, y = originY + e.y;
    const int mode = (e.effectFlags & kEffectDrawModeMask) >> kEffectDrawModeShift;
    if (!(e.effectFlags & EffectMoving)) {
      DrawInMode(dst, x, y, e.cell + e.age, mode);
      continue;
    }
    if (e.effectFlags & EffectPlainProjectile) {
      DrawCell(EffectSheet, dst, MapView, x, y, e.cell);
      continue;
    }
    const float dx = static_cast<float>(e.targetX - e.startX), dy = static_cast<float>(e.targetY - e.startY);
    const float length = std::sqrt(dx * dx + dy * dy);
    // A zero-length path would divide by zero, so then only the head is drawn. The trail cells lie
    // at distances speed*age-10 to speed*age+2 from the start, 3 apart: speed 4 and age 5 give 10,
    // 13, 16, 19 and 22.
    if (length > 0.0f) {
      for (int k = 0; k < 5; ++k) {
        const float d = static_cast<float>(e.speed * e.age - 10 + 3 * k);
        const int tx = originX + e.startX + static_cast<int>(dx / length * d);
        const int ty = originY + e.startY + static_cast<int>(dy / length * d);
        DrawCellModulate(EffectSheet, dst, MapView, tx, ty, e.cell + (k + e.age) % 4, 110, 110, 110);
      }
    }
    DrawInMode(dst, x, y, e.cell + e.age % 4, mode);
  }
  DrawCounterFlashes(dst);
}

void DrawCounterFlashes(const Surface& dst) {
  RunState& run = Run();
  for (int i = 0; i < 3; ++i) {
    CounterFlashState& flash = run.CounterFlash[i];
    if (flash.timer == 0) continue;
    const Rect& r = kCounterRects[i];
    // A timer equal to kFlashSteps would give full opacity, but the cap holds it at 0.7 until the
    // ratio falls below that.
    const float opacity = std::min(0.7f, static_cast<float>(flash.timer) / kFlashSteps);
    BlendRect(dst, r.x, r.y, r.width, r.height, red8(flash.colour), green8(flash.colour), blue8(flash.colour),
              opacity);
    --flash.timer;
  }
}
