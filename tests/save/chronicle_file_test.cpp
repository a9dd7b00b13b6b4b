// The chronicle's file beside the save: it travels with every save and load,
// and a missing or damaged one costs only the history, never the game.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "dungeon/chronicle.h"
#include "dungeon/chronicle_file.h"
#include "dungeon/game_state.h"
#include "dungeon/save_game.h"
#include "resources/error_report.h"
#include "tests/support/headless.h"

namespace {

// Reads the whole file as bytes; a missing file gives an empty vector.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Truncates, so a shorter damaged copy leaves none of the old bytes behind.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string g_reported;
// Keeps only the text of the latest report; the tests look in it for "history file".
void Record(ResourceError, const char*, const char* text) { g_reported = text; }

class ChronicleFileTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetPlayTimeClock();
    // The state is zeroed and given the format tag and a nonzero play time, so WriteSaveFile
    // produces a save that loads.
    std::memset(&State(), 0, sizeof(GameState));
    State().FormatTag = kStateFormatTag;
    State().PlayTime = 50;
    ClearChronicle();
    State().Renown = 300;
    // Stepping 3 * kStepsPerGameMinute times records three game minutes, the value checked after
    // loading.
    for (int i = 0; i < 3 * kStepsPerGameMinute; ++i) ChronicleStep();
    ChronicleRenown(CauseLeftSatisfied, 120);
    ChronicleRenown(CauseDiedUnhappy, -7);
    g_reported.clear();
    SetResourceErrorReporter(Record);
  }
  void TearDown() override {
    SetResourceErrorReporter(nullptr);
    HeadlessTest::TearDown();
  }
  TempDir dir;
  std::string save = dir.File("save_dhqr_2.dat");
  std::string history = dir.File("save_dhqr_2.hist");
};

TEST_F(ChronicleFileTest, TheHistoryTravelsWithTheSave) {
  // The history's path is the save's with ".dat" replaced by ".hist": save_dhqr_2.dat goes with
  // save_dhqr_2.hist.
  EXPECT_EQ(ChronicleFilePath(save.c_str()), history);
  ASSERT_EQ(WriteSaveFile(save.c_str()), 0);
  ASSERT_TRUE(std::filesystem::exists(history));
  // The chronicle is copied and then cleared, so the memcmp after loading passes only if the
  // history file brought every byte back.
  const Chronicle kept = TheChronicle();
  ClearChronicle();
  std::string reason;
  ASSERT_EQ(ReadSaveFile(save.c_str(), &reason), 0) << reason;
  EXPECT_EQ(std::memcmp(&kept, &TheChronicle(), sizeof kept), 0);
  EXPECT_EQ(TheChronicle().minutes, 3u);
  EXPECT_TRUE(g_reported.empty()) << g_reported;
}

TEST_F(ChronicleFileTest, ASaveWithoutHistoryStartsAnEmptyOne) {
  ASSERT_EQ(WriteSaveFile(save.c_str()), 0);
  // Without a history the load still succeeds, the chronicle comes back empty, and nothing is
  // reported.
  std::filesystem::remove(history);
  std::string reason;
  ASSERT_EQ(ReadSaveFile(save.c_str(), &reason), 0) << reason;
  EXPECT_EQ(TheChronicle().minutes, 0u);
  EXPECT_EQ(TheChronicle().totals[CauseLeftSatisfied].count, 0u);
  EXPECT_TRUE(g_reported.empty()) << g_reported;
}

TEST_F(ChronicleFileTest, ADamagedHistoryIsRefusedAndTheSaveStillLoadsUntouched) {
  ASSERT_EQ(WriteSaveFile(save.c_str()), 0);
  const std::vector<uint8_t> saveBytes = ReadAll(save), good = ReadAll(history);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"one byte of the record changed", [](std::vector<uint8_t>& b) { b[b.size() / 2] ^= 0x20; }},
      {"cut short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
      {"wrong magic", [](std::vector<uint8_t>& b) { b[0] ^= 1; }},
      {"newer version", [](std::vector<uint8_t>& b) { b[4] = 2; }},
  };
  // Each case starts from the good history; the save must still load with its own play time 50,
  // the chronicle must be empty, a report must mention the history file, and the save file's bytes
  // must not change.
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    WriteAll(history, bytes);
    g_reported.clear();
    std::string reason;
    ASSERT_EQ(ReadSaveFile(save.c_str(), &reason), 0) << c.what << ": " << reason;
    EXPECT_EQ(State().PlayTime, 50u) << c.what;
    EXPECT_EQ(TheChronicle().minutes, 0u) << c.what;
    EXPECT_NE(g_reported.find("history file"), std::string::npos) << c.what << ": " << g_reported;
    EXPECT_EQ(ReadAll(save), saveBytes) << c.what;
  }
}

TEST_F(ChronicleFileTest, ValuesOutOfRangeAreRefusedEvenWithAGoodSum) {
  // The file is written with a correct sum, so only the range check can refuse a gameCount past
  // kChronicleGameSamples; the refused read leaves gameCount at 0.
  TheChronicle().gameCount = kChronicleGameSamples + 5;
  ASSERT_EQ(WriteChronicleFile(history.c_str()), 0);
  std::string reason;
  EXPECT_EQ(ReadChronicleFile(history.c_str(), &reason), ChronicleRefused);
  EXPECT_NE(reason.find("range"), std::string::npos) << reason;
  EXPECT_EQ(TheChronicle().gameCount, 0u);
}

}  // namespace
