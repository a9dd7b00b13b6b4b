// Renown, the two resources, kill rewards, force and the world rank.
#pragma once

#include "dungeon/chronicle.h"
#include "dungeon/records.h"

// The counters change only through these: they clamp (Renown 0..999999, Funds
// and Essence 0..9999) and start the counter's flash. A change of 0 does nothing.
void AddRenown(int d);
// AddRenown for a reason the chronicle keeps (with the change as applied).
void AddRenownFor(RenownCause cause, int d);
void AddFunds(int d);
void AddEssence(int d);

// Everything a kill changes except experience.
void KillRewards(Unit* killer, Unit& victim);
int UnitForce(const Unit& u);
// Side 0 monsters, 1 heroes; for monsters it also raises the best total force.
int SideForce(int side, int livingOnly);
// The rank after a Renown change; -1 when a rank event reported a quit.
int RankUpdate();
// A unit of kind k and level L is worth max(1, (rank + 1) * (L * 0.1 + 0.6)).
int UnitWorth(int kind, int level);
