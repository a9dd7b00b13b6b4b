/*
 * Checks the save file: WriteSaveFile packs the global State() block behind a header with sums,
 * and ReadSaveFile unpacks and checks it, returning 0, or 1 with a reason and an emptied block.
 * FillSampleState gives every test the same small state, and SetUp also resets the play-time clock
 * that UpdatePlayTime reads. The tests cover the header layout, damaged files, blocks whose sums
 * are right but whose contents leave their ranges, the play time kept across loads, numbered save
 * paths and the play-time text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dungeon/game_state.h"
#include "dungeon/save_game.h"
#include "platform/program_folders.h"
#include "tests/support/headless.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Checks every byte of the live block, kStateSize of them; a refused load is expected to leave all
// of them zero.
bool StateIsZero() {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&State());
  for (size_t i = 0; i < kStateSize; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

// A small but varied game state: some terrain, units, counters.
void FillSampleState() {
  // Starts from all zeros, so only these fields and every seventh height sample on each floor are
  // set, and PlayTime is nonzero.
  GameState& s = State();
  std::memset(&s, 0, sizeof s);
  for (int f = 0; f < kFloorCount; ++f) {
    // For floor 1 and sample 14 the height is 40 + 5 - 1 = 44.
    for (int i = 0; i < kHeightmapSamples; i += 7) s.Heightmaps[f][i] = static_cast<int16_t>(40 + (i % 9) - f);
  }
  s.Funds = 1234;
  s.Essence = 56;
  s.Renown = 7890;
  s.UnlockedFloors = 3;
  s.ResearchLevel = 4;
  s.UnitTable[3].id = 3;
  s.UnitTable[3].kind = 19;
  s.UnitTable[3].x = 100.5f;
  s.Installations[1] = {1, 5, 10000, 4, 5, 1, {}, 0, 0};
  s.PlayTime = 100;
}

class SaveGameTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetPlayTimeClock();
    FillSampleState();
  }
  // Writes the sample state (with PlayTime t) and returns the file's bytes.
  std::vector<uint8_t> SavedBytes(uint32_t playTime = 100) {
    State().PlayTime = playTime;
    EXPECT_EQ(WriteSaveFile(path.c_str()), 0);
    return ReadAll(path);
  }
  TempDir dir;
  std::string path = dir.File("save_dhqr_1.dat");
};

}  // namespace

TEST_F(SaveGameTest, WrittenSaveLoadsBackTheSameBlock) {
  ASSERT_EQ(WriteSaveFile(path.c_str()), 0);
  auto saved = std::make_unique<GameState>(State());
  // FillSampleState zeroed the block, so these show that WriteSaveFile fills FormatTag and
  // StateSum into the live state itself.
  EXPECT_EQ(saved->FormatTag, kStateFormatTag);
  EXPECT_NE(saved->StateSum, 0u);

  std::memset(&State(), 0, sizeof(GameState));
  // A zero play time in memory lets the saved 100 win, since a load keeps the larger of the two;
  // otherwise the blocks would differ.
  State().PlayTime = 0;
  std::string reason;
  ASSERT_EQ(ReadSaveFile(path.c_str(), &reason), 0) << reason;
  EXPECT_EQ(std::memcmp(saved.get(), &State(), sizeof(GameState)), 0);
}

TEST_F(SaveGameTest, HeaderFollowsTheFileFormat) {
  const std::vector<uint8_t> bytes = SavedBytes();
  ASSERT_GT(bytes.size(), kSaveHeaderSize);
  SaveHeader h;
  std::memcpy(&h, bytes.data(), sizeof h);
  // The first two bytes are fixed, the version is 211 and stateSize 3300344; dataLength counts the
  // bytes after the header, and dataSum is SaveByteSum over them seeded with chainSeed, which is
  // at least 128.
  EXPECT_EQ(bytes[0], 0x31);
  EXPECT_EQ(bytes[1], 0x5A);
  EXPECT_EQ(h.version, 211);
  EXPECT_EQ(h.stateSize, 3300344u);
  EXPECT_EQ(h.dataLength, bytes.size() - kSaveHeaderSize);
  EXPECT_GE(h.chainSeed, 128);
  for (uint8_t z : h.zero) EXPECT_EQ(z, 0);
  EXPECT_EQ(h.dataSum, SaveByteSum(bytes.data() + kSaveHeaderSize, h.dataLength, h.chainSeed));
  EXPECT_LT(bytes.size(), kStateSize / 4);  // mostly empty state packs small
}

TEST_F(SaveGameTest, DamagedSavesAreRefusedAndLeaveAnEmptyState) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"exactly 32 bytes", [](std::vector<uint8_t>& b) { b.resize(32); }},
      {"empty file", [](std::vector<uint8_t>& b) { b.clear(); }},
      {"one data byte changed", [](std::vector<uint8_t>& b) { b[b.size() / 2] ^= 0x10; }},
      {"wrong magic", [](std::vector<uint8_t>& b) { b[0] = 0x32; }},
      {"wrong version", [](std::vector<uint8_t>& b) { b[2] = 210; }},
      {"wrong state size", [](std::vector<uint8_t>& b) { b[4] ^= 1; }},
      {"header state sum", [](std::vector<uint8_t>& b) { b[8] ^= 1; }},
      {"header data sum", [](std::vector<uint8_t>& b) { b[12] ^= 1; }},
      {"one byte appended", [](std::vector<uint8_t>& b) { b.push_back(0); }},
      {"one byte cut", [](std::vector<uint8_t>& b) { b.pop_back(); }},
      {"too large", [](std::vector<uint8_t>& b) { b.resize(kSaveMaxFileSize + 1); }},
  };
  // Each case damages a fresh copy of the good file, at offsets 2, 4, 8 and 12 for the fields the
  // cases name. Refilling the state before each read means a zero block afterwards shows the
  // refused load cleared it.
  const std::vector<uint8_t> good = SavedBytes();
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    WriteAll(path, bytes);
    FillSampleState();
    std::string reason;
    EXPECT_EQ(ReadSaveFile(path.c_str(), &reason), 1) << c.what;
    EXPECT_FALSE(reason.empty()) << c.what;
    EXPECT_TRUE(StateIsZero()) << c.what;
  }
  std::string reason;
  // A file that does not exist is refused with 1 as well.
  EXPECT_EQ(ReadSaveFile(dir.File("missing.dat").c_str(), &reason), 1);
}

TEST_F(SaveGameTest, BlockFieldsThatMakeASaveInvalid) {
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"play time 0", [] { State().PlayTime = 0; }},
      {"guard byte set", [] { reinterpret_cast<uint8_t*>(&State())[3257680] = 1; }},
  };
  for (const Case& c : cases) {
    FillSampleState();
    c.change();
    // The write gives these blocks fresh sums, so only the checks on the block's contents can
    // refuse them: a zero play time, or a nonzero byte at offset 3257680.
    ASSERT_EQ(WriteSaveFile(path.c_str()), 0) << c.what;
    std::memset(&State(), 0, sizeof(GameState));
    EXPECT_EQ(ReadSaveFile(path.c_str(), nullptr), 1) << c.what;
    EXPECT_TRUE(StateIsZero()) << c.what;
  }
}

TEST_F(SaveGameTest, LoadingAnOlderSaveKeepsTheLongerPlayTime) {
  SavedBytes(100);
  State().PlayTime = 5000;
  // The in-memory 5000 is larger than the saved 100 and stays, while Funds still come from the
  // file; with 50 in memory the saved 100 wins instead.
  ASSERT_EQ(ReadSaveFile(path.c_str(), nullptr), 0);
  EXPECT_EQ(State().PlayTime, 5000u);
  EXPECT_EQ(State().Funds, 1234);

  State().PlayTime = 50;
  ASSERT_EQ(ReadSaveFile(path.c_str(), nullptr), 0);
  EXPECT_EQ(State().PlayTime, 100u);
}

TEST_F(SaveGameTest, NumberedSavesLiveInThePlayerFilesFolder) {
  SetPlayerDirectory(dir.path().string().c_str());
  EXPECT_EQ(SaveFilePath(3), (dir.path() / "save_dhqr_3.dat").string());
  ASSERT_EQ(SaveGame(3), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "save_dhqr_3.dat"));
  ASSERT_EQ(LoadGame(3), 0);
  EXPECT_EQ(State().Renown, 7890);
  // Slot 4 was never saved, so loading it gives 1.
  EXPECT_EQ(LoadGame(4), 1);
  // A save that cannot be written leaves the previous one as it was.
  const std::vector<uint8_t> before = ReadAll(dir.File("save_dhqr_3.dat"));
  // A folder at slot 5's path makes that save fail with 1, and slot 3's file must stay as it was.
  std::filesystem::create_directory(dir.path() / "save_dhqr_5.dat");
  FillSampleState();
  EXPECT_EQ(SaveGame(5), 1);
  EXPECT_EQ(ReadAll(dir.File("save_dhqr_3.dat")), before);
}

TEST_F(SaveGameTest, PlayTimeCountsWholeSecondsAndCarriesFractions) {
  State().PlayTime = 10;
  UpdatePlayTime();  // takes the reference only
  EXPECT_EQ(State().PlayTime, 10u);
  // 1500 ms add one second and carry 500 ms; the next 600 ms make 1100, another second, with 100
  // carried.
  kit.AdvanceUs(1500 * 1000);
  UpdatePlayTime();
  EXPECT_EQ(State().PlayTime, 11u);
  kit.AdvanceUs(600 * 1000);  // 500 carried + 600
  UpdatePlayTime();
  EXPECT_EQ(State().PlayTime, 12u);

  // The 31-bit millisecond tick wraps; the seconds across the wrap still count.
  ResetPlayTimeClock();
  // Moves the clock until the 31-bit millisecond tick, microseconds divided by 1000 modulo
  // 0x80000000, stands 1000 below 0x7FFFFFFF; the first update after the reset only takes the
  // reference, and the 3000 ms that cross the wrap add three seconds, 12 to 15.
  kit.AdvanceUs((int64_t{0x7FFFFFFF} - 1000 - kit.NowUs() / 1000 % 0x80000000LL) * 1000);
  UpdatePlayTime();
  kit.AdvanceUs(3000 * 1000);
  UpdatePlayTime();
  EXPECT_EQ(State().PlayTime, 15u);

  // Five seconds on top of 0xFFFFFFFE stop at 0xFFFFFFFF rather than wrapping round to a small
  // value.
  State().PlayTime = 0xFFFFFFFEu;
  kit.AdvanceUs(5000 * 1000);
  UpdatePlayTime();
  EXPECT_EQ(State().PlayTime, 0xFFFFFFFFu);
}

TEST_F(SaveGameTest, PlayTimeText) {
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds; minutes and seconds take two digits each.
  State().PlayTime = 3725;
  EXPECT_STREQ(PlayTimeText(), "PlayTime 1:02:05");
  State().PlayTime = 59;
  EXPECT_STREQ(PlayTimeText(), "PlayTime 0:00:59");
}

// The sums only prove the block is the one saved: a saved block whose ids,
// indices, counts or floors leave their tables is refused all the same.
TEST_F(SaveGameTest, ReSummedSavesWithOutOfRangeReferencesAreRefused) {
  struct Case {
    const char* field;
    std::function<void(GameState&)> damage;
  } cases[] = {
      {"CurrentFloor", [](GameState& s) { s.CurrentFloor = 255; }},
      {"EffectCount", [](GameState& s) { s.EffectCount = kEffectSlots + 1; }},
      {"RankingName", [](GameState& s) { std::memset(s.RankingName, 'A', sizeof s.RankingName); }},
      {"cell occupant", [](GameState& s) { s.CellGrid[500].occupantB = kMaxUnitId + 1; }},
      {"cell installation", [](GameState& s) { s.CellGrid[kFloorCount * kCellsPerFloor - 1].installation = 200; }},
      {"unit id", [](GameState& s) { s.UnitTable[3].id = 4; }},
      {"unit floor", [](GameState& s) { s.UnitTable[3].floor = kFloorCount; }},
      {"unit kind", [](GameState& s) { s.UnitTable[3].kind = 200; }},
      {"unit position", [](GameState& s) { s.UnitTable[3].x = std::numeric_limits<float>::quiet_NaN(); }},
      {"unit post", [](GameState& s) { s.UnitTable[3].post = 7 << 12; }},
      {"group member", [](GameState& s) { s.GroupTable[2].id = 2, s.GroupTable[2].members[0] = 40; }},
      {"installation place", [](GameState& s) { s.Installations[1].floor = 9; }},
      {"installation content", [](GameState& s) { s.Installations[1].content = 35; }},
      {"effect floor", [](GameState& s) { s.EffectList[9].floor = 6, s.EffectList[9].lifetime = 3; }},
  };
  // Each case is written with fresh sums, so the refusal comes from the range checks, and the
  // reason must begin with the field's name.
  for (const Case& c : cases) {
    FillSampleState();
    c.damage(State());
    ASSERT_EQ(WriteSaveFile(path.c_str()), 0);  // written with fresh sums
    std::string reason;
    EXPECT_EQ(ReadSaveFile(path.c_str(), &reason), 1) << c.field;
    EXPECT_EQ(reason.rfind(c.field, 0), 0u) << reason;
    EXPECT_TRUE(StateIsZero()) << c.field;
  }
  // The undamaged sample still loads, so the refusals above come from the damage alone.
  FillSampleState();
  ASSERT_EQ(WriteSaveFile(path.c_str()), 0);
  EXPECT_EQ(ReadSaveFile(path.c_str(), nullptr), 0);
}
