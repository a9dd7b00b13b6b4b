// Units (the player's monsters and the invading heroes) and the groups they
// belong to: each floor's garrison and each invading party.
#pragma once

#include <cstdint>

#include "dungeon/game_state.h"

constexpr int kGarrisonRoot = 1;
constexpr int kPartyRoot = 2;
constexpr int kGroupTreeSize = 22;
constexpr int kGarrisonLimit = 6;

inline Unit& UnitById(int id) { return State().UnitTable[id]; }
inline Group& GroupById(int id) { return State().GroupTable[id]; }

// The two group trees of a new game: garrisons under group 1, party slots under
// group 2; also records the two depth-5 groups.
void BuildGroupTrees();
// The leaf group guarding a floor / holding an invading party (0 when the trees
// are missing).
int GarrisonGroup(int floor);
int PartyGroup(int slot);

// A new unit of the kind: the lowest free id, or 0 when all 106 are in use.
int CreateUnit(int kind, int strong, int level);
// Clears the record; a boss freed outside battle mode clears the boss flags.
void FreeUnit(Unit& unit);
void LeaveGroup(Unit& unit);
// The member slot taken, or -1 (unit 0, a free record or a full group).
int JoinGroup(int group, int unitId);
int AddSubgroup(int parent, int child);
void UpdateGroupMeans(int group);
bool IsOutside(const Unit& unit);
// After evolution or hatching: level 1 again with the new kind's base values.
void ReviveAsKind(Unit& unit);
// Takes a monster off the map back into the reserve.
void ResetMonsterForReserve(Unit& unit, bool withEffect);

// The equipment's bonus for a hero, the trained bonus for a monster.
int AttackBonus(const Unit& unit);
int DefenceBonus(const Unit& unit);
int MagicBonus(const Unit& unit);
int SpiritBonus(const Unit& unit);
int SpeedBonus(const Unit& unit);
int Grade(const Unit& unit);

// "Given Surname" of a hero into buffer.
void HeroNameText(const Unit& unit, char* buffer, int size);

// Buying from the roster: the new unit's id, or 0 with *messageOut set to the
// language table entry explaining the refusal (355 too many monsters, 160 short
// of Funds or Essence).
int BuyMonster(int kind, int* messageOut);
// 0 paid, 1 refused (either resource short); pays only when both suffice.
int PayCost(int funds, int essence);
// The Dragon Egg of a story event, with its fixed values; its id or 0. The
// gift is announced by ticker message 375 carrying the egg's id.
int GrantGiftEgg();

// Rank marks: 1 the boss mark (one monster at a time, +40 max HP), 2 a guard
// captain's mark (+20 max HP).
void GiveMark(Unit& unit, int mark);
void TakeMark(Unit& unit);
int MarkHolder();
int CountMark2();
