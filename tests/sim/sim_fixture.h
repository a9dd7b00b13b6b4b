// A zeroed game with the simulation connected, and small hand-drawn floors.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "dungeon/content_tables.h"
#include "sim/sim_events.h"
#include "sim/sim_step.h"
#include "tests/dungeon/dungeon_fixture.h"

// Keeps the sounds a step plays and passes everything else to the headless
// handler, whose log the tests read.
class SoundRecorder final : public SimEvents {
 public:
  std::vector<int> slots;
  std::vector<std::string> named;
  void Sound(int slot) override { slots.push_back(slot); }
  void NamedSound(const char* path) override { named.emplace_back(path); }
  void SoundFileByIndex(int) override {}
  void MusicChanged() override { inner->MusicChanged(); }
  void Message(int entry, const MessageArgs& args) override { inner->Message(entry, args); }
  int ClassIntroduction(int unitId) override { return inner->ClassIntroduction(unitId); }
  int ResearchUnlocked(int item) override { return inner->ResearchUnlocked(item); }
  int RankEvent(int tier, int rank) override { return inner->RankEvent(tier, rank); }
  int CompletionSequence() override { return inner->CompletionSequence(); }
  void SaveGame() override { inner->SaveGame(); }
  void FloorReshaped(int floor) override { inner->FloorReshaped(floor); }
  int Count(int slot) const { return static_cast<int>(std::count(slots.begin(), slots.end(), slot)); }
  bool Played(const std::string& path) const { return std::find(named.begin(), named.end(), path) != named.end(); }
  // Takes the place of the handler in use (the headless one).
  void Install() {
    SetSimEvents(nullptr);
    inner = &Events();
    slots.clear();
    named.clear();
    SetSimEvents(this);
  }

 private:
  SimEvents* inner = nullptr;
};

class SimTest : public DungeonTest {
 protected:
  void SetUp() override {
    DungeonTest::SetUp();
    InstallSimulation();
    BuildGroupTrees();
    State().UnlockedFloors = 0x3F;
    State().ResearchLevel = 1;
    SimLogClear();
    sounds.Install();
  }
  void TearDown() override {
    SetSimEvents(nullptr);
    DungeonTest::TearDown();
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
  SoundRecorder sounds;
};
