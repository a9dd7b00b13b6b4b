// The score screen's records panel in both languages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/golden.h"
#include "render/image_load.h"
#include "tests/ui/dungeon_view_fixture.h"
#include "text/text_table.h"
#include "ui/score_screen.h"

namespace {
TEST_F(DungeonViewTest, GoldenScoreScreens) {
  // The panel's paper and frame pieces.
  ASSERT_EQ(LoadV12("DATA\\mes_box.v12", MessageBoxSheet), 0);
  ASSERT_EQ(LoadV12("DATA\\sys.v12", SystemSheet), 0);
  struct Case {
    int language;
    bool completed;
    const char* name;
    int rank, bestRank;
    const char* golden;
  } cases[] = {
      {0, true, "Dark Lord", 3, 1, "score_en"},  // "Congratulations!", the first rank's note
      {1, false, "", 1204, 845, "score_jp"},     // no name yet: "--"
  };
  for (const Case& c : cases) {
    dungeon_scene::BuildDugFloor(7);
    LoadLanguage(c.language);
    GameState& s = State();
    s.CompletedBits = c.completed ? kCompletedBit : 0;
    std::strncpy(s.RankingName, c.name, sizeof s.RankingName - 1);
    s.DisplayRank = c.rank;
    s.Stats[StatDungeonRank] = static_cast<uint32_t>(c.bestRank);
    s.Stats[StatBestRenown] = 123456;
    s.BestTreasure = 789;
    s.Stats[StatBestForce] = 4321;
    s.Stats[StatHeroesKilled] = 56;
    s.Stats[StatBestStage] = 12;
    DrawScoreScreen(FrameSurface);
    // The records' panel only: the dimmed dungeon around it has pictures of its own.
    EXPECT_TRUE(MatchesGolden(FrameSurface.pixels, kScreenWidth, {255, 116, 450, 308},
                              std::string(DH_SOURCE_DIR) + "/tests/ui/golden/" + c.golden + ".png",
                              std::string(DH_BIN_DIR) + "/../golden-out"))
        << c.golden;
  }
  LoadLanguage(0);
}
}  // namespace
