/*
 * Creates, groups, rewards and frees units stored in State's unit table, and builds the two group
 * trees in its group table. Units point at their group and slot, and groups list member ids, so
 * LeaveGroup, JoinGroup and AddSubgroup change both sides together. UnitHighWater, one past the
 * highest id ever taken and kept by CreateUnit and FreeUnit, bounds every scan of the table.
 * Hero-ness comes from the group's side bit on joining, and bonuses come from equipment for heroes
 * and from trained values for monsters.
 */
#include "dungeon/units.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dungeon/content_tables.h"
#include "dungeon/dungeon_hooks.h"
#include "dungeon/dungeon_map.h"
#include "dungeon/heightmap.h"
#include "platform/kit.h"
#include "resources/options.h"

namespace {

int R(int n) { return KitRandom(n); }

// Group 0 and unit 0 both mean "none", so valid ids start at 1.
bool ValidGroup(int g) { return g > 0 && g < kGroupSlots; }
bool ValidUnit(int id) { return id > 0 && id <= kMaxUnitId; }

// The first member four times down from a root: the depth-5 group.
int DepthFiveOf(int root) {
  // The root is at depth 1, so four steps down the first-member chain reach depth 5. A broken
  // chain gives 0.
  int g = root;
  for (int i = 0; i < 4 && ValidGroup(g); ++i) g = GroupById(g).members[0];
  return ValidGroup(g) ? g : 0;
}

// Ids are handed out depth-first from *next, with GroupTreeShape[depth] children under each node,
// and recursion stops at depth 7. AddSubgroup gives each child its parent's depth + 1 and the
// parent's side bit.
void BuildSubtree(int parent, int depth, int* next) {
  if (depth >= 7) return;
  for (int i = 0; i < GroupTreeShape[depth]; ++i) {
    const int child = (*next)++;
    Group& g = GroupById(child);
    // The record is reset before AddSubgroup, because AddSubgroup keeps the info bits it does not
    // set.
    g = Group{};
    g.id = static_cast<uint16_t>(child);
    AddSubgroup(parent, child);
    BuildSubtree(child, depth + 1, next);
  }
}

// Bonus levels of a drawn name; see CreateUnit.
int DrawHeroName(Unit& u) {
  const uint32_t sex = SexOf(u);
  // Sex 1 always draws a female name, sex 0 always a male one, and sexes 2 and 3 pick by a random
  // roll.
  const bool female = sex == 1 || (sex >= 2 && R(99) < 50);
  if (female) {
    u.hero.givenName = static_cast<uint8_t>(R(kFemaleNameCount - 1));
    u.hero.heroBits |= HeroBitFemaleName;
  } else {
    u.hero.givenName = static_cast<uint8_t>(R(kMaleNameCount - 1));
    u.hero.heroBits &= ~HeroBitFemaleName;
  }
  u.hero.surname = static_cast<uint8_t>(R(kSurnameCount - 1));
  // Once more than 50 heroes have been killed, name 1 and surname 1 each add d + 5 bonus levels,
  // and a surname counts the given-name bonus too. At difficulty 2 (d = 4), both rare names give 4
  // + 9 + 5 = 18, and the rare surname alone gives 9.
  if (State().Stats[StatHeroesKilled] > 50) {
    const int d = OptionDifficulty(Options.optionFlags) * 2;
    const int g = u.hero.givenName == 1 ? d + 5 : 0;
    return u.hero.surname == 1 ? d + g + 5 : g;
  }
  // The rare names wait until the dungeon has proven itself.
  if (u.hero.givenName == 1) u.hero.givenName = 2;
  if (u.hero.surname == 1) u.hero.surname = 2;
  return 0;
}

int HeroAge() {
  int age;
  // One branch counts down from 26 and the other counts up from 20, each with extra random steps.
  if (R(99) > 49) {
    age = 26 - R(6);
    if (R(99) < 40) age -= R(4);
    if (R(99) < 30) age -= R(3);
  } else {
    age = 20 + R(10);
    if (R(99) < 40) age += R(10);
    if (R(99) < 30) age += R(10);
  }
  return age;
}

void LoadKindMotion(Unit& u) {
  const KindDef& k = KindDefs[u.kind];
  u.hitRate = static_cast<uint8_t>(k.hitRate);
  u.reach = k.reach;
  u.speed = k.speed;
  // Half the speed is rounded up (speed 5 gives 3), and a speed of 0 still gives 1.
  const int half = k.speed - k.speed / 2;
  u.halfSpeed = static_cast<uint8_t>(half == 0 ? 1 : half);
  u.accel = k.speed * 0.25f;
}

const ItemDef* EquipmentOf(const Unit& u) {
  // An out-of-range equipment index reads item 0.
  return u.equipment < kItemDefCount ? &ItemDefs[u.equipment] : &ItemDefs[0];
}

}  // namespace

// Roots 1 and 2 are cleared at depth 1, and group ids from 3 on fill the garrison subtree first,
// then the party subtree. Only the party root carries GroupSideHeroes, which AddSubgroup copies to
// every descendant.
void BuildGroupTrees() {
  GameState& s = State();
  for (int root : {kGarrisonRoot, kPartyRoot}) {
    Group& g = GroupById(root);
    g = Group{};
    g.id = static_cast<uint16_t>(root);
    g.info = 1;  // depth 1
  }
  GroupById(kPartyRoot).info |= GroupSideHeroes;
  int next = 3;
  BuildSubtree(kGarrisonRoot, 2, &next);
  BuildSubtree(kPartyRoot, 2, &next);
  s.GarrisonParent = static_cast<uint16_t>(DepthFiveOf(kGarrisonRoot));
  s.PartyParent = static_cast<uint16_t>(DepthFiveOf(kPartyRoot));
}

int GarrisonGroup(int floor) {
  const int parent = State().GarrisonParent;
  // The floor number indexes the members of the depth-5 garrison group recorded by
  // BuildGroupTrees.
  if (!ValidGroup(parent) || floor < 0 || floor >= kGroupMembers) return 0;
  const int g = GroupById(parent).members[floor];
  return ValidGroup(g) ? g : 0;
}

int PartyGroup(int slot) {
  const int parent = State().PartyParent;
  if (!ValidGroup(parent) || slot < 0 || slot >= kGroupMembers) return 0;
  const int g = GroupById(parent).members[slot];
  return ValidGroup(g) ? g : 0;
}

int CreateUnit(int kind, int strong, int level) {
  if (kind <= 0 || kind >= kKindCount) return 0;
  GameState& s = State();
  int id = 1;
  while (id <= kMaxUnitId && s.UnitTable[id].id != 0) ++id;
  if (id > kMaxUnitId) return 0;

  Unit& u = s.UnitTable[id];
  u = Unit{};
  u.id = static_cast<uint16_t>(id);
  u.kind = static_cast<uint8_t>(kind);
  const KindDef& k = KindDefs[kind];
  u.hp = u.maxHp = k.hp;
  u.mpCur = u.mpMax = static_cast<uint8_t>(k.mp & 0xFF);
  u.attack = static_cast<uint16_t>(k.attack);
  u.defence = static_cast<uint16_t>(k.defence);
  u.magic = static_cast<uint16_t>(k.magic);
  u.spirit = static_cast<uint16_t>(k.spirit);
  u.level = 1;
  LoadKindMotion(u);

  const int trait = R(7);
  const int courage = R(8);
  // Temper packs the trait in the low bits and the courage above kCourageShift.
  u.temper = static_cast<uint8_t>(trait | (courage << kCourageShift));

  uint32_t sex = R(99) < 30 ? 1 : 0;
  // The rare case maps sex 0 to 2 and sex 1 to 3, and a Valkyrie is then forced back to 1.
  if (R(999) < 50) sex = (sex - 2) & 3;
  if (kind == KindValkyrie) sex = 1;
  SetSex(u, sex);
  if (kind == KindCareerAgile) SetCourage(u, 0);
  if (kind == KindSamurai) SetCourage(u, 15);

  const bool hero = IsHeroKind(kind);
  if (hero) {
    u.flags |= FlagHero;
  } else {
    u.monster.growthSeed = static_cast<uint16_t>(1 + R(65534));
  }
  if (k.abilities & AbilityHeavy) u.flags |= FlagHeavy;
  if (k.abilities & AbilityHeal) u.flags |= FlagHealer;

  if (strong) {
    // A strong unit gets 5% more HP, rounded down, so 140 becomes 147.
    u.hp = u.maxHp = static_cast<int16_t>(u.hp + u.hp / 20);
    if (u.magic != 0) ++u.magic;
  }

  int bonusLevels = 0;
  if (hero) {
    const int tier = OptionDifficulty(Options.optionFlags);
    u.hero.heroBits = static_cast<uint8_t>((tier << kHeroTierShift) & kHeroTierMask);
    bonusLevels = DrawHeroName(u);
    u.hero.age = static_cast<uint8_t>(HeroAge());
    u.hero.origin = static_cast<uint8_t>(R(6));
    u.hero.profile1 = static_cast<uint8_t>(R(73));
    u.hero.profile2 = static_cast<uint8_t>(R(55));
    u.hero.profile3 = static_cast<uint8_t>(R(52));
    u.hero.profile4 = static_cast<uint8_t>(R(57));
    if (!(s.ProgressFlags & ProgressFirstHero)) {
      s.ProgressFlags |= ProgressFirstHero;
      u.hero.heroBits |= HeroBitFirstHero;
    }
  }

  // The sum is cut to 8 bits and the level-up count is capped at 98. For example, level 1 with 18
  // bonus levels gives total 19, and the hook is asked for 18 level-ups. A total of 0 or 1 asks
  // for none.
  const int total = static_cast<uint8_t>(level + bonusLevels);
  const int levelUps = total > 99 ? 98 : (total > 1 ? total - 1 : 0);
  if (levelUps > 0 && Hooks().levelUp) Hooks().levelUp(u, levelUps);

  // Ids freed below the top leave gaps, but scans up to UnitHighWater still cover every record in
  // use.
  if (s.UnitHighWater < static_cast<uint32_t>(id + 1)) s.UnitHighWater = static_cast<uint32_t>(id + 1);
  // This halving happens after the level-ups, so it applies to the levelled MP.
  if (kind == KindJewelMaster) u.mpCur = u.mpMax = static_cast<uint8_t>(u.mpMax / 2);
  if (!InBattleMode()) {
    // Outside battle mode, only one of the two boss flags is set at a time.
    if (kind == KindGenreiKnight) s.BossFlags = (s.BossFlags | BossGenreiAbout) & ~BossSpirialAbout;
    if (kind == KindSpirialKnight) s.BossFlags = (s.BossFlags | BossSpirialAbout) & ~BossGenreiAbout;
  }
  return id;
}

void FreeUnit(Unit& unit) {
  if (unit.id == 0) return;
  // The unit leaves its group first, so no group keeps the id of a cleared record.
  LeaveGroup(unit);
  GameState& s = State();
  // However a boss leaves the tables (killed, gone home, turned away at a full
  // entrance, dismissed with its party), the boss waves must open again.
  if ((unit.flags & FlagHero) && unit.kind >= KindGenreiKnight && !InBattleMode())
    s.BossFlags &= ~(BossGenreiAbout | BossSpirialAbout | BossPartyInside);
  // Only freeing the top id lowers UnitHighWater, and only by one.
  if (unit.id + 1u == s.UnitHighWater) --s.UnitHighWater;
  unit = Unit{};
}

void LeaveGroup(Unit& unit) {
  const int gid = unit.group;
  if (ValidGroup(gid)) {
    Group& g = GroupById(gid);
    const int slot = static_cast<int>(GroupSlotOf(unit));
    const int count = GroupCount(g);
    // This runs only when the recorded slot really holds this unit. Later members shift down and
    // get their slot renumbered: [5, 8, 9, 0] without 5 becomes [8, 9, 0, 0], with 8 in slot 0 and
    // 9 in slot 1.
    if (slot < kGroupMembers && g.members[slot] == unit.id) {
      for (int i = slot; i + 1 < kGroupMembers; ++i) {
        g.members[i] = g.members[i + 1];
        if (ValidUnit(g.members[i])) SetGroupSlot(UnitById(g.members[i]), i);
      }
      g.members[kGroupMembers - 1] = 0;
      SetGroupCount(g, std::max(0, count - 1));
    }
  }
  // The unit's own group and slot are cleared even when the group did not list it.
  SetGroupSlot(unit, 0);
  unit.group = 0;
}

int JoinGroup(int group, int unitId) {
  if (!ValidGroup(group) || !ValidUnit(unitId)) return -1;
  Unit& u = UnitById(unitId);
  if (u.id == 0) return -1;
  Group& g = GroupById(group);
  // The unit takes the first empty slot.
  for (int slot = 0; slot < kGroupMembers; ++slot) {
    if (g.members[slot] != 0) continue;
    g.members[slot] = static_cast<uint16_t>(unitId);
    SetGroupCount(g, GroupCount(g) + 1);
    u.group = static_cast<uint16_t>(group);
    SetGroupSlot(u, slot);
    // The group's side decides hero status, so joining a party group marks a unit as a hero and
    // joining a garrison clears it.
    if (g.info & GroupSideHeroes) {
      u.flags |= FlagHero;
    } else {
      u.flags &= ~FlagHero;
    }
    return slot;
  }
  return -1;
}

int AddSubgroup(int parent, int child) {
  if (!ValidGroup(parent) || !ValidGroup(child)) return -1;
  Group& p = GroupById(parent);
  // A group with depth 0 has not been placed in a tree and cannot take children.
  if (GroupDepth(p) == 0) return -1;
  for (int slot = 0; slot < kGroupMembers; ++slot) {
    if (p.members[slot] != 0) continue;
    p.members[slot] = static_cast<uint16_t>(child);
    SetGroupCount(p, GroupCount(p) + 1);
    Group& c = GroupById(child);
    c.parent = static_cast<uint16_t>(parent);
    // Depth stops at 7. The child's info is rebuilt with its depth, the parent's side bit and its
    // slot in the parent.
    const int depth = std::min(GroupDepth(p) + 1, 7);
    c.info = static_cast<uint16_t>((c.info & ~(kGroupDepthMask | GroupSideHeroes | kGroupSlotInParentMask)) | depth |
                                   (p.info & GroupSideHeroes) | (slot << kGroupSlotInParentShift));
    return slot;
  }
  return -1;
}

void UpdateGroupMeans(int group) {
  if (!ValidGroup(group)) return;
  Group& g = GroupById(group);
  const bool party = (g.info & GroupSideHeroes) != 0;
  int count = 0, levels = 0, satisfaction = 0, exploits = 0;
  for (int i = 0; i < kGroupMembers; ++i) {
    const int id = g.members[i];
    if (!ValidUnit(id) || UnitById(id).id == 0) continue;
    const Unit& u = UnitById(id);
    ++count;
    levels += u.level;
    satisfaction += u.hero.satisfaction;
    exploits += u.hero.exploits;
  }
  // The mean is integer: levels 3, 4 and 6 give 13 / 3 = 4. Satisfaction and exploits are summed
  // for every group but stored only for parties.
  g.meanLevel = static_cast<uint8_t>(count ? levels / count : 0);
  if (party) {
    g.sumSatisfaction = static_cast<uint16_t>(satisfaction);
    g.sumExploits = static_cast<uint16_t>(exploits);
  }
}

bool IsOutside(const Unit& unit) {
  // A unit with no valid group counts as outside.
  if (!ValidGroup(unit.group)) return true;
  return (GroupById(unit.group).state & GroupWaitingOutside) != 0;
}

void ReviveAsKind(Unit& unit) {
  unit.exp = 0;
  unit.level = 1;
  LoadKindMotion(unit);
}

void ResetMonsterForReserve(Unit& unit, bool withEffect) {
  if (withEffect && Hooks().unitEffect) Hooks().unitEffect(unit, 408, 0, -8);
  // The unit leaves its map cell before its group, then its combat flags, timers and path are
  // cleared so it re-enters from rest.
  VacateCell(unit);
  LeaveGroup(unit);
  unit.flags &= ~(FlagHit | kAttackKindMask | kCastAnimMask | kStateMask | FlagBattle);
  unit.attackPose = unit.stagger = unit.cooldown = unit.meleeLock = unit.recovery = unit.staggerAux = 0;
  unit.pathHi = unit.pathLo = 0;
  unit.pathSteps = 0;
  unit.stateTimer = 0;
}

int AttackBonus(const Unit& u) { return IsHero(u) ? EquipmentOf(u)->attackBonus : u.monster.bonusAttack; }
int DefenceBonus(const Unit& u) { return IsHero(u) ? EquipmentOf(u)->defenceBonus : u.monster.bonusDefence; }
int MagicBonus(const Unit& u) { return IsHero(u) ? EquipmentOf(u)->magicBonus : u.monster.bonusMagic; }
int SpiritBonus(const Unit& u) { return IsHero(u) ? EquipmentOf(u)->spiritBonus : u.monster.bonusSpirit; }
// Monsters have no speed bonus.
int SpeedBonus(const Unit& u) { return IsHero(u) ? EquipmentOf(u)->speedBonus : 0; }

int Grade(const Unit& u) {
  const int mark = static_cast<int>(RankMarkOf(u));
  // Mark 1 gives grade 2, mark 2 gives grade 1, and no mark gives 0.
  return mark ? 3 - mark : 0;
}

void HeroNameText(const Unit& u, char* buffer, int size) {
  if (size <= 0) return;
  const bool female = (u.hero.heroBits & HeroBitFemaleName) != 0;
  const int limit = female ? kFemaleNameCount : kMaleNameCount;
  // A name index outside its table prints "?".
  const char* given = u.hero.givenName < limit ? (female ? FemaleNameTable : MaleNameTable)[u.hero.givenName] : "?";
  const char* surname = u.hero.surname < kSurnameCount ? SurnameTable[u.hero.surname] : "?";
  std::snprintf(buffer, static_cast<size_t>(size), "%s %s", given, surname);
}

int BuyMonster(int kind, int* messageOut) {
  GameState& s = State();
  int highestFloor = 0;
  for (int f = 0; f < kFloorCount; ++f) {
    // The highest unlocked floor sets the cap of 7 monsters per floor: with floors 0 to 2
    // unlocked, the 21st monster is refused.
    if (s.UnlockedFloors & (1u << f)) highestFloor = f;
  }
  int monsters = 0;
  // Every non-hero record below UnitHighWater counts, wherever it is.
  for (uint32_t id = 1; id < s.UnitHighWater && id <= kMaxUnitId; ++id) {
    const Unit& u = s.UnitTable[id];
    if (u.id != 0 && !IsHero(u)) ++monsters;
  }
  if (monsters >= 7 * (highestFloor + 1)) {
    *messageOut = 355;
    return 0;
  }
  const KindDef& k = KindDefs[kind];
  if (s.Funds < k.costFunds || s.Essence < k.costEssence) {
    *messageOut = 160;
    return 0;
  }
  // Created before paying, so a full unit table never takes the price.
  const int id = CreateUnit(kind, 0, 1);
  // A full unit table reuses the "too many monsters" message.
  if (id == 0) {
    *messageOut = 355;
    return 0;
  }
  // Both resources were checked above, so this payment is not refused.
  PayCost(k.costFunds, k.costEssence);
  HookNamedSound("DATA\\shinka.ogg");
  *messageOut = 0;
  return id;
}

int PayCost(int funds, int essence) {
  GameState& s = State();
  // Both resources are checked before either is deducted, so a refusal takes nothing.
  if (s.Funds < funds || s.Essence < essence) return 1;
  RunState& run = Run();
  constexpr uint16_t kLossColour = 30755;
  if (funds != 0) {
    s.Funds = static_cast<int16_t>(s.Funds - funds);
    run.CounterFlash[1] = {30, 0, kLossColour};
  }
  if (essence != 0) {
    s.Essence = static_cast<int16_t>(s.Essence - essence);
    run.CounterFlash[2] = {30, 0, kLossColour};
  }
  return 0;
}

int GrantGiftEgg() {
  const int id = CreateUnit(KindDragonEgg, 0, 1);
  if (id == 0) return 0;
  Unit& u = UnitById(id);
  // The fixed values overwrite the kind's base values that CreateUnit loaded.
  u.hp = u.maxHp = 80;
  u.mpCur = u.mpMax = 25;
  u.skills = 0x0182;
  u.attack = 18;
  u.defence = 7;
  u.magic = 18;
  u.spirit = 12;
  MonsterPart& m = u.monster;
  m.bonusHp = 16;
  m.bonusMp = 12;
  m.bonusAttack = 15;
  m.bonusDefence = 10;
  m.bonusMagic = 12;
  m.bonusSpirit = 10;
  m.bonusRegenHp = 20;
  m.bonusRevive = 10;
  // The egg is marked as levelled.
  u.flags |= FlagLevelled;
  HookNamedSound("DATA\\aube.ogg");
  HookMessage(375, id);  // the gift is shown with the egg
  return id;
}

namespace {
int MarkHp(int mark) { return mark == 1 ? 40 : mark == 2 ? 20 : 0; }
}  // namespace

void GiveMark(Unit& unit, int mark) {
  if (mark == 1) {
    // Mark 1 is exclusive, so another holder loses it first.
    const int holder = MarkHolder();
    if (holder != 0 && holder != unit.id) TakeMark(UnitById(holder));
  }
  // An existing mark is taken off first so HP bonuses never stack: going from mark 2 to mark 1
  // removes 20, then adds 40.
  if (RankMarkOf(unit) != 0) TakeMark(unit);
  SetRankMark(unit, static_cast<uint32_t>(mark));
  // The raised maximum stops at 32767.
  unit.maxHp = static_cast<int16_t>(std::min(32767, unit.maxHp + MarkHp(mark)));
}

void TakeMark(Unit& unit) {
  const int mark = static_cast<int>(RankMarkOf(unit));
  if (mark == 0) return;
  SetRankMark(unit, 0);
  unit.maxHp = static_cast<int16_t>(unit.maxHp - MarkHp(mark));
  // HP above the lowered maximum is cut down to it, but never below 0.
  if (unit.hp > unit.maxHp) unit.hp = static_cast<int16_t>(std::max<int>(0, unit.maxHp));
}

int MarkHolder() {
  const GameState& s = State();
  // This returns the lowest-id non-hero holding mark 1.
  for (uint32_t id = 1; id < s.UnitHighWater && id <= kMaxUnitId; ++id) {
    const Unit& u = s.UnitTable[id];
    if (u.id != 0 && !IsHero(u) && RankMarkOf(u) == 1) return static_cast<int>(id);
  }
  return 0;
}

int CountMark2() {
  const GameState& s = State();
  int n = 0;
  for (uint32_t id = 1; id < s.UnitHighWater && id <= kMaxUnitId; ++id) {
    const Unit& u = s.UnitTable[id];
    if (u.id != 0 && !IsHero(u) && RankMarkOf(u) == 2) ++n;
  }
  return n;
}
