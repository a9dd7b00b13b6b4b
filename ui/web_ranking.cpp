/*
 * Runs the web ranking from the score screen. ChooseRankingName asks for a name, confirms it and
 * saves the game, but only when none is stored; ShowWebRanking needs it before it builds the
 * submission. ShowWebRanking then allocates the list and an off-screen work surface, shows a wait
 * banner while RequestRanking runs, and puts back what the banner covered. It then shows a failure
 * notice, a no-data notice or the ranking pages. The work surface first keeps the screen under the
 * banner and then serves as the canvas for each page.
 */
#include "ui/web_ranking.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "dungeon/game_state.h"
#include "online/ranking_name.h"
#include "online/ranking_pages.h"
#include "online/web_ranking_request.h"
#include "platform/sjis.h"
#include "render/area.h"
#include "render/renderer.h"
#include "render/screen_filters.h"
#include "resources/error_flags.h"
#include "resources/sound.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "text/built_in_words.h"
#include "text/format_text.h"
#include "text/text_layout.h"
#include "text/text_table.h"
#include "ui/dungeon_screen.h"
#include "ui/game_screen.h"
#include "ui/message_dialog.h"
#include "ui/notice.h"
#include "ui/panels.h"
#include "ui/presentation.h"

namespace {

int ShowFailure() {
  PlayEffect(18);
  return ShowNotice(GameTextOr(431, "FAILED : Internet connect"), 0, 0, 300) < 0 ? -1 : 0;
}

// One page of up to 15 rows over the dimmed dungeon, then the caption notice.
int ShowPage(const RankingList& list, int first, const Surface& work) {
  // The page is drawn in work and copied to the frame so the caption notice opens over it; rows
  // sit 21 pixels apart.
  DrawDimmedDungeon(work, 3);
  DrawFramedPanel(work, 130, 104, 700, 331, 0x676A, 0x0861, false);
  std::string rows[kRankingRowsPerPage];
  const int n = FormatRankingPage(list, first, rows);
  for (int i = 0; i < n; ++i) DrawTextShadowed(work, 138, 112 + 21 * i, -1, rows[i].c_str(), 0, 21, 1);
  CopyScreen(FrameSurface, work);
  PlayEffect(19);
  if (ShowNotice(GameTextOr(428, "- $0Web Force Ranking$- -"), 0, -193, 0) < 0) return -1;
  PlayEffect(3);
  return 0;
}
}  // namespace

int ChooseRankingName() {
  GameState& state = State();
  if (state.RankingName[0] != 0) return 0;
  // A Cancel in the confirmation brings the name prompt back; only OK, a cancelled entry or a
  // closed window leave.
  for (;;) {
    DrawDimmedDungeon(FrameSurface, 2);
    DrawFittedTextPanel(FrameSurface, 0, -160, GetText(GameText, 400), 1, 0x2C9F);
    DrawTiledPanel(FrameSurface, 356, 136, 248, 24);
    if (PresentPlain() < 0) return -1;
    PlayEffect(22);
    ClearInput();
    char name[64] = {};
    const int entered = InputName(name);
    // A negative result means the window closed; a positive one means the player cancelled,
    // returned as 1.
    if (entered != 0) return entered < 0 ? -1 : 1;
    // Cut to the length SjisFitLength gives for kRankingNameMaxBytes, then passed through
    // SanitiseName before it is shown.
    name[SjisFitLength(name, kRankingNameMaxBytes)] = 0;
    SanitiseName(name);
    PlayEffect(6);
    char question[512];
    FormatText(question, sizeof question, GetText(GameText, 401), name);
    DrawDungeonScreen(FrameSurface, false, false);
    const int answer = ShowMessage(0, 0, question, kButtonsOkCancel, kBackdropSoft, 3, 1, kMessageBarYellow,
                                   kMessageBandYellow);
    if (answer < 0) return -1;
    if (answer == 0) {
      // The whole field is zeroed first so the stored name ends with zeros and no earlier bytes
      // follow it.
      std::memset(state.RankingName, 0, sizeof state.RankingName);
      std::memcpy(state.RankingName, name, std::strlen(name));
      // kScreenExitSaving is set only for the save call.
      ScreenFlags |= kScreenExitSaving;
      SaveRunningGame(SlotSaveNumber());
      ScreenFlags &= ~kScreenExitSaving;
      return 0;
    }
  }
}

int ShowWebRanking(uint16_t id, int32_t score) {
  const int chosen = ChooseRankingName();
  // A cancelled name ends the ranking quietly with 0.
  if (chosen != 0) return chosen < 0 ? -1 : 0;
  GameState& state = State();
  SanitiseName(state.RankingName);
  const RankingSubmission submission = MakeRankingSubmission(id, score);

  // Allocated without throwing; either failure sets kErrorOutOfMemory and returns -1.
  std::unique_ptr<RankingList> list(new (std::nothrow) RankingList);
  std::unique_ptr<Pixel[]> workPixels(new (std::nothrow) Pixel[kScreenWidth * kScreenHeight]);
  if (!list || !workPixels) {
    ErrorFlags |= kErrorOutOfMemory;
    return -1;
  }
  const Surface work{workPixels.get(), 0, 0, kScreenWidth, kScreenHeight, kScreenWidth * int(sizeof(Pixel))};
  // The banner lasts only while the request runs: what it covered comes back
  // before any answer is shown.
  CopyScreen(work, FrameSurface);
  PlayEffect(19);
  DrawBanner(FrameSurface, PleaseWaitText());
  if (PresentPlain() < 0) return -1;
  ClearInput();
  const RankingResult result = RequestRanking(submission, state.RankingName, list.get());
  // A closed window returns at once, without restoring what the banner covered.
  if (result == kRankingWindowClosed) return -1;
  CopyScreen(FrameSurface, work);
  if (result != kRankingOk) return ShowFailure();

  DarkenSurface(FrameSurface, 3);
  // First place with a positive score plays the sound and toggles the music, which is toggled back
  // after the pages.
  const bool won = list->position == 1 && score > 0;
  if (won) {
    PlaySoundFile("DATA\\ca_kani_get.ogg");
    ToggleMusicIfLoaded();
  }
  int shown = 0;
  if (RankingIsEmpty(*list)) {
    PlayEffect(5);
    shown = ShowNotice(GameTextOr(430, "NO DATA"), 0, 0, 0) < 0 ? -1 : 0;
  } else {
    AddOwnRankingLine(list.get(), state.RankingName, score);
    PlayEffect(22);
    PlayEffect(20);
    int starts[2];
    const int pages = RankingPageStarts(*list, starts);
    // RankingPageStarts gives at most two pages, and the loop stops at the first page that returns
    // -1.
    for (int p = 0; p < pages && shown == 0; ++p) shown = ShowPage(*list, starts[p], work);
  }
  if (shown < 0) return -1;
  if (won) {
    StopSoundEffects();
    ToggleMusicIfLoaded();
  }
  PlayEffect(17);
  PlayEffect(5);
  return 0;
}
