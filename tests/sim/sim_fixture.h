// A zeroed game with the simulation connected, and small hand-drawn floors.
#pragma once

#include <string>

#include "dungeon/content_tables.h"
#include "sim/sim_events.h"
#include "sim/sim_step.h"
#include "tests/dungeon/dungeon_fixture.h"

class SimTest : public DungeonTest {
 protected:
  void SetUp() override {
    DungeonTest::SetUp();
    InstallSimulation();
    BuildGroupTrees();
    State().UnlockedFloors = 0x3F;
    State().ResearchLevel = 1;
    SimLogClear();
  }
  // Draws a floor from rows of '#' (rock) and '.' (dug ground), starting at
  // cell (0, 0); cells beyond the rows stay rock.
  static void DrawFloor(int floor, std::initializer_list<const char*> rows) {
    FillFloor(floor, 40);
    int y = 0;
    for (const char* row : rows) {
      for (int x = 0; row[x]; ++x)
        if (row[x] == '.') FillCell(x, y, -40);
      ++y;
    }
    RebuildWalls(floor);
    BindFloor(floor);
    State().CurrentFloor = static_cast<uint8_t>(floor);
  }
  // Whether any log line so far contains the text.
  static bool LogHas(const std::string& text) {
    for (int i = 0; i < SimLogCount(); ++i)
      if (std::string(SimLogLine(i)).find(text) != std::string::npos) return true;
    return false;
  }
};
