/*
 * Grows units: LevelUp applies per-level stat gains, and GainExperience turns a kill into
 * experience at 1000 points per level. For monsters it also raises the progress flags and messages
 * for training, breeding, the level cap and eggs. Training offers, breeding, hatching and research
 * kill counting live here too. Monster level-ups and training offers reseed KitSeedRandom from the
 * monster's own values, so the same monster at the same level or training count gets the same
 * draws. Afterwards the seed is taken back from the clock.
 */
#include "sim/growth.h"

#include <algorithm>

#include "dungeon/content_names.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "render/geometry.h"
#include "sim/combat.h"
#include "sim/sim_common.h"
#include "sim/sim_events.h"

namespace {

// Only capped above at 32767; AddByte also keeps bytes at least 1.
uint16_t AddStat(uint16_t v, int d) { return static_cast<uint16_t>(std::min(32767, v + d)); }
uint8_t AddByte(uint8_t v, int d) { return static_cast<uint8_t>(std::clamp(v + d, 1, 255)); }

int HeroTier(const Unit& u) { return (u.hero.heroBits & kHeroTierMask) >> kHeroTierShift; }

void ReseedFromClock() { KitSeedRandom(static_cast<uint32_t>(KitGetTickMs())); }

// A hero's extra growth by the difficulty he was created at; returns the
// extra hit points of this level.
int HeroTierGrowth(Unit& u, int t) {
  const int r = RankOf(u);
  const int rt = r * t;
  // For tier t and rank r the thresholds are r*t plus 30 (MP), 18 (attack), 8 (defence), 14
  // (magic) and 10 (spirit). KindGenreiKnight and KindSpirialKnight face q as an extra check on
  // defence and spirit, except above tier 3. With t 2 and r 1: MP threshold 32, h 60, q 50.
  const int h = 20 * t + 20, q = 60 - 5 * t;
  const bool boss = u.kind >= KindGenreiKnight;
  const int x = boss ? (R(99) < h ? 1 : 0) : 0;
  if (R(99) < rt + 30) u.mpMax = u.mpCur = static_cast<uint8_t>(std::min(255, u.mpMax + 1));
  if (R(99) < rt + 18) u.attack = AddStat(u.attack, boss && R(99) < h ? 2 : 1);
  if (R(99) < rt + 8 && (u.kind != KindGenreiKnight || R(99) >= q || t > 3)) u.defence = AddStat(u.defence, 1);
  if (u.magic > 0 && R(99) < rt + 14) u.magic = AddStat(u.magic, 1);
  // Returns (r+1)*t, plus 1 for kinds from KindGenreiKnight on when x is drawn; with r 1, t 2 and
  // x 1 that is 5 extra hit points.
  const int e = (r + 1) * t + x;
  if (u.spirit > 0 && R(99) < rt + 10 && (u.kind != KindSpirialKnight || R(99) >= q || t > 3))
    u.spirit = AddStat(u.spirit, 1);
  return e;
}


}  // namespace

void LevelUp(Unit& u, int times) {
  const bool monster = !IsHero(u);
  // Stops early at the kind's level cap, so times is an upper bound.
  for (int i = 0; i < times && u.level < LevelCap(u.kind); ++i) {
    int e = 0;
    if (!monster && HeroTier(u) > 0) e = HeroTierGrowth(u, HeroTier(u));
    // Seeding from level plus growthSeed makes a monster's gain at each level repeatable.
    if (monster) KitSeedRandom(static_cast<uint32_t>(u.level + u.monster.growthSeed));
    // Each level refills hp and mpCur to the new maxima; GainExperience restores the old values
    // afterwards.
    u.maxHp = u.hp = static_cast<int16_t>(std::clamp(u.maxHp + e + 1 + (R(99) < 35 ? 1 : 0), 1, 32767));
    // The pre-increment level picks the fixed gains: level 5 gains MP (odd), attack (5%3 is 2) and
    // spirit (5%4 is 1), but not defence or magic. Magic and spirit only grow when already above
    // 0, and zombies never gain MP here.
    if (u.kind != KindZombie && (u.level % 2 == 1 || R(999) < 30))
      u.mpMax = u.mpCur = static_cast<uint8_t>(std::min(255, u.mpMax + 1 + (R(99) < 20 ? 1 : 0)));
    if (u.level % 3 == 2 || R(999) < 30) u.attack = AddStat(u.attack, 1 + (R(99) < 5 ? 1 : 0));
    if (u.level % 5 == 3 || R(999) < 16) u.defence = AddStat(u.defence, 1 + (R(99) < 4 ? 1 : 0));
    if (u.magic > 0 && (u.level % 3 == 1 || R(999) < 28)) u.magic = AddStat(u.magic, 1 + (R(99) < 5 ? 1 : 0));
    if (u.spirit > 0 && (u.level % 4 == 1 || R(999) < 20)) u.spirit = AddStat(u.spirit, 1 + (R(99) < 2 ? 1 : 0));
    ++u.level;
  }
  if (monster && times > 0) ReseedFromClock();
}

void GainExperience(Unit& killer, const Unit& victim) {
  // Dead or capped killers gain nothing.
  if (killer.hp <= 0 || killer.level >= LevelCap(killer.kind)) return;
  GameState& s = State();
  const int vr = RankOf(victim) + Grade(victim);
  int f = victim.level + vr;
  int tier;
  if (IsHero(victim)) {
    f += (victim.kind - 19) / 2 + (victim.kind >= 23 ? 1 : 0);
    tier = HeroTier(victim);
  } else {
    tier = Difficulty();
  }
  int l = vr * 30 + 1;
  const int m = killer.level + RankOf(killer);
  float x;
  int o;
  // A killer above the victim gets 500/(m-f) with o 30, otherwise (f-m+3)*500 with o 60. Killer
  // level 10 rank 0 against a level-8 rank-0 grade-0 monster: x 250, q 300, scale 3, l = 1 + 83 =
  // 84. The unranked bonus below makes it 184, or 284 for a zombie or slime.
  if (m > f) {
    x = 500.0f / static_cast<float>(m - f);
    o = 30;
  } else {
    x = static_cast<float>(f - m + 3) * 500.0f;
    o = 60;
  }
  int q = m * o;
  // A remainder of 5 or more rounds q up to the next hundred; a smaller one is dropped by the
  // division.
  if (q % 100 >= 5) q = q - q % 100 + 100;
  const int scale = std::max(1, q / 100);
  l += static_cast<int>(x / static_cast<float>(scale));
  const int k = RankOf(killer);
  if (k > 0) {
    l -= 10 * k;
  } else if (l < 1000) {
    l += 100;
    if (killer.kind == KindZombie || killer.kind == KindSlime) l += 100;
  }
  if (tier > 0) l = AddPercent(l, 30 * tier);
  // A kill always gives at least tier+1 points.
  if (l <= 0) l = tier + 1;

  int total = killer.exp + l;
  killer.flags &= ~FlagLevelled;
  const bool couldBreed = CanBreed(killer), couldTrain = CanTrain(killer);
  int levels = 0;
  const int cap = LevelCap(killer.kind);
  while (total >= 1000) {
    total -= 1000;
    // hp and mpCur are kept across the level so a level gained by a kill does not heal.
    const int16_t hp = killer.hp;
    const uint8_t mp = killer.mpCur;
    LevelUp(killer, 1);
    killer.hp = hp;
    killer.mpCur = mp;
    killer.flags |= FlagLevelled;
    ++levels;
    if (killer.level >= cap) {
      // At the cap up to 999 points are kept. Otherwise one kill gives at most tier/2+2 levels (2
      // at tier 0), and the rest is dropped to 1.
      total = std::min(total, 999);
      break;
    }
    if (levels >= tier / 2 + 2) {
      total = 1;
      break;
    }
  }
  killer.exp = static_cast<uint16_t>(total);
  if (!levels) return;

  killer.flags = (killer.flags & ~kStateMask) | StateLevelGlow;
  killer.stateTimer = 30;
  if (OnShownFloor(killer.floor)) Events().Sound(66);
  if (IsHero(killer)) {
    if (!InBattleMode()) AddSatisfaction(killer, 125, 0);
    if (killer.group) UpdateGroupMeans(killer.group);
    return;
  }
  if (!(s.ProgressFlags & (ProgressLevelUpDue | ProgressLevelUpShown))) s.ProgressFlags |= ProgressLevelUpDue;
  // A battle's field is no floor of the dungeon: its lines name none.
  const bool battle = InBattleMode();
  // couldTrain and couldBreed were taken before the levels, so these messages come only when the
  // kill newly makes the monster trainable or breedable.
  if (!couldTrain && CanTrain(killer)) {
    s.ProgressFlags |= ProgressCanTrain;
    if (battle) Events().Message(474, MessageArgs().Str(KindName(killer.kind)).Int(killer.level));
    else Events().Message(362, MessageArgs().Int(killer.floor + 1).Str(KindName(killer.kind)).Int(killer.level));
  }
  if (!couldBreed && CanBreed(killer)) {
    if (!(s.ProgressFlags & (ProgressBreedingDue | ProgressBreedingShown))) s.ProgressFlags |= ProgressBreedingDue;
    Events().Message(363, MessageArgs());
  }
  if (killer.level >= cap) {
    s.ProgressFlags |= ProgressLevelCap;
    if (battle) Events().Message(475, MessageArgs().Str(KindName(killer.kind)));
    else Events().Message(364, MessageArgs().Int(killer.floor + 1).Str(KindName(killer.kind)));
  }
  if (IsEggKind(killer.kind)) {
    // The floor for the message is read before the monster is reset into the reserve.
    const int floor = killer.floor;
    ResetMonsterForReserve(killer, true);
    killer.post = 0;
    Events().Message(371, MessageArgs().Int(floor + 1));
  }
}

bool CanTrain(const Unit& u) {
  if (IsHero(u)) return false;
  const uint32_t t = TrainingsOf(u);
  // Allowed above level 2 with no trainings, or above level 5 with one; heroes never.
  return u.level > 2 && (t == 0 || (u.level > 5 && t == 1));
}

bool CanBreed(const Unit& u) {
  // A monster that can still train cannot breed.
  return !IsHero(u) && u.level > 4 && u.kind < KindVitalDragon && KindDefs[u.kind].breedPartner1 != 0 &&
         !CanTrain(u);
}

int BreedResultFor(const Unit& a, const Unit& b) {
  if (!CanBreed(a) || !CanBreed(b)) return 0;
  return BreedResult(a.kind, b.kind);
}

int CountPartners(const Unit& u) {
  const GameState& s = State();
  int n = 0;
  // Counts every living monster other than u, from id 1 below the high-water mark, that a breed
  // with u would give a kind.
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    const Unit& o = s.UnitTable[id];
    if (!InUse(o) || o.id == u.id || IsHero(o) || o.hp <= 0) continue;
    if (BreedResultFor(u, o)) ++n;
  }
  return n;
}

int Breed(Unit& a, Unit& b, int kind) {
  const int id = CreateUnit(kind, 0, 1);
  if (!id) return 0;
  Unit& c = UnitById(id);
  const KindDef& def = KindDefs[kind];
  // The sum wraps in 16 bits.
  c.monster.growthSeed = static_cast<uint16_t>(a.monster.growthSeed + b.monster.growthSeed);
  const int markA = static_cast<int>(RankMarkOf(a)), markB = static_cast<int>(RankMarkOf(b));
  const int gradeA = Grade(a), gradeB = Grade(b);
  // Marks are read and taken from both parents before the child is built. The child then gets the
  // mark of the higher-grade parent, or b's on a tie.
  TakeMark(a);
  TakeMark(b);
  c.maxHp = c.hp = static_cast<int16_t>(std::clamp((a.maxHp + b.maxHp) / 2 + def.hp, 1, 32767));
  // Parents' MP bonuses are left out of the average and added back through the summed bonus bytes.
  // Maxima 20 and 10 with bonuses 4 and 0 and a low byte of 3 give 16, then 20 after the child's
  // bonus of 4.
  int mp = std::clamp((a.mpMax + b.mpMax - a.monster.bonusMp - b.monster.bonusMp) / 2 + (def.mp & 0xFF), 0, 255);
  // A child of a parent with MP (or magic, below) keeps at least 1.
  if (mp == 0 && (a.mpMax > 0 || b.mpMax > 0)) mp = 1;
  c.mpMax = c.mpCur = static_cast<uint8_t>(mp);
  c.attack = static_cast<uint16_t>(std::clamp(def.attack + (a.attack + b.attack) / 2, 0, 65535));
  c.defence = static_cast<uint16_t>(std::clamp(def.defence + (a.defence + b.defence) / 2, 0, 32767));
  c.magic = static_cast<uint16_t>(std::clamp(def.magic + (a.magic + b.magic) / 2, 0, 32767));
  c.spirit = static_cast<uint16_t>(std::clamp(def.spirit + (a.spirit + b.spirit) / 2, 0, 32767));
  if (c.magic == 0 && (a.magic > 0 || b.magic > 0)) c.magic = 1;
  c.skills = static_cast<uint16_t>(a.skills | b.skills);
  uint8_t* cb = &c.monster.bonusHp;
  const uint8_t* ab = &a.monster.bonusHp;
  const uint8_t* bb = &b.monster.bonusHp;
  // Ten bytes from bonusHp on are summed per field, capped at 255, so this relies on the
  // MonsterPart field order.
  for (int i = 0; i < 10; ++i) {
    if (i == 4) continue;  // the spare byte between defence and magic
    cb[i] = static_cast<uint8_t>(std::min(255, ab[i] + bb[i]));
  }
  c.mpMax = c.mpCur = static_cast<uint8_t>(std::min(255, c.mpMax + c.monster.bonusMp));
  c.maxHp = c.hp = static_cast<int16_t>(std::min(32767, c.maxHp + c.monster.bonusHp));
  const int childMark = gradeA > gradeB ? markA : markB;
  if (childMark) GiveMark(c, childMark);
  // The parents get their own marks back without taking them from anyone.
  for (auto [parent, mark] : {std::pair<Unit*, int>{&a, markA}, {&b, markB}}) {
    if (!mark) continue;
    SetRankMark(*parent, static_cast<uint32_t>(mark));
    // The extra 40 (mark 1) or 20 raises only maxHp, not hp.
    parent->maxHp = static_cast<int16_t>(std::min(32767, parent->maxHp + (mark == 1 ? 40 : 20)));
  }
  return id;
}

bool HatchReady(const Unit& u) { return IsEggKind(u.kind) && u.level > 1; }

void Hatch(Unit& u) {
  // Other kinds are left unchanged and not revived.
  if (u.kind == KindDragonEgg) u.kind = KindDragon;
  else if (u.kind == KindVasterDragonEgg) u.kind = KindVasterDragon;
  else return;
  ReviveAsKind(u);
}

void TrainingOffer(const Unit& u, TrainingChoice out[2]) {
  // Seeding from the training count, growthSeed and kind makes repeated offers to the same monster
  // identical until it trains.
  KitSeedRandom(static_cast<uint32_t>(TrainingsOf(u) * 1000 + u.monster.growthSeed + u.kind));
  const auto draw = [&u]() {
    TrainingChoice c;
    c.amount = 1 + R(1) + (R(99) < 40 ? 1 : 0);
    if (R(99) > 38) {
      c.type = 11 + R(8);
    } else {
      c.type = R(10);
      if ((c.type == 0 || c.type == 10) && R(99) < 80) c.type = R(19);
      // A skill the unit already knows is replaced by a bonus type from 11 on.
      if (c.type <= 10 && (u.skills & (1u << c.type))) c.type = 11 + R(8);
    }
    if (c.type == 11 || c.type == 12) c.amount *= 2;
    if (c.type == 14 && c.amount > 2) c.amount = 1;
    return c;
  };
  // Both choices are redrawn until their types differ.
  do {
    out[0] = draw();
    out[1] = draw();
  } while (out[0].type == out[1].type);
}

void ApplyTraining(Unit& u, const TrainingChoice& choice) {
  const int a = choice.amount;
  MonsterPart& m = u.monster;
  switch (choice.type) {
    case 11:
      m.bonusHp = AddByte(m.bonusHp, a);
      // Types 11 and 12 raise the maximum at once as well as the bonus byte; types 13..19 only set
      // bonus bytes.
      u.maxHp = static_cast<int16_t>(std::clamp(u.maxHp + a, 1, 32767));
      break;
    case 12:
      m.bonusMp = AddByte(m.bonusMp, a);
      u.mpMax = static_cast<uint8_t>(std::clamp(u.mpMax + a, 1, 255));
      break;
    case 13: m.bonusAttack = AddByte(m.bonusAttack, a); break;
    case 14: m.bonusDefence = AddByte(m.bonusDefence, a); break;
    case 15: m.bonusMagic = AddByte(m.bonusMagic, a); break;
    case 16: m.bonusSpirit = AddByte(m.bonusSpirit, a); break;
    case 17: m.bonusRegenHp = AddByte(m.bonusRegenHp, a); break;
    case 18: m.bonusRegenMp = AddByte(m.bonusRegenMp, a); break;
    case 19: m.bonusRevive = AddByte(m.bonusRevive, a); break;
    default:
      if (choice.type >= 0 && choice.type <= 10) u.skills = static_cast<uint16_t>(u.skills | (1u << choice.type));
      break;
  }
  // Any choice, even an unknown type, counts as a training.
  SetTrainings(u, TrainingsOf(u) + 1);
  ReseedFromClock();
}

void CountResearchKill(int kind) {
  GameState& s = State();
  if (s.ResearchLevel >= kItemDefCount) return;
  const ItemDef& item = ItemDefs[s.ResearchLevel];
  const int classes[2] = {item.researchClass1, item.researchClass2};
  const int needed[2] = {item.researchKills1, item.researchKills2};
  // A class of 0 ends the list; counts stop at the number needed.
  for (int j = 0; j < 2 && classes[j] != 0; ++j)
    if (kind == classes[j] && s.ResearchKills[j] < needed[j]) ++s.ResearchKills[j];
}

int CheckResearch() {
  GameState& s = State();
  if (s.ResearchLevel >= kItemDefCount) return 0;
  const ItemDef& item = ItemDefs[s.ResearchLevel];
  // An item with no first class never completes.
  if (item.researchClass1 == 0) return 0;
  if (s.ResearchKills[0] < item.researchKills1) return 0;
  if (item.researchClass2 != 0 && s.ResearchKills[1] < item.researchKills2) return 0;
  // When the unlock reports a quit, the level and counts are kept, so the next check unlocks it
  // again.
  if (Events().ResearchUnlocked(s.ResearchLevel) < 0) return -1;
  ++s.ResearchLevel;
  s.ResearchKills[0] = s.ResearchKills[1] = 0;
  return 0;
}
