// The dungeon's chronicle: Renown, rank, Funds and Essence sampled once a
// game minute over the whole game and over the last hour, and the last hour's
// Renown changes by cause. It lives beside the game-state block (its own file
// next to the save) and allocates nothing while it records.
#pragma once

#include <cstdint>

// A game minute is a minute of the dungeon's clock at the first speed: one
// simulation step a frame, 31 frames a second.
constexpr int kStepsPerGameMinute = 31 * 60;
constexpr int kChronicleGameSamples = 480;
constexpr int kChronicleHourMinutes = 60;

// Why Renown moved.
enum RenownCause : uint8_t {
  CauseLeftSatisfied = 0,     // a hero walked out pleased
  CauseLeftEmptyHanded = 1,   // a hero walked out with nothing to tell
  CauseGaveUpPleased = 2,     // a hero gave up exploring and vanished pleased
  CauseGaveUpEmptyHanded = 3, // ... with nothing to tell
  CauseDiedUnhappy = 4,       // a hero died before the dungeon pleased him
  kRenownCauseCount = 5,
};

struct ChronicleSample {
  int32_t renown;
  int32_t rank;
  int16_t funds;
  int16_t essence;
};

struct LedgerEntry {
  uint32_t count;
  int32_t sum;
};

struct Chronicle {
  uint32_t minutes;       // game minutes completed
  uint32_t stepInMinute;  // steps into the current minute
  uint32_t gameStride;    // minutes between two whole-game samples (a power of two)
  uint32_t gameCount;     // whole-game samples held
  ChronicleSample game[kChronicleGameSamples];
  // The sample taken at the start of minute m is recent[m % (hour + 1)].
  ChronicleSample recent[kChronicleHourMinutes + 1];
  // Renown changes of minute m in ledger[m % hour]; the current minute's row fills as it runs.
  LedgerEntry ledger[kChronicleHourMinutes][kRenownCauseCount];
  LedgerEntry totals[kRenownCauseCount];  // over the whole game
};

// The process-wide chronicle.
Chronicle& TheChronicle();
// An empty chronicle (a new game, or a save without one).
void ClearChronicle();
// A Renown change (as applied, after clamping) and its cause.
void ChronicleRenown(RenownCause cause, int change);
// One simulation step of the dungeon; a sample is taken as each minute starts.
void ChronicleStep();
// The last hour's ledger summed by cause (the current minute included).
void ChronicleLastHour(LedgerEntry out[kRenownCauseCount]);
// The samples of the last hour in time order, oldest first: up to 61 of
// them, the last being the current state. Returns how many were written.
int ChronicleRecent(ChronicleSample out[kChronicleHourMinutes + 1]);
// The whole-game samples in time order, then the current state; returns how many
// were written (at most kChronicleGameSamples + 1).
int ChronicleWholeGame(ChronicleSample out[kChronicleGameSamples + 1]);
