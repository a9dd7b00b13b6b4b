// Steps for driving the game's dialogs and catalogues by clicks in game
// tests, and the map cells' screen points.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "tests/shell/game_fixture.h"
#include "ui/choice_list.h"
#include "ui/game_screen.h"
#include "ui/item_screen.h"
#include "ui/message_dialog.h"
#include "ui/trap_screen.h"

inline int ScreenX(int mapX) { return mapX + 188 - 16; }
inline int ScreenY(int mapY) { return mapY + 66 - 16; }
// The pointer over cell (x, y): the pick reads the cell 20 pixels above it.
inline int CellScreenX(int x) { return ScreenX(x * 16 + 8); }
inline int CellScreenY(int y) { return ScreenY(y * 16 + 8 + 20); }

class DialogGameTest : public GameTest {
 protected:
  using Where = std::function<std::pair<int, int>()>;

  // A click on a spot of `screen`, found when the screen is innermost. The
  // pointer rests a frame first: a dialog's first frame only waits for the
  // click that opened it to be let go.
  static void ClickOn(std::vector<Step>& steps, const char* screen, Where where) {
    for (int i = 0; i < 2; ++i)
      steps.push_back(Step([where](HeadlessKit& k) { k.SetMouse(where().first, where().second); }, screen));
    steps.push_back(Step(
        [where](HeadlessKit& k) {
          k.SetMouse(where().first, where().second);
          k.SetMouseButtons(1);
        },
        screen));
    steps.push_back(Step([](HeadlessKit& k) { k.SetMouseButtons(0); }, screen));
  }
  static Where Centre(const HotSpot& h) {
    return [&h] { return std::make_pair(h.x + h.w / 2, h.y + h.h / 2); };
  }
  // A dialog shows one more frame over the screen beneath it before its
  // caller goes on: `then` names that screen when the next step is one of
  // its own, so the step waits for the caller to finish.
  static void Ok(std::vector<Step>& steps, const char* then = nullptr) {
    ClickOn(steps, "message", Centre(MessageDialog().buttons[0]));
    if (then) steps.push_back(Step([](HeadlessKit&) {}, then));
  }
  static void Row(std::vector<Step>& steps, int row, const char* then = nullptr) {
    ClickOn(steps, "choice", Centre(ChoiceList().entries[row]));
    if (then) steps.push_back(Step([](HeadlessKit&) {}, then));
  }
  // Escape on a dialog or list that waits for every key to be let go before
  // its caller goes on: the key is let go by the clock, not by a frame.
  static void Escape(std::vector<Step>& steps, const char* screen) {
    steps.push_back(Step(
        [](HeadlessKit& k) {
          k.SetKey(KitKeyEscape, true);
          k.AtTime(k.NowUs() + 100'000, [](HeadlessKit& kit) { kit.SetKey(KitKeyEscape, false); });
        },
        screen));
  }
  static void Item(std::vector<Step>& steps, int item) { ClickOn(steps, "items", Centre(ItemScreen().spots[item])); }
  static void Trap(std::vector<Step>& steps, int trap) { ClickOn(steps, "traps", Centre(TrapScreen().spots[trap])); }
  // The tool's command, then a click on the cell.
  static void UseTool(std::vector<Step>& steps, int command, int x, int y) {
    Click(steps, command);
    ClickAt(steps, CellScreenX(x), CellScreenY(y));
  }
  static Step OnFloor(int floor, int funds = 2000) {
    return Check([=] {
      State().UnlockedFloors = 0x3F;
      State().Funds = static_cast<int16_t>(funds);
      ShowFloor(floor);
    });
  }
};
