// Melee blows, spells, damage, burning and freezing, healing and blessing, and
// the removal of a fallen unit. Every hit point lost goes through ApplyDamage.
#pragma once

#include "dungeon/records.h"

// The first living unit of `side` in the eight cells around u, starting in the
// direction u faces and going clockwise; 0 when none.
int AdjacentEnemy(const Unit& u, int side);
void MeleeAttack(Unit& target, Unit& attacker);
int CastAt(Unit& caster, Unit& target);
// 1 when the victim is down.
int ApplyDamage(Unit* attacker, Unit& victim, int amount, int magical);
void BlastDamage(Unit* caster, int cx, int cy, int half, int amount, int side, int floor);
// Area damage of an arrived spell around (cx, cy); the effects list calls it.
void MagicImpact(Unit& caster, int cx, int cy, int half, int floor);
void BurnUnit(Unit& u, int level);
void FreezeUnit(Unit& u, int level, int refresh);
int TryHeal(Unit& healer);
int TryBless(Unit& blesser);
void UnitDeath(Unit& u);
void AddExploits(Unit& u, int n);
void AddSatisfaction(Unit& u, int n, int divisor);
// Turns u toward the target (heading and facing).
void FaceToward(Unit& u, const Unit& target);
// The carried equipment's item row (item 0 for monsters and the unarmed).
int EquipmentSpecial(const Unit& u);
