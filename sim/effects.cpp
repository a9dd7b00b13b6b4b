/*
 * Keeps the effect list in the game state, plus the counter flashes and the ticker timing. Spawns
 * take a slot through TakeEntry and store positions as pixel minus 64 in 16 bits. UpdateEffects
 * runs once per step: it ages each entry, moves projectiles from their start toward their target,
 * and frees striking entries before handing a copy to the strike handler. Count is a high-water
 * mark: free slots below it (lifetime 0) are reused before the list grows.
 */
#include "sim/effects.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"

namespace {

EffectStrikeFn g_strike = nullptr;
MessageTicker g_ticker;

EffectEntry* List() { return State().EffectList; }
uint32_t& Count() { return State().EffectCount; }

// Reuses the first entry below the count whose lifetime is 0, otherwise appends; -1 only when the
// count has reached kEffectSlots with no hole.
int TakeEntry() {
  EffectEntry* list = List();
  uint32_t& count = Count();
  for (uint32_t i = 0; i < count && i < kEffectSlots; ++i)
    if (list[i].lifetime == 0) return static_cast<int>(i);
  if (count >= kEffectSlots) return -1;
  return static_cast<int>(count++);
}

// Only freeing the topmost entry lowers the count, and only by one, so freed entries below stay as
// holes for TakeEntry.
void FreeEntry(uint32_t n) {
  List()[n].lifetime = 0;
  uint32_t& count = Count();
  if (n + 1 == count) --count;
}

// UpdateEffects adds the 64 back; e.g. 100.7 becomes 100 and is stored as 36.
int16_t ToList(float v) { return static_cast<int16_t>(static_cast<int>(v) - 64); }

// Some living unit of the side opposite the owner within 16 pixels of the
// point on both axes (searched in the cells around the point).
bool EnemyNear(const EffectEntry& e, int mx, int my) {
  // The 16-pixel box is half-open: with mx 100, a unit at x 84 counts and one at x 116 does not.
  // Occupants are skipped when dead, on the owner's side (same FlagHero bit) or on another floor.
  if (e.floor < 0 || e.floor >= kFloorCount) return false;
  const Unit& owner = State().UnitTable[e.owner];
  const uint32_t ownerSide = owner.flags & FlagHero;
  const int cx = mx / kCellSize, cy = my / kCellSize;
  for (int y = cy - 1; y <= cy + 1; ++y) {
    for (int x = cx - 1; x <= cx + 1; ++x) {
      if (x < 0 || y < 0 || x >= kGridWidth || y >= kGridHeight) continue;
      const Cell& c = CellAt(e.floor, x, y);
      for (uint16_t id : {c.occupantA, c.occupantB}) {
        if (!id) continue;
        const Unit& u = State().UnitTable[id];
        if (u.hp <= 0 || (u.flags & FlagHero) == ownerSide || u.floor != e.floor) continue;
        if (mx - 16 <= u.x && u.x < mx + 16 && my - 16 <= u.y && u.y < my + 16) return true;
      }
    }
  }
  return false;
}

}  // namespace

int SpawnEffect(float x, float y, int cell, int drawMode, int lifetime, int floor) {
  const int n = TakeEntry();
  if (n < 0) return -1;
  EffectEntry& e = List()[n];
  e = EffectEntry{};
  e.cell = static_cast<uint16_t>(cell);
  e.x = e.startX = ToList(x);
  e.y = e.startY = ToList(y);
  e.floor = static_cast<int16_t>(floor);
  e.lifetime = static_cast<uint8_t>(lifetime);
  e.effectFlags = static_cast<uint8_t>(drawMode << kEffectDrawModeShift);
  return n;
}

// Off the floor range or the heightmap gives 0. In battle any negative height gives -1 and others
// height/6 (30 gives 5); outside battle only negative heights lift, e.g. -13 gives -2, and
// positive ones give 0.
int TerrainLift(int floor, int px, int py) {
  if (floor < 0 || floor >= kFloorCount || px < 0 || py < 0 || px >= kHeightmapWidth ||
      py >= kHeightmapHeight)
    return 0;
  const int v = State().Heightmaps[floor][py * kHeightmapWidth + px];
  if (InBattleMode()) return v < 0 ? -1 : v / 6;
  return v < 0 ? v / 6 : 0;
}

int SpawnEffectAtUnit(const Unit& u, int cell, int drawMode, int offset) {
  const int lift = TerrainLift(u.floor, static_cast<int>(u.x), static_cast<int>(u.y));
  return SpawnEffect(u.x, u.y - static_cast<float>(lift) + static_cast<float>(offset), cell, drawMode,
                     12, u.floor);
}

int SpawnEffectAtCell(int column, int row, int cell, int drawMode, int lifetime, int floor) {
  // The point 8 pixels into the cell on both axes is where the lift is sampled and the effect
  // placed.
  const int px = column * kCellSize + 8, py = row * kCellSize + 8;
  const int lift = TerrainLift(floor, px, py);
  return SpawnEffect(static_cast<float>(px), static_cast<float>(py - lift), cell, drawMode, lifetime,
                     floor);
}

int SpawnSlash(const Unit& u, float px, float py) {
  const int lift = TerrainLift(u.floor, static_cast<int>(px), static_cast<int>(py));
  // Heroes use cells from 112, others from 64, six per facing: a hero with facing 3 gets cell 130.
  const int n = SpawnEffect(px, py - static_cast<float>(lift), ((u.flags & FlagHero) ? 112 : 64) + 6 * (u.facing & 7),
                            0, 6, u.floor);
  if (n >= 0) {
    List()[n].owner = u.id;
    // Zeroed flags leave a slash neither moving nor hitting; it only lasts its 6 steps.
    List()[n].effectFlags = 0;
  }
  return n;
}

int SpawnProjectile(Unit& caster, float targetX, float targetY, int speed, int lifetime, int cell) {
  float sy = caster.y, ty = targetY;
  if (InBattleMode()) {
    // In battle the start is raised by the caster's lift plus 8 and the target by the lift under
    // it, so the flight runs between the raised pictures.
    sy -= static_cast<float>(TerrainLift(caster.floor, static_cast<int>(caster.x), static_cast<int>(caster.y)) + 8);
    ty -= static_cast<float>(TerrainLift(caster.floor, static_cast<int>(targetX), static_cast<int>(targetY)));
  }
  // The casting pose: attack pose, no path, cooldown 4, melee lock 8, recovery 10, stopped.
  caster.flags |= kAttackKindMask;
  // The pose is set before the spawn, so the caster takes it even when the list is full and -1 is
  // returned.
  caster.pathHi = caster.pathLo = 0;
  caster.pathSteps = 0;
  caster.cooldown = 4;
  caster.meleeLock = 8;
  caster.recovery = 10;
  caster.curSpeed = 0.0f;
  const int n = SpawnEffect(caster.x, sy, cell, 0, lifetime, caster.floor);
  if (n < 0) return -1;
  EffectEntry& e = List()[n];
  e.owner = caster.id;
  e.targetX = ToList(targetX);
  e.targetY = ToList(ty);
  e.speed = static_cast<uint8_t>(speed);
  // Replaces the flags SpawnEffect set, so a projectile always uses draw mode 0.
  e.effectFlags = EffectMoving | EffectHits;
  return n;
}

void SetEffectStrikeHandler(EffectStrikeFn handler) { g_strike = handler; }

void UpdateEffects(int paused) {
  EffectEntry* list = List();
  // Count() is reread each pass because FreeEntry can lower it during the loop.
  for (uint32_t n = 0; n < Count() && n < kEffectSlots; ++n) {
    EffectEntry& e = list[n];
    if (e.lifetime == 0) continue;
    if (paused && (e.effectFlags & (EffectMoving | EffectHits))) continue;
    const int mx = e.x + 64, my = e.y + 64;
    const int column = mx / kCellSize, row = my / kCellSize;
    if (column < 0 || row < 0 || column >= kGridWidth || row >= kGridHeight) {
      FreeEntry(n);
      continue;
    }
    if (e.effectFlags & EffectHits) {
      // An entry that hits always strikes on its last step, even when it has reached nothing.
      bool strikes = e.lifetime == 1;
      if (!strikes) {
        if (e.owner) {
          strikes = EnemyNear(e, mx, my);
        } else if (e.floor >= 0 && e.floor < kFloorCount) {
          // Without an owner, any occupant count in the cell is a strike. A plain projectile that
          // reaches rock after its first step vanishes without striking.
          const Cell& c = CellAt(State().CurrentFloor, column, row);
          strikes = (c.bits & kCellCountMask) != 0;
          if (!strikes && (e.effectFlags & EffectPlainProjectile) && (c.bits & kCellRock) && e.age != 0) {
            FreeEntry(n);
            continue;
          }
        }
      }
      if (strikes) {
        // The entry is copied and freed before the handler runs, so the handler can spawn an
        // explosion into the same slot.
        const EffectEntry struck = e;
        FreeEntry(n);
        if (g_strike) g_strike(struck);
        continue;
      }
    }
    if (--e.lifetime == 0) {
      FreeEntry(n);
      continue;
    }
    ++e.age;
    if (e.effectFlags & EffectMoving) {
      const float dx = static_cast<float>(e.targetX - e.startX);
      const float dy = static_cast<float>(e.targetY - e.startY);
      const float length = std::sqrt(dx * dx + dy * dy);
      if (length > 0.0f) {
        // The position is rebuilt from the start each step rather than added up, so rounding does
        // not accumulate. From (0,0) toward (30,40), speed 5 at age 2 travels 10 and sits at
        // (6,8). An entry whose start equals its target never moves.
        const float travelled = static_cast<float>(e.speed) * static_cast<float>(e.age);
        e.x = static_cast<int16_t>(e.startX + static_cast<int>(dx / length * travelled));
        e.y = static_cast<int16_t>(e.startY + static_cast<int>(dy / length * travelled));
      }
    }
  }
}

void StartCounterFlash(int counter, bool gain) {
  // Counters other than 0..2 are ignored.
  if (counter < 0 || counter > 2) return;
  CounterFlashState& flash = Run().CounterFlash[counter];
  flash.timer = kFlashSteps;
  flash.colour = gain ? kFlashGainColour : kFlashLossColour;
}

void ClearEffectsAndFlashes() {
  std::memset(List(), 0, sizeof State().EffectList);
  Count() = 0;
  std::memset(Run().CounterFlash, 0, sizeof Run().CounterFlash);
}

MessageTicker& Ticker() { return g_ticker; }
void ClearTicker() { std::memset(&g_ticker, 0, sizeof g_ticker); }

int TickerAdd(int line, int textWidth, int gameSpeed) {
  if (line < 0 || line >= kTickerLines) line = 0;
  const int length = static_cast<int>(strnlen(g_ticker.lines[line], kTickerLineSize));
  // Longer lines stay longer and faster game speeds shorten them, never below 1: 20 characters at
  // speed 3 give 56.
  int timer = length + 48 - 4 * gameSpeed;
  if (timer < 1) timer = 1;
  g_ticker.entries[line].timer = g_ticker.entries[line].start = static_cast<uint16_t>(timer);
  g_ticker.entries[line].boxWidth = static_cast<uint16_t>(textWidth + 16);
  g_ticker.next = line + 1 >= kTickerLines ? 0 : line + 1;
  return g_ticker.next;
}
