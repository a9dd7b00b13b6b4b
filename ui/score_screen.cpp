/*
 * Composes the results picture into BackdropBuffer: the dimmed dungeon, a panel of six labelled
 * rows, the ranking-name caption, a note when the best rank is 1 and, outside battle mode, the
 * chronicle control. The picture dissolves in, the game is saved outside battle mode, and a
 * "score" frame loop runs ScoreWaitFrame. That function handles the chronicle control and
 * otherwise defers to WaitOverPicture. Outside battle mode the ranking offer follows the loop, and
 * a -1 from any step is returned at once.
 */
#include "ui/score_screen.h"

#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/save_game.h"
#include "online/server_setting.h"
#include "platform/kit.h"
#include "render/area.h"
#include "render/renderer.h"
#include "resources/sound.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "sim/effects.h"
#include "sim/renown.h"
#include "text/alpha_text.h"
#include "text/built_in_words.h"
#include "text/font.h"
#include "text/format_text.h"
#include "text/text_layout.h"
#include "text/text_table.h"
#include "ui/chronicle_screen.h"
#include "ui/dungeon_screen.h"
#include "ui/game_screen.h"
#include "ui/message_dialog.h"
#include "ui/notice.h"
#include "ui/panels.h"
#include "ui/picture_wait.h"
#include "ui/presentation.h"
#include "ui/transitions.h"
#include "ui/web_ranking.h"

namespace {
// Row k has its label at y 130 + 50k, its number at 124 + 50k and its lower divider at 169 + 50k;
// row 2's label, for example, sits at y 230.
constexpr int kRows = 6;
constexpr int kRowPitch = 50;
constexpr int kLabelX = 265, kValueRight = 685;
constexpr int kDigitStyle = 14;  // 12 pixels a digit
constexpr int kLabelAlphabet = 4, kBracketAlphabet = 4, kCongratulationsAlphabet = 5;
constexpr Pixel kDivider = 0x35AD;
// The chronicle's control, just under the panel's lower right corner.
constexpr Rect kChronicleButton = {585, 427, 120, 24};
constexpr int kChronicleText = 421;
// These strings go to DrawWord together with entry kRowLabelEntry + k.
const char* const kRowLabels[kRows] = {"Now Rank [High Rank]", "High Score", "High Rarity",
                                       "High Total Force", "Total Killed", "High Wave"};
constexpr int kRowLabelEntry = 441;  // the labels in the player's language
constexpr int kNoServerEntry = 457;

// The rank row: "current [best]", right-aligned to the column's edge.
void DrawRankRow(const Surface& dst, int current, int best) {
  // The row is built from right to left, and each call's returned x is the right edge for the
  // next: "]" ends at 685, best at close - 1, "[" at bestLeft - 2, and current at open - 6.
  const int close = DrawAlphaText(dst, dst, kValueRight, 127, "]", kBracketAlphabet, kAlignRight, 0);
  const int bestLeft = DrawNumber(dst, dst, close - 1, 124, best, kDigitStyle, kAlignRight, 0, 0, 1.0f);
  const int open = DrawAlphaText(dst, dst, bestLeft - 2, 127, "[", kBracketAlphabet, kAlignRight, 0);
  DrawNumber(dst, dst, open - 6, 124, current, kDigitStyle, kAlignRight, 0, 0, 1.0f);
}

void DrawRankOneNote(const Surface& dst) {
  char text[512];
  FormatText(text, sizeof text, GetText(GameText, 397), 60);
  TextFont& font = TextFonts[1];
  const int width = MeasureLine(font, text);
  // The note is centred in a 920-pixel span, and its panel is 40 wider than the text so the text
  // sits 20 in from each side.
  const int x = (920 - width) / 2;
  DrawFramedPanel(dst, x, 452, width + 40, 34, 0x7FC2, 0x1041, false);
  DrawTextShadowed(dst, x + 20, 459, -1, text, kAlignLeft, 0, 1);
}

void DrawCaption(const Surface& dst) {
  const GameState& s = State();
  char caption[128];
  // An empty ranking name (first character zero) shows "--".
  FormatText(caption, sizeof caption, GameTextOr(427, "- Battle Results - [ $0%s$- ]"),
             s.RankingName[0] ? s.RankingName : "--");
  int lines = 0;
  const int widest = MeasureBlock(TextFonts[1], caption, &lines);
  // The panel height grows by 21 pixels for each line the caption wraps to, plus 10.
  DrawTextPanel(dst, 0, -200, widest + 28, 21 * lines + 10, caption, 1, 0x2C9F, 0x1041);
}

bool PointerOnChronicle() {
  const Rect& r = kChronicleButton;
  // The test is half-open, so x 585 to 704 and y 427 to 450 count as on the control.
  return Input.mouseX >= r.x && Input.mouseX < r.x + r.width && Input.mouseY >= r.y && Input.mouseY < r.y + r.height;
}

void DrawChronicleButton(const Surface& dst, bool hovered) {
  const Rect& r = kChronicleButton;
  DrawFramedPanel(dst, r.x, r.y, r.width, r.height, hovered ? 0x7FC2 : 0x2C9F, 0x1041, false);
  DrawTextShadowed(dst, r.x + r.width / 2, r.y + 4, -1, GetText(GameText, kChronicleText), kAlignCentre, 0, 0);
}

// The prompt over the composed picture; a click on the chronicle's control
// opens it instead of closing. The ticker's lines wait, undrawn, for the
// dungeon screen: here they would cover the records.
int ScoreWaitFrame(int frame) {
  // In battle mode the control is neither drawn nor clickable. While hovered, frames return 0
  // without WaitOverPicture, so they cannot end the loop. After the chronicle closes, the whole
  // picture is recomposed into BackdropBuffer and copied to the frame.
  if (!InBattleMode() && PointerOnChronicle()) {
    if (InputPressed & kInputLeftButton) {
      PlayEffect(3);
      if (OpenChronicle() == -1) return -1;
      DrawScoreScreen(BackdropBuffer);
      CopyScreen(FrameSurface, BackdropBuffer);
      return 0;
    }
    CopyScreen(FrameSurface, BackdropBuffer);
    DrawChronicleButton(FrameSurface, true);
    return 0;
  }
  return WaitOverPicture(frame);
}

int OfferRanking() {
  // Without a server the offer says where to set one; nothing is sent.
  if (!RankingServerSet()) {
    PlayEffect(6);
    return ShowNotice(GetText(GameText, kNoServerEntry), 0, 0, 0) == -1 ? -1 : 0;
  }
  PlayEffect(6);
  const int answer = ShowMessage(0, 0, GetText(GameText, 399), kButtonsOkCancel, kBackdropAsIs, 0, 1,
                                 kMessageBarOrange, kNoBand);
  if (answer != 0) return answer == -1 ? -1 : 0;
  GameState& s = State();
  // An id of 0 means none has been drawn yet; one is drawn, offset by 1, and saved at once so
  // later sends reuse it.
  if (s.RankingId == 0) {
    s.RankingId = static_cast<uint16_t>(1 + KitRandom(65534));
    SaveRunningGame(SlotSaveNumber());
  }
  return ShowWebRanking(s.RankingId, static_cast<int32_t>(s.Stats[StatBestForce])) == -1 ? -1 : 0;
}
}  // namespace

void DrawScoreScreen(const Surface& dst) {
  const GameState& s = State();
  DrawDimmedDungeon(dst, 3);
  DrawTiledPanel(dst, 255, 116, 450, 308);
  if (s.CompletedBits & kCompletedBit)
    DrawWord(dst, 697, 100, 450, "Congratulations!", kCongratulationsAlphabet, kAlignRight);
  FillRect(dst, 263, 120, 434, 1, kDivider);
  for (int k = 0; k < kRows; ++k) {
    FillRect(dst, 263, 169 + kRowPitch * k, 434, 1, kDivider);
    DrawWord(dst, kLabelX, 130 + kRowPitch * k, kRowLabelEntry + k, kRowLabels[k], kLabelAlphabet, kAlignLeft);
  }
  TextFont& font = TextFonts[0];
  const char* captions = GetText(GameText, 390);
  SetFontPalette(font, FontTint(font, 7));
  // The captions are drawn in a tint at y 150 and then in the plain colour at y 149, leaving the
  // tinted copy one pixel below.
  DrawText(font, dst, dst, kLabelX, 150, captions, kAlignLeft, kRowPitch, 1);
  ResetTextColour(font);
  DrawText(font, dst, dst, kLabelX, 149, captions, kAlignLeft, kRowPitch, 1);

  const int best = static_cast<int32_t>(s.Stats[StatDungeonRank]);
  DrawRankRow(dst, s.DisplayRank, best);
  // These fill rows 1 to 5, so row k reads records[k - 1].
  const int records[kRows - 1] = {static_cast<int>(s.Stats[StatBestRenown]), s.BestTreasure,
                                  static_cast<int>(s.Stats[StatBestForce]), static_cast<int>(s.Stats[StatHeroesKilled]),
                                  static_cast<int>(s.Stats[StatBestStage])};
  for (int k = 1; k < kRows; ++k)
    DrawNumber(dst, dst, kValueRight, 124 + kRowPitch * k, records[k - 1], kDigitStyle, kAlignRight, 0, 0, 1.0f);
  if (best == 1) DrawRankOneNote(dst);
  DrawCaption(dst);
  if (!InBattleMode()) DrawChronicleButton(dst, false);
}

int ShowScoreScreen() {
  RecountDungeon();
  SideForce(0, 0);  // raises the best total force when it is passed

  DrawScoreScreen(BackdropBuffer);
  PlayEffect(22);
  if (Dissolve3x3(FrameSurface, BackdropBuffer, 30) == -1) return -1;
  const bool battle = InBattleMode();
  // The save happens after the dissolve and only outside battle mode.
  if (!battle) SaveToSlotWithTicker();
  PlayEffect(19);
  // The shown frame is copied back into BackdropBuffer, which becomes PictureSurface; the wait
  // frames restore the screen from it.
  CopyScreen(BackdropBuffer, FrameSurface);
  PictureSurface = BackdropBuffer;
  if (RunFrameLoop("score", ScoreWaitFrame, CurrentRate()) == -1) return -1;
  // Battle mode ends without the ranking offer.
  if (battle) return 0;
  return OfferRanking();
}
