// The fixed-layout records the game-state block is made of. Their byte offsets
// are part of the save-file format: a save stores these tables byte for byte, so
// every field is placed and checked explicitly.
#pragma once

#include <cstddef>
#include <cstdint>

#include <bit>

// Every record is read and written as the little-endian bytes of a save file.
static_assert(std::endian::native == std::endian::little, "the save format assumes a little-endian machine");

// --- Cell grid -----------------------------------------------------------------
constexpr int kFloorCount = 6;
constexpr int kGridWidth = 38;
constexpr int kGridHeight = 27;
constexpr int kCellsPerFloor = kGridWidth * kGridHeight;  // 1026
constexpr int kCellSize = 16;

// Cell kinds.
enum CellKind : uint8_t {
  CellFloor = 0,
  CellStairsUp = 1,
  CellStairsDown = 2,
  CellTreasureBox = 3,
  CellTrapFirst = 4,  // 4..10: trap of type kind - 4
  CellTrapLast = 10,
};

// Cell::bits.
constexpr uint8_t kCellCountMask = 0x03;
constexpr uint8_t kCellRock = 0x04;
constexpr uint8_t kCellOpenLeft = 0x08;
constexpr uint8_t kCellOpenDown = 0x10;
constexpr uint8_t kCellOpenRight = 0x20;
constexpr uint8_t kCellOpenUp = 0x40;
constexpr uint8_t kCellOpenMask = kCellOpenLeft | kCellOpenDown | kCellOpenRight | kCellOpenUp;
constexpr uint16_t kDistanceUnvisited = 0xFFFF;

struct Cell {
  uint16_t occupantA;     // unit id, 0 = none
  uint16_t occupantB;     // second unit id (a cell holds at most two units)
  uint16_t distance;      // path-search scratch; kDistanceUnvisited
  uint8_t kind;           // CellKind
  uint8_t installation;   // index into Installations for kinds 3..10
  uint8_t bits;           // occupant count, rock, open sides; bit 7 kept as it is
  uint8_t spare;
};
static_assert(sizeof(Cell) == 10);
static_assert(offsetof(Cell, occupantA) == 0 && offsetof(Cell, occupantB) == 2);
static_assert(offsetof(Cell, distance) == 4 && offsetof(Cell, kind) == 6);
static_assert(offsetof(Cell, installation) == 7 && offsetof(Cell, bits) == 8);

// --- Installations (treasure boxes and traps) ------------------------------------
constexpr int kInstallationSlots = 128;  // index 1..127 used, 0 = none
constexpr uint16_t kBuildFinished = 10000;

enum InstallationType : uint8_t { InstallationFree = 0, InstallationBox = 1, InstallationTrap = 2 };

struct Installation {
  uint8_t type;        // InstallationType
  uint8_t content;     // item id (box) or trap id (trap)
  uint16_t progress;   // 0..10000; >= 10000 finished
  uint8_t x, y, floor;
  uint8_t spare[3];
  uint8_t activeTimer;  // trap: steps left in its active period
  uint8_t trapSlot;     // trap: per-floor trap slot 0..2
};
static_assert(sizeof(Installation) == 12);
static_assert(offsetof(Installation, progress) == 2 && offsetof(Installation, x) == 4);
static_assert(offsetof(Installation, floor) == 6 && offsetof(Installation, activeTimer) == 10);
static_assert(offsetof(Installation, trapSlot) == 11);

// --- Units -------------------------------------------------------------------------
constexpr int kUnitSlots = 107;  // ids 1..106; 0 never used
constexpr int kMaxUnitId = 106;

// Unit::flags bits.
constexpr uint32_t FlagHero = 1u << 0;
constexpr uint32_t kGroupSlotShift = 1, kGroupSlotMask = 0xFu << 1;
constexpr uint32_t kRankMarkShift = 5, kRankMarkMask = 3u << 5;
constexpr uint32_t FlagHit = 1u << 7;
constexpr uint32_t kAttackKindShift = 8, kAttackKindMask = 3u << 8;
constexpr uint32_t kCastAnimShift = 10, kCastAnimMask = 3u << 10;
constexpr uint32_t FlagHeavy = 1u << 13;
constexpr uint32_t FlagHealer = 1u << 14;
constexpr uint32_t StateBurning = 0x8000;
constexpr uint32_t StateFrozen = 0x10000;
constexpr uint32_t StateLevelGlow = 0x20000;
constexpr uint32_t kStateMask = 0x38000;
constexpr uint32_t kSexShift = 18, kSexMask = 3u << 18;
constexpr uint32_t kTrainingsShift = 20, kTrainingsMask = 3u << 20;
constexpr uint32_t FlagLevelled = 1u << 22;
constexpr uint32_t FlagBattle = 1u << 23;

// Unit::hero.heroBits.
constexpr uint8_t HeroBitFemaleName = 1u << 0;
constexpr uint8_t HeroBitFirstHero = 1u << 1;
constexpr uint8_t kHeroTierShift = 2, kHeroTierMask = 7u << 2;

// Unit::temper: bits 0-2 trait, bits 3-6 courage.
constexpr uint8_t kTraitMask = 0x07;
constexpr uint8_t kCourageShift = 3, kCourageMask = 0x0F << 3;

// Offsets 84..97 of a hero.
struct HeroPart {
  uint16_t satisfaction;  // 0..1000
  uint16_t exploits;      // 0..1000
  uint8_t givenName;
  uint8_t surname;
  uint8_t age;
  uint8_t origin;         // 0..6
  uint8_t profile1, profile2, profile3, profile4;
  uint8_t heroBits;
  uint8_t spare;
};

// Offsets 84..97 of a monster.
struct MonsterPart {
  uint8_t bonusHp, bonusMp, bonusAttack, bonusDefence;
  uint8_t spare1;
  uint8_t bonusMagic, bonusSpirit, bonusRegenHp, bonusRegenMp, bonusRevive;
  uint8_t spare2[2];
  uint16_t growthSeed;
};
static_assert(sizeof(HeroPart) == 14 && sizeof(MonsterPart) == 14);
static_assert(offsetof(HeroPart, heroBits) == 12 && offsetof(MonsterPart, growthSeed) == 12);

struct Unit {
  float x, y;          // pixel position on its floor
  float heading;       // radians; a step moves by (sin h, cos h)
  float curSpeed;
  uint16_t id;         // own index; 0 = free record
  uint16_t group;      // 0 = none (a monster in reserve)
  uint32_t flags;
  float accel;
  uint32_t pathHi, pathLo;
  uint8_t pathSteps;
  uint8_t pathLimit;
  int16_t hp;
  int16_t maxHp;
  uint16_t goalX, goalY;
  int8_t homeX, homeY;
  uint16_t exp;
  uint8_t mpCur, mpMax;
  uint16_t skills;
  uint16_t attack, defence, magic, spirit;
  uint8_t floor;
  uint8_t level;
  uint8_t hitRate;
  uint8_t reach;
  uint8_t speed;
  uint8_t halfSpeed;
  uint8_t temper;
  uint8_t kind;
  uint8_t spare70;
  uint8_t equipment;
  uint8_t facing;
  uint8_t attackPose;
  uint8_t stagger;
  uint8_t staggerAux;
  uint8_t cooldown;
  uint8_t meleeLock;
  uint8_t recovery;
  uint8_t lastDamage;
  uint8_t spare80[2];
  uint8_t stateTimer;
  uint8_t spare83;
  union {
    HeroPart hero;
    MonsterPart monster;
  };
  uint16_t post;  // monsters: x | y << 6 | floor << 12; 0 = none
  uint8_t trapImmunity[3];
  uint8_t spare103[9];
};
static_assert(sizeof(Unit) == 112);
static_assert(offsetof(Unit, id) == 16 && offsetof(Unit, flags) == 20 && offsetof(Unit, accel) == 24);
static_assert(offsetof(Unit, pathHi) == 28 && offsetof(Unit, pathSteps) == 36);
static_assert(offsetof(Unit, hp) == 38 && offsetof(Unit, maxHp) == 40 && offsetof(Unit, goalX) == 42);
static_assert(offsetof(Unit, homeX) == 46 && offsetof(Unit, exp) == 48 && offsetof(Unit, mpCur) == 50);
static_assert(offsetof(Unit, skills) == 52 && offsetof(Unit, attack) == 54 && offsetof(Unit, spirit) == 60);
static_assert(offsetof(Unit, floor) == 62 && offsetof(Unit, level) == 63 && offsetof(Unit, temper) == 68);
static_assert(offsetof(Unit, kind) == 69 && offsetof(Unit, equipment) == 71 && offsetof(Unit, facing) == 72);
static_assert(offsetof(Unit, lastDamage) == 79 && offsetof(Unit, stateTimer) == 82);
static_assert(offsetof(Unit, hero) == 84 && offsetof(Unit, post) == 98);
static_assert(offsetof(Unit, trapImmunity) == 100);

// Bit-field access for Unit::flags.
inline uint32_t GroupSlotOf(const Unit& u) { return (u.flags & kGroupSlotMask) >> kGroupSlotShift; }
inline void SetGroupSlot(Unit& u, uint32_t slot) {
  u.flags = (u.flags & ~kGroupSlotMask) | ((slot << kGroupSlotShift) & kGroupSlotMask);
}
inline uint32_t RankMarkOf(const Unit& u) { return (u.flags & kRankMarkMask) >> kRankMarkShift; }
inline void SetRankMark(Unit& u, uint32_t mark) {
  u.flags = (u.flags & ~kRankMarkMask) | ((mark << kRankMarkShift) & kRankMarkMask);
}
inline uint32_t SexOf(const Unit& u) { return (u.flags & kSexMask) >> kSexShift; }
inline void SetSex(Unit& u, uint32_t sex) {
  u.flags = (u.flags & ~kSexMask) | ((sex << kSexShift) & kSexMask);
}
inline uint32_t TrainingsOf(const Unit& u) { return (u.flags & kTrainingsMask) >> kTrainingsShift; }
inline void SetTrainings(Unit& u, uint32_t n) {
  u.flags = (u.flags & ~kTrainingsMask) | ((n << kTrainingsShift) & kTrainingsMask);
}
inline uint32_t CourageOf(const Unit& u) { return (u.temper & kCourageMask) >> kCourageShift; }
inline void SetCourage(Unit& u, uint32_t c) {
  u.temper = static_cast<uint8_t>((u.temper & ~kCourageMask) | ((c << kCourageShift) & kCourageMask));
}
inline bool IsHero(const Unit& u) { return (u.flags & FlagHero) != 0; }

// --- Groups --------------------------------------------------------------------------
constexpr int kGroupSlots = 32;  // index 0 never used
constexpr int kGroupMembers = 8;

// Group::info.
constexpr uint16_t kGroupDepthMask = 0x0007;
constexpr uint16_t GroupSideHeroes = 0x0008;
constexpr uint16_t kGroupCountShift = 4, kGroupCountMask = 0x00F0;
constexpr uint16_t kGroupSlotInParentShift = 8, kGroupSlotInParentMask = 0x0F00;
constexpr uint16_t GroupHeadingHome = 0x1000;
// Group::state.
constexpr uint32_t kGroupTreeValueMask = 0x7;
constexpr uint32_t GroupWaitingOutside = 1u << 11;

struct Group {
  uint16_t id;
  uint16_t parent;
  uint16_t info;  // depth, side, member count, slot in parent, heading home
  uint8_t spare6[6];
  uint32_t state;
  uint16_t members[kGroupMembers];  // unit ids (leaves) or child group ids
  uint8_t spare32[112];
  uint16_t entryTimer;  // the party enters at 200
  uint8_t spare146[2];
  uint16_t targetX, targetY;
  uint16_t arrivalX, arrivalY;
  uint8_t spare156[2];
  uint16_t sumSatisfaction;
  uint16_t sumExploits;
  uint8_t meanLevel;
  uint8_t spare163;
};
static_assert(sizeof(Group) == 164);
static_assert(offsetof(Group, info) == 4 && offsetof(Group, state) == 12 && offsetof(Group, members) == 16);
static_assert(offsetof(Group, entryTimer) == 144 && offsetof(Group, targetX) == 148);
static_assert(offsetof(Group, arrivalX) == 152 && offsetof(Group, sumSatisfaction) == 158);
static_assert(offsetof(Group, sumExploits) == 160 && offsetof(Group, meanLevel) == 162);

inline int GroupDepth(const Group& g) { return g.info & kGroupDepthMask; }
inline int GroupCount(const Group& g) { return (g.info & kGroupCountMask) >> kGroupCountShift; }
inline void SetGroupCount(Group& g, int n) {
  g.info = static_cast<uint16_t>((g.info & ~kGroupCountMask) | ((n << kGroupCountShift) & kGroupCountMask));
}
inline int GroupSlotInParent(const Group& g) {
  return (g.info & kGroupSlotInParentMask) >> kGroupSlotInParentShift;
}

// --- Visual effects list entry ----------------------------------------------------------
constexpr int kEffectSlots = 1059;

struct EffectEntry {
  uint16_t owner;    // caster unit id of a projectile, 0 = none
  uint16_t cell;     // first cell in the effect sheet
  int16_t x, y;      // map pixels - 64
  int16_t startX, startY;
  int16_t targetX, targetY;
  int16_t floor;     // 0..5, -1 = every floor
  uint8_t lifetime;  // 0 = free
  uint8_t age;
  uint8_t speed;
  uint8_t effectFlags;
};
static_assert(sizeof(EffectEntry) == 22);
static_assert(offsetof(EffectEntry, floor) == 16 && offsetof(EffectEntry, lifetime) == 18);
static_assert(offsetof(EffectEntry, effectFlags) == 21);
