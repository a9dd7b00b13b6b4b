// Growth: experience and level-ups, monster training, breeding and hatching,
// and the item research driven by hero kills.
#pragma once

#include "dungeon/records.h"

// The experience part of a kill (runs right after KillRewards).
void GainExperience(Unit& killer, const Unit& victim);
// `times` level-ups (stopping at the level cap). Monsters grow the same way
// every time: the kit's generator is reseeded per monster and level, and from
// the millisecond tick afterwards.
void LevelUp(Unit& u, int times);

bool CanTrain(const Unit& u);
bool CanBreed(const Unit& u);
int BreedResultFor(const Unit& a, const Unit& b);
int CountPartners(const Unit& u);
// The child's id, or 0 when no unit record is free.
int Breed(Unit& a, Unit& b, int kind);
bool HatchReady(const Unit& u);
void Hatch(Unit& u);

// One training choice: a stat type 11..19 or a skill number 0..10, and an amount.
struct TrainingChoice {
  int type;
  int amount;
};
void TrainingOffer(const Unit& u, TrainingChoice out[2]);
void ApplyTraining(Unit& u, const TrainingChoice& choice);

// Research: a hero of `kind` was killed in normal mode.
void CountResearchKill(int kind);
// Unlocks the item under research once its kills are reached; -1 on a quit.
int CheckResearch();
