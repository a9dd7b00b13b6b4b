// The game's constant content: creature kinds (monsters and hero classes share
// one table), items, traps, hero names and small lookup tables. Ids and row
// order are stored in save files, so they never change.
#pragma once

#include <cstdint>

constexpr int kKindCount = 44;      // 0 empty, 1-16 monsters, 17-18 spare, 19-41 heroes, 42-43 spare
constexpr int kFirstHeroKind = 19;
constexpr int kItemDefCount = 35;
constexpr int kTrapDefCount = 7;

// Kinds referred to by rules.
enum KindId : uint8_t {
  KindZombie = 1,
  KindSlime = 4,
  KindDragonEgg = 12,
  KindDragon = 13,
  KindVasterDragonEgg = 14,
  KindVasterDragon = 15,
  KindVitalDragon = 16,
  KindCareerAgile = 22,
  KindJewelMaster = 27,
  KindSamurai = 28,
  KindValkyrie = 33,
  KindGenreiKnight = 40,
  KindSpirialKnight = 41,
};

// KindDef::abilities.
enum AbilityBit : uint8_t {
  AbilityHeal = 1,
  AbilityHeavy = 2,
  AbilityBless = 4,
  AbilityFireMagic = 8,
  AbilityIceMagic = 16,
  AbilityDeathStrike = 32,
  AbilityTrapSense = 64,
};

struct KindDef {
  char name[20];
  int16_t hp;       // bred monsters: added to the parents' mean
  int16_t mp;       // low byte used
  int16_t attack;
  int16_t hitRate;  // percent, low byte used
  int16_t defence;
  int16_t magic;
  int16_t spirit;
  uint8_t speed;
  uint8_t reach;
  uint8_t spare1;   // always 2
  uint8_t listOrder;
  uint8_t spare2[4];
  int16_t costFunds;    // monsters: price; heroes: paid out on a kill
  int16_t costEssence;
  uint8_t rank;         // 0..12
  uint8_t abilities;    // AbilityBit
  uint8_t breedPartner1, breedResult1, breedPartner2, breedResult2;
};
static_assert(sizeof(KindDef) == 52);

struct ItemDef {
  char name[24];
  int16_t worth;
  uint8_t costFunds;
  uint8_t costEssence;
  uint8_t buildSpeed;
  uint8_t partyWide;
  uint8_t maxBoxes;
  uint8_t spare;
  int16_t heal;  // non-zero: a consumable
  int16_t attackBonus;
  int16_t defenceBonus;
  int16_t magicBonus;
  int16_t spiritBonus;
  int16_t speedBonus;
  int16_t special;  // 0 none, 1 burn, 2 freeze, 3 death, 4 heavy
  int16_t researchClass1, researchClass2;
  int16_t researchKills1, researchKills2;
  int16_t category;  // 0 ordinary, 1 rare, 2 consumable
};
static_assert(sizeof(ItemDef) == 56);

struct TrapDef {
  char name[20];
  uint8_t damage;
  uint8_t activeTime;  // x 8 simulation steps
  uint8_t costFunds;
  uint8_t costEssence;
  uint8_t buildSpeed;
  uint8_t radiusIndex;  // into TrapRadii
  uint8_t spare;
  uint8_t targets;      // 0 heroes, 1 every unit while active, 2 every unit 1 in 10
  int16_t placeFunds;
  int16_t placeEssence;
  int16_t triggerSound;  // index into the sound file names
};
static_assert(sizeof(TrapDef) == 34);

extern const KindDef KindDefs[kKindCount];
extern const ItemDef ItemDefs[kItemDefCount];
extern const TrapDef TrapDefs[kTrapDefCount];
extern const uint8_t TrapRadii[5];

// The eight compass steps clockwise from up (y grows downward), and the same
// steps prefixed with "stay in place".
extern const int8_t DirX[8];
extern const int8_t DirY[8];
extern const int8_t DirX9[9];
extern const int8_t DirY9[9];

// Children per depth of the two group trees.
extern const uint8_t GroupTreeShape[7];

// Funds to open floor f + 1 (placing the first stairs down on floor f).
extern const int16_t FloorUnlockCost[5];

// Hero names. Index 1 of the male and of the surname list are the rare names
// handed out only late in a game.
constexpr int kSurnameCount = 133;
constexpr int kMaleNameCount = 136;
constexpr int kFemaleNameCount = 112;
extern const char* const SurnameTable[kSurnameCount];
extern const char* const MaleNameTable[kMaleNameCount];
extern const char* const FemaleNameTable[kFemaleNameCount];

inline bool IsHeroKind(int kind) { return kind >= kFirstHeroKind; }
inline bool IsEggKind(int kind) { return kind == KindDragonEgg || kind == KindVasterDragonEgg; }
int LevelCap(int kind);
// The result of the first rule of kind a whose partner is b, or 0. Only a's
// rules are consulted.
int BreedResult(int a, int b);
