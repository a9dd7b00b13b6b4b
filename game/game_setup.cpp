/*
 * Prepares a game between the title and the dungeon screen. It loads the game's pictures, resets
 * the run's speed, ticker, flashes, command bar, scroll and tools, and shows the saved floor. It
 * then draws the screen into the backdrop and reveals it before the opening.
 */
#include "game/game_setup.h"

#include <cstring>

#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "platform/kit.h"
#include "render/renderer.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "shell/input.h"
#include "sim/effects.h"
#include "ui/dungeon_screen.h"
#include "ui/game_screen.h"
#include "ui/transitions.h"
#include "ui/tutorial.h"

namespace {
constexpr int kMapScrollStart = 16;
constexpr int kTerrainBrushStart = 60;
}  // namespace

int SetUpGame() {
  if (LoadGameImages() != 0) return -1;
  GameState& s = State();
  RunState& run = Run();
  // A completed dungeon adds its kCompletedBit value to the two base speed steps.
  run.SpeedSteps = static_cast<uint8_t>(2 + (s.CompletedBits & kCompletedBit));

  ClearTicker();
  ClearClickFlashes();
  std::memset(run.CounterFlash, 0, sizeof run.CounterFlash);
  SetUpCommandBar();
  ApplyCommandAvailability();

  SetCarveLimits(70 + KitRandom(2), KitRandom(2) - 130);
  MapScrollX = MapScrollY = kMapScrollStart;
  run.GameSpeed = 0;
  if (s.BuildTool != 9) s.BuildTool = 0;
  run.TerrainDirection = -1;
  DungeonScreenState& screen = DungeonScreen();
  screen.clickArmed = screen.hitVoices = screen.saveKeyDown = 0;
  if (s.TerrainBrush <= 0) s.TerrainBrush = kTerrainBrushStart;

  // A stored floor outside 0 to kFloorCount-1 shows floor 0 instead.
  ShowFloor(s.ShownFloor < kFloorCount ? s.ShownFloor : 0);
  // From here on, ExitSave saves the game when the program closes.
  InGame = 1;
  RecountDungeon();
  SelectDungeonMusic();
  PlaySoundFile("DATA\\TITLE_se.ogg");

  DrawDungeonScreen(BackdropBuffer, true, false);
  if (BlindsCrossFade(BackdropBuffer, 0.25f, 12) == -1) return -1;
  ScreenFlags &= ~kScreenCursorHidden;
  return RunOpening();
}
