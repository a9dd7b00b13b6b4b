/*
 * Schedules hero invasions. WaveStep runs on even ticks: it counts the parties and lets a waiting
 * party enter once its entry timer reaches 200. It may then form a new party. ComputeWaveLimits
 * derives g and h from Renown, treasure worth and difficulty, and caps the parties and heroes.
 * WaveAllowance gives a worth budget, which must exceed the living party worth from PartyForce.
 * WaveClassTop bounds the classes drawn. FormParty fills an empty party group and leaves it
 * waiting outside; PartyEnter later places its members on floor 0 around the entrance through
 * FindEntryCell.
 */
#include "sim/waves.h"

#include <algorithm>
#include <cstdlib>
#include <numbers>

#include "dungeon/content_names.h"
#include "dungeon/dungeon_map.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "render/geometry.h"
#include "sim/effects.h"
#include "sim/renown.h"
#include "sim/sim_common.h"
#include "sim/sim_events.h"

// The offsets around the leader for party members 1 to 7. PartyEnter stores member k's offset from
// index k-1 in homeX and homeY.
const int8_t FormationDx[7] = {0, 1, 1, 1, 0, -1, -1};
const int8_t FormationDy[7] = {-1, -1, 0, 1, 1, 1, 0};

namespace {

bool Completed() { return (State().CompletedBits & kCompletedBit) != 0; }
bool BossAbout() { return (State().BossFlags & (BossGenreiAbout | BossSpirialAbout)) != 0; }
bool BossWaveOpen() {
  const GameState& s = State();
  return s.Stats[StatDungeonRank] == 1 && s.BossCooldown == 0 && !BossAbout();
}

int DrawItem(int range) {
  const int item = R(range);
  // A drawn item that heals becomes item 0 instead.
  return ItemDefs[item].heal != 0 ? 0 : item;
}

}  // namespace

// Bosses (classes 40 and 41) come only to a dungeon at world rank 1 with no
// boss about and the boss cooldown run out; otherwise parties stop at class 39.
// Before the game is completed they come through the ordinary class draw (which
// also needs treasure enough for the allowance to reach them); afterwards the
// boss wave brings them now and then (see WaveStep).
int ClassCeiling() { return BossWaveOpen() ? 41 : 39; }

int PartyForce() {
  int force = 0;
  for (int slot = 0; slot < kPartySlots; ++slot) {
    const int g = PartyGroup(slot);
    if (!g) continue;
    const Group& group = GroupById(g);
    for (uint16_t id : group.members) {
      if (!id) continue;
      const Unit& u = UnitById(id);
      // The worth of every living member of every party, used as the force already in the dungeon.
      if (InUse(u) && u.hp > 0) force += UnitWorth(u.kind, u.level);
    }
  }
  return force;
}

int PartyLevel(int kind, int g, int allowance, int h) {
  // The base level is g/800 minus 1.2 per class above 19, plus 1. For example, kind 21 with g 8000
  // gives 10 - 2 + 1 = 9. That is then capped by LevelCap, and by h/2+1 once above 3. Finally it
  // is lowered until its worth fits the allowance, never below 1.
  int level = g / 800 - static_cast<int>(static_cast<float>(kind - 19) * 1.2f) + 1;
  if (level < 1) return 1;
  level = std::min(level, LevelCap(kind));
  if (level > 3) level = std::min(level, h / 2 + 1);
  while (level > 1 && UnitWorth(kind, level) > allowance) --level;
  return std::max(level, 1);
}

int FindEntryCell(const Unit& u, int* x, int* y, int floor) {
  // The first pass takes only empty cells (count 0); the second also accepts cells with one
  // occupant. Rock and cells holding an enemy are skipped. The chosen cell is written back through
  // x and y; 0 leaves them unchanged.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 9; ++i) {
      const int cx = *x + DirX9[i], cy = *y + DirY9[i];
      if (!InsideGrid(cx, cy)) continue;
      const Cell& c = CellAt(floor, cx, cy);
      if (c.bits & kCellRock) continue;
      if ((c.bits & kCellCountMask) > pass) continue;
      bool enemy = false;
      for (uint16_t id : {c.occupantA, c.occupantB})
        if (id && SideOf(UnitById(id)) != SideOf(u)) enemy = true;
      if (enemy) continue;
      *x = cx;
      *y = cy;
      return 1;
    }
  }
  return 0;
}

int FormParty(int allowance, int size, const int classes[5], int g, int h) {
  int slot = 0, group = 0;
  // Takes the first slot whose group exists and is empty. With none, it returns -1 and no units
  // are created.
  for (; slot < kPartySlots; ++slot) {
    group = PartyGroup(slot);
    if (group && GroupCount(GroupById(group)) == 0) break;
  }
  if (slot == kPartySlots) return -1;
  Group& party = GroupById(group);
  party.info |= GroupSideHeroes;
  // The range of items drawn is g/2000, capped at 22 and at h/3. For example, g 10000 with h 9
  // gives min(5, 22, 3) = 3.
  const int range = std::min({std::max(g / 2000, 0), 22, h / 3});

  const int top = PartyLevel(classes[0], g, allowance, h);
  int level = std::clamp(Between(top / 2 + 1, top), 1, top);
  const bool boss = classes[0] >= KindGenreiKnight;
  int bossItem = 0;
  // A boss draws item 8+R(20), moving 17 and 19 up by one, and its level is at least 60. Before
  // the game is completed, the item is fixed at 28 and the level at Difficulty*4+60. A boss party
  // always has size 8.
  if (boss) {
    bossItem = 8 + R(20);
    if (bossItem == 17 || bossItem == 19) ++bossItem;
    if (level < 60) level = 60 + R(39);
    if (!Completed()) {
      bossItem = 28;
      level = Difficulty() * 4 + 60;
    }
    size = 8;
  }
  const int leaderId = CreateUnit(classes[0], size >= 3 ? 1 : 0, level);
  if (!leaderId) return -1;
  JoinGroup(group, leaderId);
  Unit& leader = UnitById(leaderId);
  // Each unit created spends its worth from the allowance.
  allowance -= UnitWorth(leader.kind, leader.level);
  if (boss) leader.equipment = static_cast<uint8_t>(bossItem);
  else if (R(999) < (Difficulty() + 8) * 50) leader.equipment = static_cast<uint8_t>(DrawItem(range));

  for (int n = 2; n <= size; ++n) {
    // Once spent, the allowance is held at 1, so later members drop to the lowest level PartyLevel
    // allows.
    allowance = std::max(allowance, 1);
    const int kind = classes[1 + R(3)];
    const int top2 = PartyLevel(kind, g, allowance, h);
    const int low = top2 / 2 - 1;
    // The level runs from about half the member's top level, through R(|top2 - low|), and is
    // clamped to 1..top2.
    int memberLevel = std::clamp(low + R(std::abs(top2 - low)), 1, top2);
    if (boss && memberLevel <= 20) memberLevel = 20 + R(15);
    const int id = CreateUnit(kind, 0, memberLevel);
    if (!id) break;
    JoinGroup(group, id);
    Unit& m = UnitById(id);
    // Half of the members get one extra max HP.
    if (R(99) < 50) m.hp = m.maxHp = static_cast<int16_t>(std::min(32767, m.maxHp + 1));
    allowance -= UnitWorth(m.kind, m.level);
    if (boss || R(999) < Difficulty() * 40 + 180) m.equipment = static_cast<uint8_t>(DrawItem(range));
    if (R(99) < 88) m.hero.origin = leader.hero.origin;
  }
  ClearExploreMaps(slot);
  // The explore map starts with only the entrance known, marked visited and as the way out.
  ExploreAt(slot, 0, kEntranceX, kEntranceY) = ExploreVisited | ExploreWayOut;
  party.state |= GroupWaitingOutside;
  party.entryTimer = 0;
  party.info &= ~GroupHeadingHome;
  party.targetX = 0;
  UpdateGroupMeans(group);
  // The tutorial shows the party list as the first party arrives.
  GameState& s = State();
  if ((leader.hero.heroBits & HeroBitFirstHero) && s.TutorialStep == 3 && !(s.ProgressFlags & ProgressTutorialDone))
    s.TutorialStep = 4;
  return group;
}

int PartyEnter(int groupId) {
  GameState& s = State();
  Group& party = GroupById(groupId);
  const int partySlot = GroupSlotInParent(party);
  party.state &= ~GroupWaitingOutside;
  const int previousFloor = s.CurrentFloor;
  BindCurrentFloor(0);
  int newClassUnit = 0;
  // k advances only when a member is placed. A member with no free entry cell is freed, the next
  // one takes its index, and that index is handled again.
  for (int k = 0; k < kGroupMembers;) {
    const int id = party.members[k];
    if (!id) break;
    Unit& u = UnitById(id);
    u.floor = 0;
    if (k == 0) {
      // The leader starts held for 30+ steps and each follower for 8+ steps. Only followers take a
      // formation offset.
      u.cooldown = static_cast<uint8_t>(30 + R(10));
      if (u.hp > 0) {
        int cx, cy;
        UnitCell(u, &cx, &cy);
        ExploreAt(partySlot, 0, cx, cy) = static_cast<uint8_t>((ExploreAt(partySlot, 0, cx, cy) & ExploreWayOut) | ExploreVisited);
      }
    } else {
      u.cooldown = static_cast<uint8_t>(8 + R(4));
      u.homeX = FormationDx[k - 1];
      u.homeY = FormationDy[k - 1];
    }
    int x = kEntranceX, y = kEntranceY;
    if (!FindEntryCell(u, &x, &y, 0)) {
      FreeUnit(u);  // the next member moves up into this slot
      continue;
    }
    u.x = static_cast<float>(x * kCellSize + 8);
    u.y = static_cast<float>(y * kCellSize + 8);
    u.heading = std::numbers::pi_v<float>;
    OccupyCell(u, true);
    SpawnEffectAtUnit(u, 408, 0, -8);
    RevealAround(partySlot, x, y, 0, 1, 0);
    // Classes met are kept as bits at kind-19. If several members are new, the last one is the one
    // introduced.
    if (!(s.Stats[StatClassesMet] & (1u << (u.kind - 19)))) newClassUnit = id;
    ++k;
  }
  BindCurrentFloor(previousFloor);
  const int count = GroupCount(party);
  // If nobody could be placed, the party is marked as waiting outside again.
  if (count == 0) {
    party.state |= GroupWaitingOutside;
    return 0;
  }
  Events().Sound(20);
  Events().NamedSound("DATA\\KAIDAN.ogg");
  Events().Message(365, MessageArgs().Int(count));
  const Unit& leader = UnitById(party.members[0]);
  // A boss leader marks a boss party as inside, changes the music and announces the boss by name.
  if (leader.kind >= KindGenreiKnight) {
    s.BossFlags |= BossPartyInside;
    Events().MusicChanged();
    Events().Message(366, MessageArgs().Str(KindName(leader.kind)));
    Events().NamedSound("DATA\\moon_eye.ogg");
  }
  if (newClassUnit) {
    Events().Sound(25);
    s.Stats[StatClassesMet] |= 1u << (UnitById(newClassUnit).kind - 19);
    if (Events().ClassIntroduction(newClassUnit) < 0) return -1;
  }
  return 0;
}

WaveLimits ComputeWaveLimits(int renown, int worth, int f, bool extraMember) {
  WaveLimits w;
  // For example, renown 3000, worth 30 and f 1 give h = 30+11 = 41 and g = 3000+1300 = 4300. That
  // allows 3 parties. Members start at 6, and h > 1, f, the extra member and g >= 300 raise them
  // to 10; min(10, 41) keeps 10.
  w.h = worth + f * (worth / 3 + 1);
  w.g = renown + f * (renown / 3 + 300);
  w.parties = w.g / 3000 + 1 + (w.g >= 1000 ? 1 : 0);
  w.members = w.g / 850 + 1;
  if (w.g >= 1) w.members += (w.h > 1 ? 1 : 0) + f;
  if (extraMember) ++w.members;
  if (w.g >= 300) ++w.members;
  if (w.members > 5) w.members = std::min(w.members, w.h);
  return w;
}

int WaveAllowance(int h, int extra) {
  // For example, h 41 with extra 0 gives 57.
  return std::max(1, static_cast<int>(static_cast<float>(h + extra) * 1.4f));
}

int WaveClassTop(int g, int allowance, bool highDraw, int ceiling) {
  // The top class is 19 + g/2000, plus 1 on a high draw. Above 20 it is lowered until (n-19)*3
  // fits the allowance, then capped by the ceiling. For example, g 4300 with a high draw and
  // allowance 57 gives 22.
  int n = g == 0 ? 19 : 19 + g / 2000 + (highDraw ? 1 : 0);
  if (n > 20)
    while ((n - 19) * 3 > allowance) --n;
  return std::min(n, ceiling);
}

int WaveStep() {
  GameState& s = State();
  // Waves run on even ticks only, so one wave tick is two steps.
  if (Run().SimTick & 1) return 0;
  ++s.WaveTick;
  // The boss cooldown drops by 1 every 12 wave ticks, that is every 24 steps.
  if (s.BossCooldown > 0 && s.WaveTick % 12 == 0) --s.BossCooldown;
  int parties = 0, heroes = 0;
  for (int slot = 0; slot < kPartySlots; ++slot) {
    const int g = PartyGroup(slot);
    if (!g) continue;
    Group& party = GroupById(g);
    const int count = GroupCount(party);
    if (count == 0) continue;
    ++parties;
    heroes += count;
    if (party.state & GroupWaitingOutside) {
      if (++party.entryTimer == 200 && PartyEnter(g) < 0) return -1;
    }
  }
  // Once ProgressFirstHero is set, a new party is considered only on every 30th wave tick.
  if ((s.ProgressFlags & ProgressFirstHero) && s.WaveTick % 30 != 0) return 0;
  const int draw = R(99);
  // Each party inside lowers the chance of another. For example, with 2 parties a draw under 62
  // skips this wave.
  if (parties > 0 && draw < 6 * parties + 50) return 0;

  // Difficulty counts only once the tutorial is done.
  const int f = (s.ProgressFlags & ProgressTutorialDone) ? Difficulty() : 0;
  const WaveLimits limits = ComputeWaveLimits(s.Renown, s.TreasureWorth, f, R(99) < 70);
  const int g = limits.g, h = limits.h;
  if (parties >= limits.parties || heroes >= limits.members) return 0;

  const int force = PartyForce();
  const int allowance = WaveAllowance(h, R(h / 50 + 1));
  // No party comes while the living heroes' worth already reaches the budget.
  if (allowance <= force) return 0;

  int n = WaveClassTop(g, allowance, R(99) < 40, ClassCeiling());

  // The boss wave of a completed game: about one consideration in five at rank
  // 1 with treasure worth 60 or more brings a boss party (one in three of them
  // led by the stronger knight).
  int bossClass = 0;
  if (BossWaveOpen() && s.TreasureWorth >= 60 && Completed()) {
    const int bossDraw = R(99);
    if (bossDraw < 7) bossClass = KindSpirialKnight;
    else if (bossDraw < 20) bossClass = KindGenreiKnight;
  }
  int classes[5];
  for (int j = 0; j < 5; ++j) {
    classes[j] = (j == 0 && bossClass) ? bossClass : 19 + R(n - 19);
    // After the leader's draw, n is capped at 36 for the members, so bosses appear only as
    // leaders.
    if (j == 0) n = std::min(n, 36);
  }

  // a grows with g and stays within 1..8. b is at least a/3, and at least 2 when a >= 4 or n >=
  // 25. The size is min(a, b) plus R(|a - b|).
  const int a = std::clamp(g / 600 + 1 + (g > 1 ? 1 : 0), 1, 8);
  int b = allowance > 1 ? 2 : 1;
  if (a / 3 >= b) b = a / 3;
  if (a >= 4 || n >= 25) b = std::max(b, 2);
  int size = std::min(a, b) + R(std::abs(a - b));
  // A party that would pass the member limit is dropped 80% of the time; otherwise it shrinks to
  // size b.
  if (heroes + size > limits.members) {
    if (R(99) < 80) return 0;
    size = b;
  }
  if (s.Renown == 0) size = 1;
  // The party's budget is what is left after the force already inside. Its result is not checked,
  // so having no free slot simply forms nothing.
  FormParty(allowance - force, size, classes, g, h);
  return 0;
}
