/*
 * Runs one frame of the dungeon screen. It handles map clicks, Ctrl shortcuts and the chronicle
 * key, steps the simulation while time runs, and handles the build tools while time is stopped. It
 * then draws, runs the tutorial and reads the command bar, the wheel and F1/F2. Chosen commands
 * pass the tutorial filter and reach DispatchCommand. A -1 from any step is returned unchanged,
 * while most other results fold to 0.
 */
#include "game/dungeon_frame.h"

#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "game/game_events.h"
#include "game/game_init.h"
#include "game/game_setup.h"
#include "platform/kit.h"
#include "platform/kit_keys.h"
#include "render/renderer.h"
#include "render/screen_filters.h"
#include "resources/options.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/input.h"
#include "sim/effects.h"
#include "sim/sim_step.h"
#include "text/format_text.h"
#include "text/text_table.h"
#include "ui/battle_scene.h"
#include "ui/build_tools.h"
#include "ui/dungeon_menu.h"
#include "ui/chronicle_screen.h"
#include "ui/dungeon_screen.h"
#include "ui/floor_menu.h"
#include "ui/game_screen.h"
#include "ui/help_pages.h"
#include "ui/hero_panels.h"
#include "ui/hints.h"
#include "ui/message_dialog.h"
#include "ui/options_screen.h"
#include "ui/party_screen.h"
#include "ui/placement.h"
#include "ui/roster.h"
#include "ui/score_screen.h"
#include "ui/simulation_frame.h"
#include "ui/tutorial.h"

namespace {

bool InMapView(int x, int y) {
  // The right and bottom edges are exclusive.
  return x >= kMapViewRect.x && x < kMapViewRect.x + kMapViewRect.width && y >= kMapViewRect.y &&
         y < kMapViewRect.y + kMapViewRect.height;
}
bool PointerInMapView() { return InMapView(Input.mouseX, Input.mouseY); }

// The terrain tool's area reaches 16 pixels above the map view, under the
// bottom edge of the speed and floor-up buttons: a press that lands on an
// enabled command belongs to the command bar, not to the terrain.
bool PressOnCommand() {
  const DungeonScreenState& d = DungeonScreen();
  // A press already held on the bar counts as a command press.
  if (d.bar.phase == kPhasePressed) return true;
  if (!(InputPressed & kInputLeftButton)) return false;
  for (int i = 0; i < kDungeonCommandCount; ++i) {
    const HotSpot& h = d.commands[i];
    // Only hot spots at kHotSpotNormal or above count; lower states are ignored.
    if (h.state >= kHotSpotNormal && Input.mouseX >= h.x && Input.mouseX < h.x + h.w && Input.mouseY >= h.y &&
        Input.mouseY < h.y + h.h)
      return true;
  }
  return false;
}

[[nodiscard]] int Tell(const char* text, int soundA) {
  // -1 is passed on, and any button answer becomes 0.
  const int r = ShowMessage(0, 0, text, kButtonsOk, kBackdropAsIs, soundA, 1, kMessageBarYellow, kMessageBandYellow);
  return r == -1 ? -1 : 0;
}

// A screen that has not been built yet: its opening sound, and back.
int NotYetBuilt(int sound) {
  PlayEffect(sound);
  return 0;
}

// Map click with no tool: a unit's panel; with time stopped, the removal of
// the stairs, box or trap at or next to the cell, or a posted reserve
// monster's panel.
int MapClick() {
  const int floor = State().ShownFloor;
  float px, py;
  // A hero opens its detail and a monster is recalled. Otherwise px and py, filled here, locate a
  // posted monster below.
  const int unit = UnitAtPointer(&px, &py);
  if (unit && IsHero(UnitById(unit))) {
    PlayEffect(21);
    return ShowHeroDetail(UnitById(unit), false);
  }
  if (unit) return RecallMonster(UnitById(unit));
  // Nothing is built or removed while time runs.
  if (Run().GameSpeed != 0) return 0;
  int cellX = 0, cellY = 0;
  const int picked = PickCell(Input.mouseX, Input.mouseY, &cellX, &cellY, true);
  // A nonzero result from PickCell means it handled the click.
  if (picked != 0) return picked == -1 ? -1 : 0;
  const int posted = MonsterPostedNear(px, py, floor);
  return posted ? RecallMonster(UnitById(posted)) : 0;
}

int CtrlKeys() {
  DungeonScreenState& d = DungeonScreen();
  // The latch clears when S is released, so the next press saves again.
  if (!(InputHeld & kInputS)) d.saveKeyDown = 0;
  if ((InputHeld & kInputS) && !d.saveKeyDown) {
    // One save per press: the save clears the input, so S would read as a
    // new press every frame while it stays down.
    d.saveKeyDown = 1;
    return QuickSave();
  }
  if (KitIsKeyDown(KitKeyL)) {
    PlayEffect(6);
    const int answer = ShowMessage(0, 0, GetText(GameText, 360), kButtonsOkCancel, kBackdropAsIs, 0, 1,
                                   kMessageBarOrange, kNoBand);
    // Any answer other than 0 cancels the load.
    if (answer != 0) return answer == -1 ? -1 : 0;
    PlayEffect(20);
    if (LoadSavedGame(0) == -1) return -1;
    return SetUpGame();
  }
  // Without a shortcut, the frame only draws.
  DrawDungeonScreen(FrameSurface, false, false);
  return 0;
}

// The monster the roster handed over, placed where the pointer is.
int PlaceChosenMonster() {
  GameState& s = State();
  // The modulo keeps the handed-over id inside the unit table.
  Unit& u = UnitById(Run().PlacingUnit % kUnitSlots);
  // The tool is dropped when the unit is gone, is a hero, or is already placed.
  if (u.id == 0 || IsHero(u) || !IsOutside(u)) {
    s.BuildTool = 0;
    return 0;
  }
  // Screen coordinates are turned into map coordinates.
  const float px = static_cast<float>(Input.mouseX + MapScrollX - MapView.x);
  const float py = static_cast<float>(Input.mouseY + MapScrollY - MapView.y);
  const int r = PlaceMonster(u, px, py);
  // Until placement is done the tool stays set, so the player can try again.
  if (r == kPlacementDone) {
    s.BuildTool = 0;
    RefreshBackground();
    if (TryForceHint() == -1) return -1;
  }
  return r == -1 ? -1 : 0;
}

// A build tool fired by releasing the left button over the map.
int FireTool(int tool) {
  // A locked current floor refuses every tool.
  if (!FloorUnlocked(State().CurrentFloor)) {
    PlayEffect(5);
    return Tell(GetText(GameText, 356), 3);
  }
  int r = 0;
  switch (tool) {
    case 6: r = PlaceChosenMonster(); break;
    case 7: r = ItemBoxTool(Input.mouseX, Input.mouseY); break;
    case 8: r = TrapTool(Input.mouseX, Input.mouseY); break;
    case 10: r = StairsTool(Input.mouseX, Input.mouseY); break;
    // Only tools 6, 7, 8 and 10 act; any other tool plays a sound.
    default: r = NotYetBuilt(21); break;
  }
  if (r == -1) return -1;
  SelectDungeonMusic();
  return 0;
}

void SwitchFloor(int k) {
  GameState& s = State();
  // Through tutorial step 13 the view stays on floor 0.
  if (s.TutorialStep <= 13) {
    PlayEffect(2);
    ShowFloor(0);
    RefreshBackground();
    return;
  }
  PlayEffect(3);
  ShowFloor(k);
  RefreshBackground();
  PlayEffect(9);
}

int DifficultyNotice() {
  GameState& s = State();
  // The notice is shown once per game and recorded in ProgressFlags after it is seen.
  if (s.ProgressFlags & ProgressDifficultyNotice) return 0;
  PlayEffect(25);
  char text[1024];
  FormatText(text, sizeof text, "%s\n%s", GetText(GameText, 331),
             GetText(GameText, 383 + OptionDifficulty(Options.optionFlags)));
  if (Tell(text, 3) == -1) return -1;
  s.ProgressFlags |= ProgressDifficultyNotice;
  return 0;
}

}  // namespace

int DispatchCommand(int command, bool byWheel) {
  GameState& s = State();
  RunState& run = Run();
  switch (command) {
    case CommandStatus: return ShowScoreScreen();
    case CommandFloorUp:
      // On floor 0 the up button starts the battle, while the wheel only plays a sound.
      if (s.ShownFloor == 0) {
        if (!byWheel) return StartBattle();  // the battle opens from the button only
        PlayEffect(2);
        return 0;
      }
      SwitchFloor(s.ShownFloor - 1);
      return 0;
    case CommandFloorDown:
      if (s.ShownFloor >= kFloorCount - 1) return NotYetBuilt(2);
      SwitchFloor(s.ShownFloor + 1);
      return 0;
    case CommandSpeed:
      PlayEffect(3);
      // Speed cycles 0, 1, ..., SpeedSteps, 0. Leaving 0 rebuilds walls, rebinds and recounts the
      // floor, and drops the build tool.
      if (run.GameSpeed >= run.SpeedSteps) {
        run.GameSpeed = 0;
      } else {
        if (run.GameSpeed == 0) {
          RebuildAllWalls();
          BindFloor(s.CurrentFloor);
          RecountDungeon();
          RefreshBackground();
        }
        ++run.GameSpeed;
        s.BuildTool = 0;
      }
      SelectDungeonMusic();
      return 0;
    case CommandHelp: return OpenHelpPages();
    case CommandOptions:
      if (DifficultyNotice() == -1) return -1;
      DrawDungeonScreen(FrameSurface, false, false);
      SoftenRect(FrameSurface, 0, 0, kScreenWidth, kScreenHeight);
      return RunOptions(kOptionsGame);
    case CommandMonster: {
      int unit = 0;
      const int r = OpenRoster(&unit);
      if (r != 0) return r == -1 ? -1 : 0;
      run.PlacingUnit = static_cast<uint16_t>(unit);
      s.BuildTool = CommandMonster;
      run.GameSpeed = 0;
      RefreshBackground();
      SelectDungeonMusic();
      return 0;
    }
    case CommandBox:
    case CommandTrap:
    case CommandStairs:
      PlayEffect(3);
      s.BuildTool = static_cast<uint8_t>(command);
      run.GameSpeed = 0;
      RefreshBackground();
      SelectDungeonMusic();
      return 0;
    case CommandTerrain:
      run.GameSpeed = 0;
      PlayEffect(21);
      // Pressing the terrain button while the tool is active reverses its direction.
      if (s.BuildTool == 9) run.TerrainDirection = static_cast<int16_t>(-run.TerrainDirection);
      else s.BuildTool = 9;
      RefreshBackground();
      SelectDungeonMusic();
      return 0;
    case CommandMenu: return OpenDungeonMenu();
    default: break;
  }
  if (command >= CommandFloor0 && command < CommandFloor0 + kFloorCount) {
    const int k = command - CommandFloor0;
    // A different floor is shown. The shown floor opens its menu when it is unlocked.
    if (k != s.ShownFloor) SwitchFloor(k);
    else if (FloorUnlocked(k)) return OpenFloorMenu(k);
    else PlayEffect(2);
    return 0;
  }
  if (command >= CommandParty0 && command < CommandParty0 + kPartySlots) {
    const int group = PartyGroup(command - CommandParty0);
    const Group* party = group ? &GroupById(group) : nullptr;
    if (!party || GroupCount(*party) == 0) return NotYetBuilt(7);
    // A party already inside shows the floor of its first member.
    if (!(party->state & GroupWaitingOutside)) {
      ShowFloor(UnitById(party->members[0]).floor);
      RefreshBackground();
    }
    return OpenPartyScreen(group) == -1 ? -1 : 0;
  }
  return 0;
}

int DungeonFrame(int) {
  // While exit-saving is flagged, the frame does nothing.
  if (ScreenFlags & kScreenExitSaving) return 0;
  GameState& s = State();
  RunState& run = Run();
  DungeonScreenState& d = DungeonScreen();

  // Map clicks are handled only when no build tool is active.
  if (s.BuildTool == 0 && (InputPressed & kInputLeftButton) && PointerInMapView()) {
    if (MapClick() == -1) return -1;
  }
  // While Ctrl is held, the shortcuts take the whole frame.
  if (InputHeld & kInputCtrl) return CtrlKeys();
  if (!KitIsKeyDown(KitKeyC)) d.chronicleKeyDown = 0;
  if (KitIsKeyDown(KitKeyC) && !d.chronicleKeyDown) {
    d.chronicleKeyDown = 1;
    return OpenChronicle() == -1 ? -1 : 0;
  }

  // While time runs every simulation step moves the effects itself.
  if (run.GameSpeed == 0) UpdateEffects(1);
  if (run.GameSpeed > 0) {
    const int r = SimulationFrame();
    // A nonzero simulation result ends the frame with that value.
    if (r != 0) return r;
    if (HintsAfterSimulation() == -1) return -1;
  }
  if (TakeBackgroundStale()) RefreshBackground();

  bool stroke = false;
  if (run.GameSpeed == 0 && s.BuildTool == 9) {
    // The terrain tool is told whether the press belongs to the bar. A result of 1 means a stroke
    // happened, and the bar is then skipped for this frame.
    const int r = TerrainToolFrame(PressOnCommand());
    if (r == -1) return -1;
    stroke = r == 1;
    d.clickArmed = 0;
  } else if (run.GameSpeed == 0 && s.BuildTool != 0) {
    if (!PointerInMapView()) {
      d.clickArmed = 0;
    } else if (InputHeld & kInputLeftButton) {
      if (d.bar.phase != kPhasePressed) d.clickArmed = 1;
    } else if (d.clickArmed) {
      d.clickArmed = 0;
      if (FireTool(s.BuildTool) == -1) return -1;
    }
  }

  DrawDungeonScreen(FrameSurface, false, false);
  if (TutorialFrame() == -1) return -1;

  if (stroke) {
    ResetHotSpots(d.bar);
    return 0;
  }
  // The cell marker appears on a press, or on every other frame while armed. The y coordinate is
  // shifted 20 pixels up before dividing into cells.
  if (PointerInMapView() && ((InputPressed & kInputLeftButton) || (d.clickArmed && !(FrameCounter & 1)))) {
    int cx = (Input.mouseX + MapScrollX - MapView.x) / kCellSize;
    int cy = (Input.mouseY + MapScrollY - MapView.y - 20) / kCellSize;
    if (InsideGrid(cx, cy)) SpawnEffectAtCell(cx, cy, 372, 4, 9, s.ShownFloor);
  }
  int command = -1;
  const int phase = UpdateHotSpots(d.bar, &command, FrameSurface, Input.mouseX, Input.mouseY,
                                   (InputHeld & kInputLeftButton) != 0, AnimTicks);
  bool byWheel = false;
  if (phase != kPhaseChosen) {
    // A right click on the speed button stops time.
    if ((InputPressed & kInputRightButton) && command == CommandSpeed && run.GameSpeed > 0) {
      PlayEffect(3);
      run.GameSpeed = 0;
      SelectDungeonMusic();
      return 0;
    }
    // F1 and F2 (a game controller's Back and Start) open the help and the options.
    if (Input.wheel != 0) {
      // Wheel up moves a floor up.
      command = Input.wheel > 0 ? CommandFloorUp : CommandFloorDown;
      byWheel = true;
    } else if (KitIsKeyPressed(KitKeyF1)) {
      command = CommandHelp;
    } else if (KitIsKeyPressed(KitKeyF2)) {
      command = CommandOptions;
    } else {
      return 0;
    }
  }
  const int filter = TutorialCommandFilter(command);
  // Only a filter result of 1 lets the command through, and the bar is reset either way.
  if (filter != 1) {
    ResetHotSpots(d.bar);
    return filter == -1 ? -1 : 0;
  }
  const int r = DispatchCommand(command, byWheel);
  // The bar is reset after every dispatched command.
  ResetHotSpots(d.bar);
  return r;
}
