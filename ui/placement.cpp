/*
 * Turns a drop on the map or a recall into message and choice-list dialogs, and then into
 * DeployMonster, ResetMonsterForReserve or a change to the post. DeployTarget first decides
 * whether a drop is refused, post-only or a full placement. Every dialog result of -1 is passed
 * straight up so that a closed window also ends the caller.
 */
#include "ui/placement.h"

#include "dungeon/content_names.h"
#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/units.h"
#include "render/cell_draw.h"
#include "render/renderer.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "sim/effects.h"
#include "text/alpha_text.h"
#include "text/format_text.h"
#include "text/text_layout.h"
#include "text/text_table.h"
#include "ui/choice_list.h"
#include "ui/message_dialog.h"
#include "ui/panels.h"
#include "ui/unit_panels.h"

namespace {
constexpr int kReserveCell = 75, kMonsterCell = 76, kPostFlagCell = 79, kPostCell = 80;

[[nodiscard]] int Say(const char* text, int buttons, int background, int soundA) {
  return ShowMessage(0, 0, text, buttons, background, soundA, 1, kMessageBarYellow, kMessageBandYellow);
}

// The Ok answer becomes kPlacementRefused, while -1 from the dialog is kept so the caller can tell
// a closed window from a refusal.
int Refuse(int message) {
  PlayEffect(18);
  return Say(GetText(GameText, message), kButtonsOk, kBackdropAsIs, 3) == -1 ? -1 : kPlacementRefused;
}

void BackToReserve(Unit& u) {
  PlayEffect(20);
  PlayEffect(38);
  ResetMonsterForReserve(u, true);
}
}  // namespace

int PlaceMonster(Unit& u, float px, float py) {
  const int floor = State().CurrentFloor;
  int x = 0, y = 0, message = 0;
  const int target = DeployTarget(u, px, py, floor, &x, &y, &message);
  // A refusal that carries no message id falls back to text entry 8.
  if (target == DeployRefused) return Refuse(message ? message : 8);
  PlayEffect(6);
  if (target == DeployPostOnly) {
    const int answer = ShowMessage(0, 0, GetText(GameText, 9), kButtonsOkCancel, kBackdropFadeDark, 19, 1,
                                   kMessageBarYellow, kMessageBandYellow);
    // Any answer but 0, the Ok button, refuses the post.
    if (answer != 0) return answer == -1 ? -1 : kPlacementRefused;
    DeployMonster(u, px, py, floor, PostKeep, &message);
    RecountDungeon();  // the floor buttons and the post markers count the new post at once
    SpawnEffectAtCell(x, y, 12, 0, 12, floor);
    PlayEffect(0);
    PlayEffect(20);
    return kPlacementDone;
  }
  const char* rows[2] = {GetText(GameText, 93), GetText(GameText, 94)};
  // ShowChoiceList returns 1-based rows. 1 places the monster without a post, 2 places it keeping
  // one (its row draws the Auto word and the flag), and any other value cancels.
  const int chosen = ShowChoiceList(0, -20, rows, 2, true, 0, 0, 1, 640, [](const Surface& b, int row, int cx, int cy) {
    if (row == 0) {
      DrawCell(MainSheet, b, b, cx + 6, cy + 6, kMonsterCell);
    } else {
      DrawCell(MainSheet, b, b, cx + 6, cy + 12, kMonsterCell);
      DrawWord(b, cx + 6, cy + 8, 509, "Auto", 5, kAlignLeft, 0);
      DrawCell(MainSheet, b, b, cx + 34, cy + 28, kPostFlagCell);
    }
    return 10;
  });
  if (chosen == -1) return -1;
  if (chosen < 1 || chosen > 2) return kPlacementCancelled;
  DeployMonster(u, px, py, floor, chosen == 2 ? PostKeep : PostNone, &message);
  RecountDungeon();
  // The arrival sound plays only when the placement floor is the one on screen.
  if (floor == State().ShownFloor) PlayEffect(37);
  return kPlacementDone;
}

int RecallMonster(Unit& u) {
  DrawUnitDetail(FrameSurface, u, true, false);
  PlayEffect(6);
  // A monster off the map only has a post to cancel: Ok clears u.post and Cancel leaves it.
  if (IsOutside(u)) {
    char text[256];
    FormatText(text, sizeof text, GetText(GameText, 344), KindName(u.kind), u.level);
    const int answer =
        ShowMessage(132, 20, text, kButtonsOkCancel, kBackdropAsIs, 3, 1, kMessageBarOrange, kNoBand);
    if (answer == -1) return -1;
    if (answer == 0) {
      PlayEffect(20);
      u.post = 0;
    }
  } else {
    const char* rows[2] = {GetText(GameText, 342), GetText(GameText, 343)};
    // Result 1 sends the monster back keeping its post, and 2 clears the post first. Any other
    // result only plays sound 5.
    const int chosen = ShowChoiceList(170, -20, rows, 2, false, 3, u.post ? 0u : 2u, 1, 0,
                                      [](const Surface& b, int row, int x, int y) {
                                        DrawCell(MainSheet, b, b, x + 6, y + 6, kReserveCell);
                                        if (row == 1) DrawCell(MainSheet, b, b, x + 36, y + 22, kPostCell);
                                        return 10;
                                      });
    if (chosen == -1) return -1;
    if (chosen == 2) u.post = 0;
    if (chosen == 1 || chosen == 2) BackToReserve(u);
    else PlayEffect(5);
  }
  // The recount runs on every path that did not close the window, including one where nothing
  // changed.
  RecountDungeon();
  return 0;
}
