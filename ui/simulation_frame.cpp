#include "ui/simulation_frame.h"

#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "platform/kit.h"
#include "render/renderer.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/input.h"
#include "sim/effects.h"
#include "sim/sim_step.h"
#include "ui/dungeon_screen.h"
#include "ui/game_screen.h"

namespace {
constexpr int kHitVoiceFirst = 29, kHitVoiceLast = 32;

// Hit flashes and attack poses of the units in play, gathered over the steps
// of a frame: the mark of the last unit on the shown floor (1 monster, 2 hero).
struct Marks {
  int hit = 0, attack = 0;
};

void CollectMarks(Marks& marks) {
  GameState& s = State();
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    Unit& u = s.UnitTable[id];
    const bool inPlay = (u.flags & FlagBattle) || (u.group != 0 && !(GroupById(u.group).state & GroupWaitingOutside));
    if (u.id == 0 || !inPlay) continue;
    const int mark = IsHero(u) ? 2 : 1;
    const bool shown = u.floor == s.ShownFloor;
    if (u.flags & FlagHit) {
      u.flags &= ~FlagHit;
      if (shown) marks.hit = mark;
    } else if (u.flags & kAttackKindMask) {
      u.flags &= ~kAttackKindMask;
      if (shown) marks.attack = mark;
    }
  }
}

void PlayHitSounds(const Marks& marks) {
  DungeonScreenState& d = DungeonScreen();
  if (!marks.hit) {
    d.hitVoices = 0;
  } else if (d.hitVoices != 0 && (Run().SimTick & 1)) {
    const int r = KitRandom(3);
    int voice = kHitVoiceFirst + r;
    if (voice == d.lastVoice) {
      voice = kHitVoiceFirst + 1 + r;
      if (voice > kHitVoiceLast) voice = kHitVoiceFirst;
    }
    d.lastVoice = static_cast<int8_t>(voice);
    PlayEffect(voice);
    ++d.hitVoices;
  } else {
    PlayEffect(marks.hit == 1 ? 15 : 14);
    ++d.hitVoices;
  }
  if (marks.attack) PlayEffect(38);
}
}  // namespace

int UnitAtPointer(float* px, float* py) {
  const int floor = State().ShownFloor;
  *px = static_cast<float>(Input.mouseX + MapScrollX - MapView.x);
  *py = static_cast<float>(Input.mouseY + MapScrollY - MapView.y);
  *py += static_cast<float>(TerrainLift(floor, static_cast<int>(*px), static_cast<int>(*py)) + 8);
  return UnitAtPixel(*px, *py, floor);
}

int SimulationFrame() {
  Marks marks;
  const int steps = Run().GameSpeed;
  for (int i = 0; i < steps; ++i) {
    // The loop ticked the clock once for this frame; each further step ticks
    // it again, so animations run at the simulation's pace.
    if (i > 0) TickFrameClock();
    const int r = SimStep();
    if (r != 0) return r;
    CollectMarks(marks);
  }
  PlayHitSounds(marks);
  return 0;
}
