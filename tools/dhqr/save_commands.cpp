// dhqr-tool save new / save info: making a fresh save and reading one back.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dungeon/game_state.h"
#include "dungeon/save_game.h"
#include "platform/headless_kit.h"
#include "platform/kit.h"
#include "sim/new_game.h"
#include "tools/dhqr/command.h"

namespace {

// Base 0, so "42", "0x2A" and "052" all give 42. Empty text, trailing characters, values above 32
// bits and a leading '-' are refused; strtoull would otherwise wrap a negative number to a large
// one.
bool ParseUnsigned(const char* text, uint32_t* out) {
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text, &end, 0);
  if (!*text || *end || v > 0xFFFFFFFFull || text[0] == '-') return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

int RunNew(int argc, char** argv) {
  // argv[0] holds the command itself, so exactly `--seed N OUT` must follow it.
  if (argc != 4 || std::strcmp(argv[1], "--seed") != 0) return DhqrUsage();
  uint32_t seed;
  if (!ParseUnsigned(argv[2], &seed)) return DhqrFail("seed '%s' is not a number 0..4294967295", argv[2]);
  // The new game reseeds from the millisecond tick, which stands still in the
  // headless kit: the seed also sets that clock, so every seed gives its own floors.
  if (auto* kit = dynamic_cast<HeadlessKit*>(KitActiveBackend())) kit->AdvanceUs(int64_t{seed} * 1000 - kit->NowUs());
  KitSeedRandom(seed);
  if (NewGame() != 0) return DhqrFail("the new game was interrupted");
  // A save with no play time is refused by the loader; a fresh game counts one second.
  ResetPlayTimeClock();
  if (State().PlayTime == 0) State().PlayTime = 1;
  // -1 is reported on its own, and any other non-zero result is reported as a failed write.
  const int result = WriteSaveFile(argv[3]);
  if (result == -1) return DhqrFail("out of memory while packing the game state");
  if (result != 0) return DhqrFail("cannot write %s", argv[3]);
  return 0;
}

int RunInfo(int argc, char** argv) {
  if (argc != 2) return DhqrUsage();
  std::string reason;
  ResetPlayTimeClock();
  // On failure the reader fills reason with why the file was refused.
  if (ReadSaveFile(argv[1], &reason) != 0) return DhqrFail("%s: invalid save: %s", argv[1], reason.c_str());
  const GameState& s = State();
  // The whole report is one line of JSON. The dungeon rank is read from the Stats table and
  // printed as a signed number.
  std::printf("{\"valid\": true, \"playTime\": %u, \"funds\": %d, \"essence\": %d, \"renown\": %d, \"rank\": %d, "
              "\"unlockedFloors\": %u, \"researchLevel\": %u, \"units\": [",
              s.PlayTime, s.Funds, s.Essence, s.Renown, static_cast<int32_t>(s.Stats[StatDungeonRank]),
              s.UnlockedFloors, s.ResearchLevel);
  const char* separator = "";
  // Slots 1..kMaxUnitId inclusive, and a slot whose id is 0 is empty. The separator is empty
  // before the first entry and ", " after it.
  for (int id = 1; id <= kMaxUnitId; ++id) {
    const Unit& u = s.UnitTable[id];
    if (u.id == 0) continue;
    std::printf("%s{\"id\": %d, \"kind\": %d, \"level\": %d, \"hp\": %d, \"maxHp\": %d, \"floor\": %d, "
                "\"hero\": %s, \"x\": %.2f, \"y\": %.2f}",
                separator, u.id, u.kind, u.level, u.hp, u.maxHp, u.floor, IsHero(u) ? "true" : "false",
                static_cast<double>(u.x), static_cast<double>(u.y));
    separator = ", ";
  }
  std::printf("], \"installations\": [");
  separator = "";
  // Slot 0 is passed over, and free slots are skipped.
  for (int i = 1; i < kInstallationSlots; ++i) {
    const Installation& in = s.Installations[i];
    if (in.type == InstallationFree) continue;
    std::printf("%s{\"type\": %d, \"content\": %d, \"x\": %d, \"y\": %d, \"floor\": %d, \"progress\": %d}", separator,
                in.type, in.content, in.x, in.y, in.floor, in.progress);
    separator = ", ";
  }
  std::printf("]}\n");
  return 0;
}

// Both commands register through objects built at static initialisation.
DhqrRegistrar g_new({"save new", "--seed N OUT", "a new game (generator seeded with N) written as a save file",
                     RunNew});
DhqrRegistrar g_info({"save info", "FILE", "a save file's counters, units and installations as one line of JSON",
                      RunInfo});

}  // namespace
