/*
 * Runs traps. TrapStep is called for each finished trap on alternate steps. While the trap is
 * idle, a hero coming within reach arms it for activeTime*8 visits. While it is armed, each
 * suitable unit in reach that has no immunity for the trap's slot is either let through by
 * TrapSense or hit through Spring. Spring applies the kind's effect, sets that unit's immunity and
 * reports a sound and the damage. Only the last sound asked for plays, once per visit and only on
 * the shown floor. A mine also carves a crater, and the floor change is announced once after the
 * loop.
 */
#include "sim/traps.h"

#include <algorithm>

#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "sim/combat.h"
#include "sim/effects.h"
#include "sim/path.h"
#include "sim/sim_common.h"
#include "sim/sim_events.h"

namespace {

// The order follows the trap definitions' content index.
enum TrapKind { HumanPinch = 0, FloorSpike, Arrow, Flame, Blizzard, Mine, MpKill };

// What a trap did to one unit: the sound effect slot it asks for (0 none) or a
// named sound, and whether the unit takes the trap's damage.
struct TrapHit {
  int sound = 0;
  const char* named = nullptr;
  bool damages = true;
  int damage = 0;
};

// The carving is done on the trap's floor, and the floor that was bound before is bound again
// afterwards.
void Crater(const Unit& u, int floor) {
  const int previous = State().CurrentFloor;
  BindCurrentFloor(floor);
  const int maxValue = 90 + R(2);
  SetCarveLimits(maxValue, -160 + R(2));
  const int px = static_cast<int>(u.x), py = static_cast<int>(u.y);
  for (int i = 0; i < 2; ++i) RoughDiamond(px, py, 100 + R(20), -1);
  const int w = 80 + R(20);
  ShrinkingRect(px, py, w, 80 + R(20), -1);
  BindCurrentFloor(previous);
}

TrapHit Spring(Installation& trap, Unit& u) {
  const TrapDef& def = TrapDefs[trap.content];
  // Traps whose trapSlot has the same remainder mod 3 share this immunity counter.
  uint8_t& immunity = u.trapImmunity[trap.trapSlot % 3];
  TrapHit hit;
  hit.damage = def.damage;
  switch (trap.content) {
    case HumanPinch: {
      const int r = R(4);
      // The unit is held for 30+r steps and melee-locked one step longer. It faces a random
      // heading of about 0 to 6.28 radians, with its path cleared. Its immunity ends 2 steps
      // before the hold does.
      u.cooldown = static_cast<uint8_t>(30 + r);
      u.meleeLock = static_cast<uint8_t>(31 + r);
      u.heading = static_cast<float>(R(628)) / 100.0f;
      u.curSpeed = 0.0f;
      ClearPath(u);
      immunity = static_cast<uint8_t>(u.cooldown - 2);
      hit.sound = 29;
      break;
    }
    case FloorSpike:
      SpawnEffectAtUnit(u, 384, 1, -6);
      immunity = static_cast<uint8_t>(30 + R(4));
      hit.sound = 14;
      break;
    case Arrow:
      if (OnShownFloor(u.floor)) Events().Sound(34 + u.id % 3);
      immunity = static_cast<uint8_t>(30 + R(4));
      hit.sound = 15;
      break;
    case Flame:
      // A monster with skill bit 8 takes no flame damage or burning; with bit 9 it is likewise
      // spared by ice. It still gains the immunity.
      if (!IsHero(u) && (u.skills & (1u << 8))) {
        hit.damages = false;
      } else {
        u.flags = (u.flags & ~kStateMask) | StateBurning;
        u.stateTimer = static_cast<uint8_t>(42 + R(6));
        SpawnEffectAtUnit(u, 324, 0, 0);
      }
      immunity = static_cast<uint8_t>(30 + R(4));
      hit.sound = 11;
      break;
    case Blizzard:
      if (!IsHero(u) && (u.skills & (1u << 9))) {
        hit.damages = false;
      } else {
        const bool wasFrozen = (u.flags & StateFrozen) != 0;
        u.flags = (u.flags & ~kStateMask) | StateFrozen;
        u.stateTimer = static_cast<uint8_t>(54 + R(6));
        // The freeze effect and sound come only on a fresh freeze; freezing an already frozen unit
        // just restarts its timer.
        if (!wasFrozen) {
          SpawnEffectAtUnit(u, 360, 0, 0);
          hit.named = "DATA\\freeze.ogg";
        }
      }
      immunity = static_cast<uint8_t>(30 + R(4));
      break;
    case Mine:
      SpawnEffectAtUnit(u, 348, 0, 0);
      // Mine damage is reduced by spirit plus the spirit bonus and never goes below 0. For
      // example, damage 50 with spirit 12 and bonus 3 deals 35.
      hit.damage = std::max(0, def.damage - (u.spirit + SpiritBonus(u)));
      Crater(u, trap.floor);
      immunity = 30;
      hit.sound = 78;
      break;
    case MpKill:
      SpawnEffectAtUnit(u, 300, 1, -3);
      // Drains 2 MP, or empties MP when 1 or less is left.
      u.mpCur = static_cast<uint8_t>(u.mpCur <= 1 ? 0 : std::min<int>(u.mpMax, u.mpCur - 2));
      hit.named = "DATA\\sta_trap.ogg";
      immunity = static_cast<uint8_t>(30 + R(4));
      break;
    default:
      break;
  }
  return hit;
}

}  // namespace

int TrapSense(const Unit& u, const Installation& trap) {
  // Only kinds with the trap-sense ability can notice traps, and KindGenreiKnight always does. The
  // chance is the kind's base plus the trap's adjustment. For example, kind 24 against a mine has
  // 75 - 15 = 60, so it notices when R(99) < 60.
  if (!(KindOf(u).abilities & AbilityTrapSense)) return 0;
  int chance;
  switch (u.kind) {
    case 20: chance = 65; break;
    case 24: chance = 75; break;
    case 29: chance = 85; break;
    case 32: chance = 95; break;
    case 37: chance = 80; break;
    case KindGenreiKnight: return 1;
    default: chance = 70; break;
  }
  switch (trap.content) {
    case HumanPinch: case Blizzard: chance += 10; break;
    case FloorSpike: case Flame: chance += 5; break;
    case Mine: chance -= 15; break;
    default: break;
  }
  return R(99) < chance ? 1 : 0;
}

void TrapStep(Installation& trap) {
  GameState& s = State();
  const TrapDef& def = TrapDefs[trap.content];
  const int radius = TrapRadii[def.radiusIndex];
  bool everyone = false;
  int reach;
  const bool wasActive = trap.activeTimer > 0;
  if (wasActive) {
    // The last active visit disarms the trap. Progress 0 sends it back through building, and
    // through its cost, in InstallationsStep.
    if (--trap.activeTimer == 0) {
      trap.progress = 0;
      return;
    }
    // Targets 1 means every unit. Targets 2 brings in monsters only when R(99) <= 9 on a visit.
    // Any other value means heroes only.
    everyone = def.targets == 1 || (def.targets == 2 && R(99) <= 9);
    reach = radius + 12;
  } else {
    // An idle trap does nothing while the floor's counter at index 1 is 0. Idle reach is radius +
    // 10, active reach radius + 12.
    if (s.FloorCounters[trap.floor][1] == 0) return;
    reach = radius + 10;
  }
  const int cx = trap.x * kCellSize + 8, cy = trap.y * kCellSize + 8;
  const int slot = trap.trapSlot % 3;
  int lastSound = 0;
  const char* lastNamed = nullptr;
  bool mined = false;
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    Unit& u = s.UnitTable[id];
    if (!InUse(u) || u.hp <= 0 || u.trapImmunity[slot] != 0 || u.floor != trap.floor) continue;
    if (!everyone && !IsHero(u)) continue;
    if (u.stagger != 0 || IsOutside(u)) continue;
    const int dx = static_cast<int>(u.x) - cx, dy = static_cast<int>(u.y) - cy;
    if (dx * dx + dy * dy > reach * reach) continue;
    // The first unit found in reach arms the trap and plays the trigger sound; that same unit is
    // then handled below.
    if (trap.activeTimer == 0) {
      trap.activeTimer = static_cast<uint8_t>(def.activeTime * 8);
      if (OnShownFloor(trap.floor)) Events().SoundFileByIndex(def.triggerSound);
    }
    if (TrapSense(u, trap)) {
      // A unit that notices the trap is not hit and gets 30 steps of immunity.
      u.trapImmunity[slot] = 30;
    } else {
      const TrapHit hit = Spring(trap, u);
      // A later unit's request replaces an earlier one, so only one sound plays per visit.
      if (hit.sound) {
        lastSound = hit.sound;
        lastNamed = nullptr;
      } else if (hit.named) {
        lastNamed = hit.named;
        lastSound = 0;
      }
      if (trap.content == Mine) mined = true;
      if (hit.damages && hit.damage > 0) ApplyDamage(nullptr, u, hit.damage, 0);
    }
    // Exploits are credited whether or not the trap was noticed.
    AddExploits(u, def.damage + 1);
  }
  if (OnShownFloor(trap.floor)) {
    if (lastSound) Events().Sound(lastSound);
    else if (lastNamed) Events().NamedSound(lastNamed);
  }
  // The floor change is announced once per visit, however many units a mine hit.
  if (mined) Events().FloorReshaped(trap.floor);
}
