// Completing the game through `dhqr-tool play`, in each language: a dungeon
// saved one step from completion (a boss has just fallen) is loaded, time
// starts, and the last look at the dungeon fades to white before the opening
// picture and the title; the save then records the completed game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dungeon/game_state.h"
#include "dungeon/save_game.h"
#include "render/png_io.h"
#include "tests/play/tool_run.h"

namespace {
constexpr const char* kSpeedButton = "move 652 37\nframes 2\nclick 652 37\n";

int System(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The darkest 8-bit channel anywhere in the picture.
int DarkestChannel(const PngImage& png) {
  int darkest = 255;
  for (size_t i = 0; i + 3 < png.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c) darkest = std::min<int>(darkest, png.rgba[i + c]);
  return darkest;
}
}  // namespace

TEST(CompletionPlayTest, TheLastLookAtTheDungeonFadesToWhiteAndTheOpeningFollows) {
  for (const char* locale : {"en_US.UTF-8", "ja_JP.UTF-8"}) {
    SCOPED_TRACE(locale);
    TempDir dir;
    const std::string player = dir.File("player");
    std::filesystem::create_directories(player);
    std::ofstream(dir.File("setup.txt")) << "set completion 1\n";
    ASSERT_EQ(System(std::string(DH_BIN_DIR) + "/dhqr-tool sim --seed 5 --script " + dir.File("setup.txt") +
                     " --save " + player + "/save_dhqr_1.dat >/dev/null"),
              0);

    const std::string script = std::string("start 300\nframes 3\n") + kSpeedButton +
                               "wait transition 60\nframes 12\nshot fading\nwait picture 600\nstate\n";
    const ToolRun r = Play(dir, script, "--dir " + player + " --shots " + dir.File("shots"), locale);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"screens\":[\"picture\"]"), std::string::npos) << "the opening picture: " << r.out;

    PngImage fading;
    std::string error;
    ASSERT_EQ(ReadPng(dir.File("shots/fading.png"), fading, error), 0) << error;
    EXPECT_GT(DarkestChannel(fading), 60) << "the whole picture is on its way to white";

    std::string reason;
    ASSERT_EQ(ReadSaveFile((player + "/save_dhqr_1.dat").c_str(), &reason), 0) << reason;
    EXPECT_TRUE(State().CompletedBits & kCompletedBit);
    EXPECT_FALSE(State().BossFlags & BossCompletion);
  }
}
