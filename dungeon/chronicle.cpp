/*
 * Keeps one process-wide Chronicle record and the readers that turn it into ordered views.
 * ChronicleStep runs once per simulation step. At the first step of each game minute it stores
 * Renown, rank, Funds and Essence in a 61-slot ring, and in a whole-game array that halves its
 * resolution when full. It also clears the ledger row of the minute about to begin.
 * ChronicleRenown adds each Renown change to the current minute's ledger row and to the whole-game
 * totals. The two sample readers end their output with the live state.
 */
#include "dungeon/chronicle.h"

#include <cstring>

#include "dungeon/game_state.h"

namespace {

Chronicle g_chronicle;
// One slot more than the hour, indexed by minute number modulo 61.
constexpr int kRecentSlots = kChronicleHourMinutes + 1;

ChronicleSample Now() {
  const GameState& s = State();
  return {s.Renown, s.DisplayRank, s.Funds, s.Essence};
}

}  // namespace

Chronicle& TheChronicle() { return g_chronicle; }

void ClearChronicle() {
  std::memset(&g_chronicle, 0, sizeof g_chronicle);
  // The memset leaves the stride at zero, which would make the modulo in ChronicleStep divide by
  // zero.
  g_chronicle.gameStride = 1;
}

void ChronicleRenown(RenownCause cause, int change) {
  // The cause is unsigned, so the upper bound is the only range check needed; zero changes leave
  // the ledger untouched.
  if (change == 0 || cause >= kRenownCauseCount) return;
  Chronicle& c = g_chronicle;
  // The row of the minute in progress; ChronicleStep cleared it when that minute began.
  LedgerEntry& row = c.ledger[c.minutes % kChronicleHourMinutes][cause];
  ++row.count;
  row.sum += change;
  ++c.totals[cause].count;
  c.totals[cause].sum += change;
}

void ChronicleStep() {
  Chronicle& c = g_chronicle;
  // Keeps the modulo below from dividing by zero even if the record was zeroed by other code.
  if (c.gameStride == 0) c.gameStride = 1;
  // Samples are taken only on the first step of a minute, before the counter below advances.
  if (c.stepInMinute == 0) {
    const ChronicleSample now = Now();
    c.recent[c.minutes % kRecentSlots] = now;
    if (c.minutes % c.gameStride == 0) {
      c.game[c.gameCount++] = now;
      if (c.gameCount == kChronicleGameSamples) {
        // Full: keep every other sample at twice the spacing.
        for (uint32_t i = 0; i < kChronicleGameSamples / 2; ++i) c.game[i] = c.game[2 * i];
        c.gameCount = kChronicleGameSamples / 2;
        c.gameStride *= 2;
      }
    }
  }
  // At 1860 steps per minute, the minute advances on the step that brings the counter to 1860.
  if (++c.stepInMinute < kStepsPerGameMinute) return;
  c.stepInMinute = 0;
  ++c.minutes;
  // The row for the new minute still holds the minute 60 earlier, so clearing it keeps the ledger
  // at exactly the last 60 minutes, the current one included.
  std::memset(c.ledger[c.minutes % kChronicleHourMinutes], 0, sizeof c.ledger[0]);
}

// Adds all 60 rows, so the minute in progress counts as far as it has run.
void ChronicleLastHour(LedgerEntry out[kRenownCauseCount]) {
  std::memset(out, 0, sizeof(LedgerEntry) * kRenownCauseCount);
  for (const auto& minute : g_chronicle.ledger)
    for (int k = 0; k < kRenownCauseCount; ++k) {
      out[k].count += minute[k].count;
      out[k].sum += minute[k].sum;
    }
}

int ChronicleRecent(ChronicleSample out[kChronicleHourMinutes + 1]) {
  const Chronicle& c = g_chronicle;
  // Minute starts sampled so far: 0..minutes, or 0..minutes-1 before the
  // current minute's first step.
  const int64_t last = static_cast<int64_t>(c.minutes) - (c.stepInMinute == 0 ? 1 : 0);
  // Example: minutes 100, stepInMinute 3 gives last 100 and first 41, which is 60 ring samples
  // plus Now, 61 in all; minutes 0 at step 0 gives last -1, so only Now is written.
  const int64_t first = last - (kChronicleHourMinutes - 1) < 0 ? 0 : last - (kChronicleHourMinutes - 1);
  int n = 0;
  for (int64_t m = first; m <= last; ++m) out[n++] = c.recent[m % kRecentSlots];
  out[n++] = Now();
  return n;
}

int ChronicleWholeGame(ChronicleSample out[kChronicleGameSamples + 1]) {
  const Chronicle& c = g_chronicle;
  // The count is clamped so a record holding a larger count cannot read past the array.
  const int count = c.gameCount > kChronicleGameSamples ? kChronicleGameSamples : static_cast<int>(c.gameCount);
  for (int i = 0; i < count; ++i) out[i] = c.game[i];
  out[count] = Now();
  return count + 1;
}
