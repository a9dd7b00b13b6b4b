// The visual effects list (hit sparks, explosions, slashes, spell projectiles),
// the counter flashes and the message ticker's timing. The list lives in the
// game-state block, so effects survive saving and loading; the simulation fills
// it and the map view draws it.
#pragma once

#include <cstdint>

#include "dungeon/records.h"

// effectFlags bits.
constexpr uint8_t EffectMoving = 1u << 0;
constexpr uint8_t kEffectDrawModeShift = 1, kEffectDrawModeMask = 7u << 1;
constexpr uint8_t EffectHits = 1u << 4;
// A hitting projectile with this bit vanishes in rock; any moving entry with it
// is drawn as its one plain cell (the rising damage digits are such entries).
constexpr uint8_t EffectPlainProjectile = 1u << 5;

// Every spawn takes the first free entry (or the one after the last used one)
// and returns its index; when all entries are in use the spawn is dropped and
// -1 is returned. Positions are map pixels of the effect's floor.
int SpawnEffect(float x, float y, int cell, int drawMode, int lifetime, int floor);
// At the unit, raised by the terrain lift there, plus offset; lifetime 12.
int SpawnEffectAtUnit(const Unit& u, int cell, int drawMode, int offset);
int SpawnEffectAtCell(int column, int row, int cell, int drawMode, int lifetime, int floor);
// The attack slash of a unit at (px, py): its side's slash cells by facing.
int SpawnSlash(const Unit& u, float px, float py);
// A spell flying from the caster toward (targetX, targetY); puts the caster
// into its casting pose.
int SpawnProjectile(Unit& caster, float targetX, float targetY, int speed, int lifetime, int cell);

// How far a picture at the map pixel is raised over the terrain of the floor.
int TerrainLift(int floor, int px, int py);

// Called when a hitting entry strikes (before it is freed): the simulation
// deals the damage and leaves the explosion.
using EffectStrikeFn = void (*)(const EffectEntry& entry);
void SetEffectStrikeHandler(EffectStrikeFn handler);

// Ages every entry, moves projectiles and lets hitting ones strike. With
// paused set, moving and hitting entries are left alone.
void UpdateEffects(int paused);

// --- Counter flashes (Renown, Funds, Essence) --------------------------------
enum CounterId { CounterRenown = 0, CounterFunds = 1, CounterEssence = 2 };
constexpr uint16_t kFlashGainColour = 28483;
constexpr uint16_t kFlashLossColour = 30755;
constexpr int kFlashSteps = 30;
void StartCounterFlash(int counter, bool gain);
// Empties the effects list and stops the counter flashes.
void ClearEffectsAndFlashes();

// --- Message ticker ------------------------------------------------------------
constexpr int kTickerLines = 14;
constexpr int kTickerLineSize = 256;
struct TickerEntry {
  uint16_t timer;
  uint16_t start;
  uint16_t boxWidth;
  uint16_t reserved;
};
struct MessageTicker {
  char lines[kTickerLines][kTickerLineSize];
  TickerEntry entries[kTickerLines];
  int next;
};
MessageTicker& Ticker();
void ClearTicker();
// The caller has written the text into line `line` and measured it (text font
// 0, pixels); starts its timer and returns the next line index.
int TickerAdd(int line, int textWidth, int gameSpeed);
