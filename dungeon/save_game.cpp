/*
 * Writes and reads save files. The game-state block is summed, packed with LZSS, XOR-chained from
 * a random seed and written atomically behind a SaveHeader, with the chronicle in its own file
 * beside it. Loading reverses each step and checks, in order: file size, header fields, the sum of
 * the packed bytes, the unpacked length, the state sum, format tag, play time, guard byte and then
 * GameStateInRange. Any refusal clears the state block, the run state and the chronicle, so a
 * failed load never leaves a half-read game. Play time is counted in whole seconds from the kit's
 * millisecond tick.
 */
#include "dungeon/save_game.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "dungeon/chronicle.h"
#include "dungeon/chronicle_file.h"
#include "dungeon/game_state.h"
#include "dungeon/game_state_check.h"
#include "platform/kit.h"
#include "resources/error_report.h"
#include "resources/file_write.h"
#include "resources/game_file.h"
#include "resources/lzss.h"

namespace {

// The byte-sum factor: v + kSumOffset, or kSumConstant for v = 0. Both sides of
// the format must agree on them; changing them invalidates every save.
constexpr uint32_t kSumOffset = 0x2B9;
constexpr uint32_t kSumConstant = 0x5D3B;

uint8_t* StateBytes() { return reinterpret_cast<uint8_t*>(&State()); }

// The block's sum with StateSum counted as 0.
uint32_t StateByteSum() {
  GameState& s = State();
  const uint32_t kept = s.StateSum;
  // WriteSaveFile sums the block with this field at 0, so it is zeroed for the count and restored
  // afterwards; otherwise the sum would include itself.
  s.StateSum = 0;
  const uint32_t sum = SaveByteSum(StateBytes(), kStateSize, s.PlayTime);
  s.StateSum = kept;
  return sum;
}

// Clears everything a load fills, so a refusal leaves no mix of old and loaded data.
void ClearLoadedState() {
  std::memset(&State(), 0, sizeof(GameState));
  std::memset(&Run(), 0, sizeof(RunState));
  ClearChronicle();
}

// Always returns 1, the failure code of ReadSaveFile; reason may be null, as it is from LoadGame.
int Refuse(std::string* reason, const char* text) {
  if (reason) *reason = text;
  ClearLoadedState();
  return 1;
}

// reference is the tick, in ms, up to which time has already been counted into PlayTime; there is
// none until the first UpdatePlayTime.
struct PlayClock {
  bool haveReference = false;
  int32_t reference = 0;
};
PlayClock g_clock;

// Backs the text returned by PlayTimeText; each call overwrites it.
char g_playTimeText[40];

}  // namespace

uint32_t SaveByteSum(const uint8_t* bytes, size_t count, uint32_t v) {
  uint32_t sum = 0;
  for (size_t i = 0; i < count; ++i) sum += bytes[i];
  // The byte sum wraps modulo 2^32 before and after the multiply. E.g. bytes 1, 2, 3 with v = 10
  // give 6 * (10 + 0x2B9) = 6 * 707 = 4242.
  const uint32_t factor = v == 0 ? kSumConstant : v + kSumOffset;
  return sum * factor;
}

std::string SaveFilePath(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "save_dhqr_%d.dat", number);
  return GamePath(name);
}

int WriteSaveFile(const char* path) {
  UpdatePlayTime();
  GameState& s = State();
  s.FormatTag = kStateFormatTag;
  s.SaveNonce = static_cast<uint32_t>(KitRandom(0x7FFFFFFF));
  s.StateSum = 0;
  // The same value goes into the block and into the header, and ReadSaveFile demands that both
  // match.
  const uint32_t stateSum = SaveByteSum(StateBytes(), kStateSize, s.PlayTime);
  s.StateSum = stateSum;

  // LzssMaxPackedSize bounds the packed output; a packed length of 0 counts as failure.
  const size_t capacity = kSaveHeaderSize + LzssMaxPackedSize(kStateSize);
  std::unique_ptr<uint8_t[]> file(new (std::nothrow) uint8_t[capacity]);
  if (!file) return -1;
  uint8_t* data = file.get() + kSaveHeaderSize;
  const size_t packed = LzssEncode(StateBytes(), kStateSize, data);
  if (packed == 0) return -1;

  // The seed is 128..255 and never 0, so the data sum never falls back on kSumConstant.
  const uint8_t chainSeed = static_cast<uint8_t>(128 + KitRandom(127));
  uint8_t prev = chainSeed;
  // Each byte is XORed with the previous encoded byte, the first with the seed: seed 0x80 and
  // bytes 0x01, 0x02 encode to 0x81, 0x83.
  for (size_t i = 0; i < packed; ++i) {
    data[i] ^= prev;
    prev = data[i];
  }

  SaveHeader header{};
  header.magic = kSaveMagic;
  header.version = kSaveVersion;
  header.stateSize = static_cast<uint32_t>(kStateSize);
  header.stateSum = stateSum;
  header.dataSum = SaveByteSum(data, packed, chainSeed);
  header.dataLength = static_cast<uint32_t>(packed);
  header.chainSeed = chainSeed;
  std::memcpy(file.get(), &header, sizeof header);
  // Returns -1 on a memory or packing failure, 1 on a write failure and 0 once saved; a chronicle
  // failure is only reported.
  if (WriteFileAtomically(path, file.get(), kSaveHeaderSize + packed) != 0) return 1;
  // The chronicle goes beside it; without it the save still stands.
  const std::string history = ChronicleFilePath(path);
  if (WriteChronicleFile(history.c_str()) != 0)
    ReportResourceError(ResourceError::kWriteFailed, history.c_str(), "Cannot write the history file %s",
                        history.c_str());
  return 0;
}

int SaveGame(int number) {
  const std::string path = SaveFilePath(number);
  const int result = WriteSaveFile(path.c_str());
  if (result == 1) ReportResourceError(ResourceError::kWriteFailed, path.c_str(), "Cannot write the save file %s", path.c_str());
  if (result == -1) ReportResourceError(ResourceError::kOutOfMemory, "", "Out of memory while saving the game");
  return result;
}

int ReadSaveFile(const char* path, std::string* reason) {
  UpdatePlayTime();
  // Captured before the clear so the loaded play time cannot fall below the current one.
  const uint32_t playedSoFar = State().PlayTime;
  ClearLoadedState();

  GameFile file;
  if (file.Open(path, false) != 0) return Refuse(reason, "cannot open the file");
  const int64_t size = file.Size();
  // At least one data byte is required, which the backward loop below relies on.
  if (size <= static_cast<int64_t>(kSaveHeaderSize)) return Refuse(reason, "file too short for a save");
  if (size > static_cast<int64_t>(kSaveMaxFileSize)) return Refuse(reason, "file too large for a save");

  SaveHeader header;
  if (!file.Read(&header, sizeof header)) return Refuse(reason, "cannot read the header");
  if (header.magic != kSaveMagic) return Refuse(reason, "not a save file (wrong magic)");
  if (header.version != kSaveVersion) return Refuse(reason, "unsupported save version");
  if (header.stateSize != kStateSize) return Refuse(reason, "wrong game-state size");
  const size_t length = static_cast<size_t>(size) - kSaveHeaderSize;
  if (header.dataLength != length) return Refuse(reason, "data length does not match the file size");

  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[length]);
  if (!data) return Refuse(reason, "out of memory");
  if (!file.Read(data.get(), length)) return Refuse(reason, "cannot read the data");
  file.Close();
  if (SaveByteSum(data.get(), length, header.chainSeed) != header.dataSum) return Refuse(reason, "data sum mismatch");

  // Undone from the end, because each byte still needs its neighbour's encoded value, which a
  // forward pass would already have decoded. With length 1 the loop does not run.
  for (size_t i = length - 1; i >= 1; --i) data[i] ^= data[i - 1];
  data[0] ^= header.chainSeed;

  size_t produced = 0;
  // Unpacks straight into the state block; any shortfall is refused, which clears it.
  LzssDecode(data.get(), length, StateBytes(), kStateSize, &produced);
  if (produced != kStateSize) return Refuse(reason, "packed data ends before the game state is complete");

  GameState& s = State();
  const uint32_t stored = s.StateSum;
  // Both the recomputed sum and the header's copy must equal the stored one.
  if (StateByteSum() != stored || stored != header.stateSum) return Refuse(reason, "game-state sum mismatch");
  if (s.FormatTag != kStateFormatTag) return Refuse(reason, "wrong game-state format tag");
  if (s.PlayTime == 0) return Refuse(reason, "play time is zero");
  if (s.GuardByte != 0) return Refuse(reason, "guard byte is set");
  std::string problem;
  if (!GameStateInRange(&problem)) return Refuse(reason, problem.c_str());

  s.PlayTime = std::max(s.PlayTime, playedSoFar);
  const std::string history = ChronicleFilePath(path);
  std::string why;
  // A refused chronicle is only reported; the load still succeeds.
  if (ReadChronicleFile(history.c_str(), &why) == ChronicleRefused)
    ReportResourceError(ResourceError::kCorrupt, history.c_str(),
                        "The history file %s was refused (%s); the chronicle starts afresh", history.c_str(),
                        why.c_str());
  return 0;
}

int LoadGame(int number) { return ReadSaveFile(SaveFilePath(number).c_str(), nullptr); }

// The next UpdatePlayTime then only takes a new reference and adds nothing.
void ResetPlayTimeClock() { g_clock = PlayClock{}; }

void UpdatePlayTime() {
  const int32_t now = KitGetTickMs();
  if (!g_clock.haveReference) {
    g_clock.haveReference = true;
    g_clock.reference = now;
    return;
  }
  // The tick has 31 bits; a wrap past its top still counts the time between.
  const uint32_t elapsed = static_cast<uint32_t>(now - g_clock.reference) & 0x7FFFFFFFu;
  const uint32_t seconds = elapsed / 1000;
  uint32_t& played = State().PlayTime;
  // Saturates at UINT32_MAX instead of wrapping. E.g. 2500 ms elapsed adds 2 s and leaves 500 ms
  // for the next call.
  played = played > UINT32_MAX - seconds ? UINT32_MAX : played + seconds;
  // Only whole seconds leave the reference, so fractions carry into the next call.
  g_clock.reference = static_cast<int32_t>((static_cast<uint32_t>(g_clock.reference) + seconds * 1000) & 0x7FFFFFFFu);
}

const char* PlayTimeText() {
  UpdatePlayTime();
  const uint32_t t = State().PlayTime;
  // Hours are not wrapped: 3725 s gives 1:02:05.
  std::snprintf(g_playTimeText, sizeof g_playTimeText, "PlayTime %u:%02u:%02u", t / 3600, t / 60 % 60, t % 60);
  return g_playTimeText;
}
