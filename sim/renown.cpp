/*
 * Keeps the Renown, Funds and Essence counters and turns kills into rewards. Every counter change
 * goes through AddRenown or AddCounter, which clamp the value and start the counter's flash.
 * KillRewards counts the kill and, for a hero victim, lets HeroKilled pay Funds and Essence and
 * take Renown for an unhappy death; a hero that kills a monster gains exploits and satisfaction.
 * UnitForce and SideForce sum stats into a strength figure, and RankUpdate maps Renown to a world
 * rank and announces each new better tier. g_battleEssenceCycle carries over from one battle kill
 * to the next.
 */
#include "sim/renown.h"

#include <algorithm>
#include <bit>

#include "dungeon/content_names.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "render/geometry.h"
#include "sim/combat.h"
#include "sim/effects.h"
#include "sim/growth.h"
#include "sim/sim_common.h"
#include "sim/sim_events.h"

namespace {

// Tier boundaries, where a higher tier means a better rank: rank 750 fails 1500 and 1000 and
// passes 500, so it is tier 3, announced as "top" RankThresholds[2], which is 1000. Rank 1 passes
// only -1, giving tier 9.
constexpr int RankThresholds[10] = {2000, 1500, 1000, 500, 100, 10, 3, 2, 1, -1};

// Battle-mode kills that pay no Essence: every third one pays 1.
int g_battleEssenceCycle = 0;

int Tier(int rank) {
  if (rank > 2000) return 0;
  for (int i = 1; i < 10; ++i)
    if (RankThresholds[i] < rank) return i;
  return 9;
}

// Saturates at UINT32_MAX instead of wrapping to 0.
void CountUp(uint32_t& stat) {
  if (stat != UINT32_MAX) ++stat;
}

void AddCounter(int16_t& counter, int d, int which) {
  if (d == 0) return;
  // The int16 is promoted to int before the add, so the sum cannot overflow before the clamp. The
  // flash follows the sign of d even when the clamp leaves the value unchanged.
  counter = static_cast<int16_t>(std::clamp(counter + d, 0, 9999));
  StartCounterFlash(which, d > 0);
}

void HeroKilled(Unit& victim) {
  GameState& s = State();
  const int tier = (victim.hero.heroBits & kHeroTierMask) >> kHeroTierShift;
  const int sat = victim.hero.satisfaction;
  const int kind = victim.kind;
  const bool battle = InBattleMode();
  // For example, Renown 300 and a tier-1 hero gives 1300.
  const int g = s.Renown + 1000 * tier;
  // The unhappy limit is satisfaction 100 while g is below 10000, and 142 above that. Battle mode
  // never takes Renown.
  if (sat < 1000 / (g < 10000 ? 10 : 7) && !battle) {
    // For example, g 300 and satisfaction 40 give min(31, 6) = 6, then tier 0 multiplies by 1, so
    // Renown drops by 6.
    int o = std::max(1, std::min(g / 10 + 1, (100 - sat) / 10));
    if (g > 4999) o = AddPercent(o, (g / 5000) * (69 - kind) * 2);
    o *= tier + 1;
    AddRenownFor(CauseDiedUnhappy, -o);
    Events().Message(370, MessageArgs().Int(victim.floor + 1).Int(-o));
  }
  int e = KindDefs[kind].costEssence;
  // Tiers 0..3 only. Satisfaction 333..665 (or tier 3) adds 1; tier 0 or 1 above 999 adds 3; the
  // rest add 2.
  if (sat > 332 && tier < 4) {
    if (sat < 666 || tier > 2) e += 1;
    else if (tier < 2 && sat > 999) e += 3;
    else e += 2;
  }
  // For example, force 2500 at tier 1 pays 12 plus the kind's Funds cost.
  int f = UnitForce(victim) / 100 / (tier + 1) + KindDefs[kind].costFunds;
  if (battle) {
    e /= 3;
    f = std::max(1, f / 3);
    // A kill that pays no Essence still pays 1 on every third such kill.
    if (e == 0) {
      g_battleEssenceCycle = (g_battleEssenceCycle + 1) % 3;
      if (g_battleEssenceCycle == 0) e = 1;
    }
  } else {
    if (victim.group) {
      Group& party = GroupById(victim.group);
      party.sumSatisfaction = static_cast<uint16_t>(party.sumSatisfaction - victim.hero.satisfaction);
      party.sumExploits = static_cast<uint16_t>(party.sumExploits - victim.hero.exploits);
    }
    CountResearchKill(kind);
    // Kinds from KindGenreiKnight on end the boss visit. They also flag completion only if the
    // dungeon was not completed before.
    if (kind >= KindGenreiKnight) {
      s.BossFlags &= ~(BossGenreiAbout | BossSpirialAbout | BossPartyInside);
      s.BossCooldown = 255;
      Events().MusicChanged();
      Events().Message(369, MessageArgs().Str(KindName(kind)));
      if (!(s.CompletedBits & kCompletedBit)) s.BossFlags |= BossCompletion;
    }
  }
  AddFunds(f);
  AddEssence(e);
}

}  // namespace

void AddRenown(int d) {
  if (d == 0) return;
  GameState& s = State();
  s.Renown = std::clamp(s.Renown + d, 0, 999999);
  s.ProgressFlags |= ProgressRenownChanged;
  if (static_cast<uint32_t>(s.Renown) > s.Stats[StatBestRenown]) s.Stats[StatBestRenown] = s.Renown;
  StartCounterFlash(CounterRenown, d > 0);
}

// The chronicle gets the change after clamping: Renown 5 with d = -10 records -5.
void AddRenownFor(RenownCause cause, int d) {
  const int before = State().Renown;
  AddRenown(d);
  ChronicleRenown(cause, State().Renown - before);
}

void AddFunds(int d) { AddCounter(State().Funds, d, CounterFunds); }
void AddEssence(int d) { AddCounter(State().Essence, d, CounterEssence); }

int UnitWorth(int kind, int level) {
  // For example, rank 3 at level 4 gives 4 * 1.0 = 4.
  const float w = static_cast<float>(KindDefs[kind].rank + 1) * (static_cast<float>(level) * 0.1f + 0.6f);
  return std::max(1, static_cast<int>(w));
}

void KillRewards(Unit* killer, Unit& victim) {
  GameState& s = State();
  // Any kill moves the unfinished tutorial from step 9 to step 10.
  if (!(s.ProgressFlags & ProgressTutorialDone) && s.TutorialStep == 9) s.TutorialStep = 10;
  CountUp(s.Stats[SideOf(victim)]);
  if (IsHero(victim)) HeroKilled(victim);
  if (killer && IsHero(*killer) && !IsHero(victim) && !InBattleMode()) {
    // Grade 0 gives 125 exploits and grade 3 gives 200.
    AddExploits(*killer, 1000 / (8 - Grade(victim)));
    // Positive only when the victim's rank, grade and level at least match the killer's rank and
    // level.
    const int f = RankOf(victim) + Grade(victim) + victim.level - RankOf(*killer) - killer->level + 1;
    if (f > 0) {
      const int h = 50 * std::min(f, 4);
      // Below Renown 3000 the gain scales with the distance to 5000. Renown 1000 with f = 2 gives
      // h = 100 and 4000 * 101 / 1000 = 404.
      const int gain = s.Renown > 2999
                           ? h
                           : static_cast<int>(static_cast<float>(5000 - s.Renown) * static_cast<float>(h + 1) / 1000.0f);
      AddSatisfaction(*killer, gain, 0);
    }
  }
}

int UnitForce(const Unit& u) {
  const int speedBonus = IsHero(u) ? ItemDefs[u.equipment].speedBonus : 0;
  int force = u.mpMax + u.maxHp +
              2 * (u.attack + u.defence + u.magic + u.spirit + u.speed + speedBonus + AttackBonus(u) +
                   DefenceBonus(u) + MagicBonus(u) + SpiritBonus(u));
  if (!IsHero(u)) {
    force += 2 * (u.monster.bonusRegenHp + u.monster.bonusRegenMp + u.monster.bonusRevive);
    // Each of the low 11 skill bits adds 5, so three skills add 15.
    force += 5 * std::popcount(static_cast<unsigned>(u.skills & 0x7FF));
  }
  return force;
}

int SideForce(int side, int livingOnly) {
  GameState& s = State();
  const bool battle = InBattleMode();
  int sum = 0;
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    const Unit& u = s.UnitTable[id];
    if (!InUse(u) || SideOf(u) != side) continue;
    // livingOnly skips the dead and, in battle, units without FlagBattle.
    if (livingOnly && (u.hp <= 0 || (battle && !(u.flags & FlagBattle)))) continue;
    sum += UnitForce(u);
  }
  if (side == 0 && sum > 0 && static_cast<uint32_t>(sum) > s.Stats[StatBestForce]) s.Stats[StatBestForce] = sum;
  return sum;
}

int RankUpdate() {
  GameState& s = State();
  uint32_t& scale = s.Stats[StatRankScale];
  const int best = static_cast<int32_t>(s.Stats[StatDungeonRank]);
  // While the best rank is under 2000, each call moves the scale by -200..+200 within
  // 60000..65000.
  if (best < 2000) scale = static_cast<uint32_t>(std::clamp(static_cast<int>(scale) + R(400) - 200, 60000, 65000));
  int rank;
  if (s.Renown > static_cast<int>(scale)) {
    rank = 1;
  } else {
    // For example, scale 62000 and Renown 30000 give share 0.5 and rank 1045. Renown between scale
    // - 2000 and scale clamps to 2.
    const float share = static_cast<float>(s.Renown) / static_cast<float>(static_cast<int>(scale) - 2000);
    rank = std::clamp(2090 - static_cast<int>(share * 2090.0f), 2, 2090);
  }
  s.DisplayRank = rank;
  // DisplayRank always follows Renown; only a new best is stored and announced.
  if (rank >= best) return 0;
  s.Stats[StatDungeonRank] = static_cast<uint32_t>(rank);
  const int oldTier = Tier(best), tier = Tier(rank);
  if (tier <= oldTier) return 0;
  Events().Sound(67);
  Events().Message(rank == 1 ? 392 : 391, MessageArgs().Int(RankThresholds[tier - 1]));
  // Only tiers 1 and 3 and rank 1 open a scene; a closed window turns into -1.
  if (tier == 1 || tier == 3 || rank == 1) return Events().RankEvent(tier, rank) < 0 ? -1 : 0;
  return 0;
}
