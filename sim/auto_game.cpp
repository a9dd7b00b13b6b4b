/*
 * Plays a seeded game with no player input and fills an AutoGameReport from the game state. Each
 * step waits one frame of kit time and runs the simulation. Every kAutoActSteps steps the strategy
 * player acts and a Watcher scans for milestones, while the boss check runs after every step.
 * Watcher keeps a Seen record so that each milestone is written once.
 */
#include "sim/auto_game.h"

#include <cstdio>

#include "dungeon/chronicle.h"
#include "dungeon/units.h"
#include "platform/kit.h"
#include "resources/options.h"
#include "sim/auto_player.h"
#include "sim/player_actions.h"
#include "sim/sim_common.h"
#include "sim/sim_script.h"
#include "sim/sim_step.h"

namespace {

// The virtual time one simulation step takes (a frame).
constexpr int64_t kStepUs = 32258;
// Rank thresholds, best last, where a lower rank is better. A jump from rank 500 to 57 passes 1000
// and 100 in one look and adds both milestones at the same step.
constexpr int kRankBands[4] = {1000, 100, 10, 1};

// What has been reached so far, to notice each milestone once.
struct Seen {
  // Bit per floor already reported; bit 0 starts set, so floor 0 is never announced.
  uint8_t floors = 1;
  // Each level gained adds its own milestone: going from 1 to 3 reports levels 2 and 3.
  int research = 1;
  int rankBand = 0;
  bool kinds[kKindCount] = {};
  bool hatched = false;
  bool bossLeft = false;
};

class Watcher {
 public:
  explicit Watcher(AutoGameReport* report) : report_(report) {}

  void Look(uint32_t step) {
    const GameState& s = State();
    for (int f = 1; f < kFloorCount; ++f)
      if ((s.UnlockedFloors & (1u << f)) && !(seen_.floors & (1u << f))) {
        seen_.floors |= static_cast<uint8_t>(1u << f);
        Add(step, "floor %d opened", f + 1);
      }
    while (seen_.research < s.ResearchLevel) Add(step, "research level %d", ++seen_.research);
    while (seen_.rankBand < 4 && s.Stats[StatDungeonRank] <= static_cast<uint32_t>(kRankBands[seen_.rankBand])) {
      if (kRankBands[seen_.rankBand] == 1) Add(step, "rank 1");
      else Add(step, "rank top %d", kRankBands[seen_.rankBand]);
      ++seen_.rankBand;
    }
    for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
      const Unit& u = s.UnitTable[id];
      if (!InUse(u) || IsHero(u) || seen_.kinds[u.kind]) continue;
      seen_.kinds[u.kind] = true;
      // The first dragon of either kind counts as the first hatching, recorded just before its
      // kind's own milestone.
      if ((u.kind == KindDragon || u.kind == KindVasterDragon) && !seen_.hatched) {
        seen_.hatched = true;
        Add(step, "first hatching");
      }
      Add(step, "first %s", KindDefs[u.kind].name);
    }
    LookForBoss(step);
  }

  // Notices the boss party's flag changing since the last step, so a short visit between act
  // rounds is still seen. Only the first arrival is logged, though bossVisits counts each one; a
  // departure is a defeat when the completed bit is set.
  void LookForBoss(uint32_t step) {
    const GameState& s = State();
    const bool inside = (s.BossFlags & BossPartyInside) != 0;
    if (inside && !bossInside_) {
      if (report_->bossVisits++ == 0) Add(step, "boss arrives");
    } else if (!inside && bossInside_) {
      if (s.CompletedBits & kCompletedBit) Add(step, "boss defeated");
      else if (!seen_.bossLeft) Add(step, "boss left alive");
      seen_.bossLeft = true;
    }
    bossInside_ = inside;
  }

  // Text longer than the 64-byte buffer is cut short by snprintf.
  void Add(uint32_t step, const char* format, int value = 0) {
    char what[64];
    std::snprintf(what, sizeof what, format, value);
    report_->milestones.push_back({what, step});
  }
  void Add(uint32_t step, const char* format, const char* value) {
    char what[64];
    std::snprintf(what, sizeof what, format, value);
    report_->milestones.push_back({what, step});
  }

 private:
  AutoGameReport* report_;
  Seen seen_;
  bool bossInside_ = false;
};

// One timeline row from the current state; satisfied heroes are the sum of two chronicle causes.
AutoTimelineRow Row(uint32_t minute) {
  const GameState& s = State();
  int heroesInside = 0;
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    const Unit& u = s.UnitTable[id];
    if (InUse(u) && IsHero(u) && !IsOutside(u)) ++heroesInside;
  }
  const Chronicle& c = TheChronicle();
  return {minute,
          s.Renown,
          s.DisplayRank,
          s.Funds,
          s.Essence,
          s.TreasureWorth,
          MonsterCount(),
          heroesInside,
          s.Stats[StatHeroesKilled],
          c.totals[CauseLeftSatisfied].count + c.totals[CauseGaveUpPleased].count,
          s.ResearchLevel};
}

// Count and highest level of each non-hero kind from kind 1 upward, as "A x3 (level 5), B x1
// (level 2)".
std::string MonsterSummary() {
  const GameState& s = State();
  int count[kKindCount] = {}, top[kKindCount] = {};
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    const Unit& u = s.UnitTable[id];
    if (!InUse(u) || IsHero(u)) continue;
    ++count[u.kind];
    if (u.level > top[u.kind]) top[u.kind] = u.level;
  }
  std::string text;
  for (int k = 1; k < kKindCount; ++k) {
    if (!count[k]) continue;
    char part[64];
    std::snprintf(part, sizeof part, "%s%s x%d (level %d)", text.empty() ? "" : ", ", KindDefs[k].name, count[k], top[k]);
    text += part;
  }
  return text;
}

}  // namespace

// The report is cleared first, so a reused report keeps nothing from an earlier game.
int PlayAutoGame(uint32_t seed, int difficulty, int minutes, bool timeline, AutoGameReport* report) {
  *report = AutoGameReport{};
  if (StartScriptedGame(seed) < 0) return -1;
  Options.optionFlags = WithDifficulty(Options.optionFlags, difficulty);
  AutoPlayerStart();
  Watcher watcher(report);
  const uint32_t total = static_cast<uint32_t>(minutes) * kStepsPerGameMinute;
  for (uint32_t step = 0; step < total; ++step) {
    if (step % kAutoActSteps == 0) {
      AutoPlayerAct();
      watcher.Look(step);
    }
    // Taken before the step, so minute 2's row shows the state after 2 × kStepsPerGameMinute
    // steps.
    if (timeline && step % kStepsPerGameMinute == 0) report->timeline.push_back(Row(step / kStepsPerGameMinute));
    KitSleepUs(kStepUs);
    const int r = SimStep();
    watcher.LookForBoss(step + 1);
    report->steps = step + 1;
    // A nonzero result from SimStep ends the game early, and steps already counts that step.
    if (r != 0) break;
  }
  // A last look catches milestones reached since the final act round.
  watcher.Look(report->steps);
  report->completed = (State().CompletedBits & kCompletedBit) != 0;
  report->monsters = MonsterSummary();
  if (report->completed) report->milestones.push_back({"completed", report->steps});
  return 0;
}
