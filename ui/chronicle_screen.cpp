/*
 * Draws and runs the chronicle screen. DrawChronicle stacks a dimmed dungeon, a tiled panel, the
 * title, three buttons, the span text, four graphs and the Renown ledger. OpenChronicle sets up
 * hot spots for the two view buttons and Close, composes into BackdropBuffer, dissolves it in, and
 * runs ChronicleFrame. Each frame restores the backdrop and handles keys and hot spots. A view
 * change flips the shared lastHour flag and recomposes the backdrop, which the next frame then
 * copies.
 */
#include "ui/chronicle_screen.h"

#include <algorithm>
#include <cstdio>

#include "dungeon/chronicle.h"
#include "dungeon/game_state.h"
#include "render/area.h"
#include "render/renderer.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "text/font.h"
#include "text/format_text.h"
#include "text/text_layout.h"
#include "text/text_table.h"
#include "ui/dungeon_screen.h"
#include "ui/highlights.h"
#include "ui/hot_spots.h"
#include "ui/panels.h"
#include "ui/presentation.h"
#include "ui/transitions.h"

namespace {

// Language table entries.
constexpr int kTitleText = 405, kWholeGameText = 406, kLastHourText = 407, kFirstGraphText = 408;
// Cause k's name is entry kFirstCauseText + k.
constexpr int kLedgerText = 412, kCountText = 413, kFirstCauseText = 414, kTotalText = 419, kQuietText = 420;
constexpr int kSpanText = 422, kChangeText = 423;

constexpr Rect kPanel = {40, 30, 880, 492};
constexpr Rect kViewButtons[2] = {{64, 50, 150, 28}, {222, 50, 150, 28}};
constexpr Rect kCloseButton = {800, 50, 96, 28};
constexpr int kGraphWidth = 410, kGraphHeight = 112;
// Graphs form a 2 x 2 grid: graph % 2 picks the column and graph / 2 the row, so graph 3 sits at
// (486, 236).
constexpr int kGraphX[2] = {64, 486}, kGraphY[2] = {100, 236};
constexpr int kLedgerY = 362, kLedgerPitch = 18;
constexpr Pixel kGraphFill = 0x0842, kGraphFrame = 0x2D6B, kButtonFrame = 0x2C9F, kButtonFill = 0x1041;
constexpr Pixel kActiveFrame = 0x7FC2, kActiveFill = 0x3D0F, kDivider = 0x35AD;
// Line colours of Renown, rank, Funds and Essence.
constexpr Pixel kLineColours[4] = {0x7E84, 0x13E8, 0x7F80, 0x4E1F};
constexpr int kSamples = kChronicleGameSamples + 1;

// These indices follow the spots array; spots[kSpotCount] is the terminator.
enum SpotIndex { kSpotWholeGame = 0, kSpotLastHour = 1, kSpotClose = 2, kSpotCount = 3 };

struct ChronicleState {
  bool lastHour = false;
  HotSpot spots[kSpotCount + 1];
  HotSpotList list;
};
ChronicleState g_chronicle;

// Graph 0 is Renown, 1 rank, 2 Funds, and any other value Essence.
int Value(const ChronicleSample& s, int graph) {
  switch (graph) {
    case 0: return s.renown;
    case 1: return s.rank;
    case 2: return s.funds;
    default: return s.essence;
  }
}

void DrawLabel(const Surface& dst, int x, int y, const char* text, int align) {
  DrawTextShadowed(dst, x, y, -1, text, align, 0, 0);
}

// One graph: its frame, name and latest value, the extremes and a line joining
// the samples (rank drawn upside down: 1 is the top).
void DrawGraph(const Surface& dst, int graph, const ChronicleSample* samples, int count) {
  const int x = kGraphX[graph % 2], y = kGraphY[graph / 2];
  DrawFramedPanel(dst, x, y, kGraphWidth, kGraphHeight, kGraphFrame, kGraphFill, false);
  // Reads samples[0] and, below, samples[count - 1], so count must be at least 1.
  int low = Value(samples[0], graph), high = low;
  for (int i = 1; i < count; ++i) {
    low = std::min(low, Value(samples[i], graph));
    high = std::max(high, Value(samples[i], graph));
  }
  char text[64];
  std::snprintf(text, sizeof text, "%s  %d", GetText(GameText, kFirstGraphText + graph), Value(samples[count - 1], graph));
  DrawLabel(dst, x + 8, y + 4, text, kAlignLeft);
  // For rank the top label shows the lowest number (the best rank), and the bottom label shows the
  // highest.
  std::snprintf(text, sizeof text, "%d", graph == 1 ? low : high);
  DrawLabel(dst, x + kGraphWidth - 8, y + 4, text, kAlignRight);
  std::snprintf(text, sizeof text, "%d", graph == 1 ? high : low);
  DrawLabel(dst, x + kGraphWidth - 8, y + kGraphHeight - 22, text, kAlignRight);

  // The plot area is 394 px wide and 62 px high, starting 26 px below the graph's top.
  const int left = x + 8, top = y + 26, width = kGraphWidth - 16, height = kGraphHeight - 50;
  // At least 1, so a flat series does not divide by zero.
  const int range = std::max(1, high - low);
  const auto plotY = [&](int v) {
    // Example: with low 10, high 50 and v 30, up is 20 and 20 * 62 / 40 = 31, so the point is 31
    // px above the bottom. Rank measures from high instead, which puts the best rank on top. The
    // 64-bit product cannot overflow.
    const int64_t up = graph == 1 ? static_cast<int64_t>(high - v) : static_cast<int64_t>(v - low);
    return top + height - static_cast<int>(up * height / range);
  };
  FillRect(dst, left, top + height + 1, width, 1, kDivider);
  int prevX = left, prevY = plotY(Value(samples[0], graph));
  for (int i = 0; i < count; ++i) {
    // Samples spread so the last one lands at left + width - 2. With count 5, the x steps are 0,
    // 98, 196, 294 and 392. A single sample sits at left.
    const int px = count > 1 ? left + static_cast<int>(static_cast<int64_t>(i) * (width - 2) / (count - 1)) : left;
    const int py = plotY(Value(samples[i], graph));
    // A step joins the previous point: a run along, then a rise or fall.
    FillRect(dst, prevX, prevY, std::max(2, px - prevX + 2), 2, kLineColours[graph]);
    FillRect(dst, px, std::min(prevY, py), 2, std::abs(py - prevY) + 2, kLineColours[graph]);
    prevX = px;
    prevY = py;
  }
}

// Lists only the causes with a nonzero count in the last hour, then a total row. With no such
// cause it shows the quiet line instead.
void DrawLedger(const Surface& dst) {
  LedgerEntry hour[kRenownCauseCount];
  ChronicleLastHour(hour);
  const int x = kGraphX[0], right = kGraphX[1] + kGraphWidth;
  DrawLabel(dst, x, kLedgerY, GetText(GameText, kLedgerText), kAlignLeft);
  DrawLabel(dst, right - 150, kLedgerY, GetText(GameText, kCountText), kAlignRight);
  DrawLabel(dst, right - 8, kLedgerY, GetText(GameText, kChangeText), kAlignRight);
  FillRect(dst, x, kLedgerY + 20, right - x, 1, kDivider);
  uint32_t count = 0;
  int64_t sum = 0;
  int row = 0;
  for (int k = 0; k < kRenownCauseCount; ++k) {
    if (hour[k].count == 0) continue;
    const int y = kLedgerY + 24 + kLedgerPitch * row++;
    char text[64];
    DrawLabel(dst, x + 8, y, GetText(GameText, kFirstCauseText + k), kAlignLeft);
    std::snprintf(text, sizeof text, "%u", hour[k].count);
    DrawLabel(dst, right - 150, y, text, kAlignRight);
    // The prefix is $2 for non-negative sums and $1 for negative ones, closed by $-. %+d always
    // prints a sign, so zero shows as +0.
    std::snprintf(text, sizeof text, "%s%+d$-", hour[k].sum >= 0 ? "$2" : "$1", hour[k].sum);
    DrawLabel(dst, right - 8, y, text, kAlignRight);
    count += hour[k].count;
    sum += hour[k].sum;
  }
  if (row == 0) {
    DrawLabel(dst, x + 8, kLedgerY + 24, GetText(GameText, kQuietText), kAlignLeft);
    return;
  }
  // The total row follows the last cause row, with a divider 2 px above it.
  const int y = kLedgerY + 24 + kLedgerPitch * row;
  FillRect(dst, x, y - 2, right - x, 1, kDivider);
  char text[64];
  DrawLabel(dst, x + 8, y, GetText(GameText, kTotalText), kAlignLeft);
  std::snprintf(text, sizeof text, "%u", count);
  DrawLabel(dst, right - 150, y, text, kAlignRight);
  // The sum is 64-bit, so it is cast and printed with %lld.
  std::snprintf(text, sizeof text, "%s%+lld$-", sum >= 0 ? "$2" : "$1", static_cast<long long>(sum));
  DrawLabel(dst, right - 8, y, text, kAlignRight);
}

void DrawButton(const Surface& dst, const Rect& r, const char* text, bool active) {
  DrawFramedPanel(dst, r.x, r.y, r.width, r.height, active ? kActiveFrame : kButtonFrame,
                  active ? kActiveFill : kButtonFill, false);
  DrawLabel(dst, r.x + r.width / 2, r.y + 5, text, kAlignCentre);
}

void Compose() { DrawChronicle(BackdropBuffer, g_chronicle.lastHour); }

// Returning 1 ends the frame loop; every other path in ChronicleFrame returns 0.
int Close() {
  PlayEffect(1);
  return 1;
}

int ChronicleFrame(int) {
  CopyScreen(FrameSurface, BackdropBuffer);
  // Pressed rather than held, so each key acts once per press.
  if (InputPressed & (kInputRightButton | kInputEscape | kInputEnter | kInputSpace)) return Close();
  int index = -1;
  bool toggle = (InputPressed & (kInputTab | kInputLeft | kInputRight)) != 0;
  const int phase = UpdateHotSpots(g_chronicle.list, &index, FrameSurface, Input.mouseX, Input.mouseY,
                                   (InputHeld & kInputLeftButton) != 0, AnimTicks);
  if (phase == kPhaseChosen) {
    if (index == kSpotClose) return Close();
    // Clicking the view already shown does nothing; clicking the other one toggles. Example:
    // lastHour false and the last-hour button gives true != false, so the view toggles.
    toggle = toggle || (index == kSpotLastHour) != g_chronicle.lastHour;
    // Returns the list to idle after a choice, so the next click can be tracked.
    ResetHotSpots(g_chronicle.list);
  }
  if (toggle) {
    PlayEffect(3);
    g_chronicle.lastHour = !g_chronicle.lastHour;
    // Only the backdrop is rebuilt; the next frame copies it to the screen.
    Compose();
  }
  return 0;
}

}  // namespace

void DrawChronicle(const Surface& dst, bool lastHour) {
  DrawDimmedDungeon(dst, 3);
  DrawTiledPanel(dst, kPanel.x, kPanel.y, kPanel.width, kPanel.height);
  DrawFittedTextPanel(dst, 0, -246, GetText(GameText, kTitleText), 1, 0x2C9F);
  DrawButton(dst, kViewButtons[0], GetText(GameText, kWholeGameText), !lastHour);
  DrawButton(dst, kViewButtons[1], GetText(GameText, kLastHourText), lastHour);
  DrawButton(dst, kCloseButton, "CLOSE", false);
  // Static, so one buffer serves every call.
  static ChronicleSample samples[kSamples];
  const int count = lastHour ? ChronicleRecent(samples) : ChronicleWholeGame(samples);
  if (!lastHour) {
    // Example: 135 minutes prints as 2 and 15.
    const uint32_t minutes = TheChronicle().minutes;
    char span[128];
    FormatText(span, sizeof span, GetText(GameText, kSpanText), static_cast<int>(minutes / 60),
               static_cast<int>(minutes % 60));
    // The span appears only in the whole-game view, 16 px right of the last-hour button.
    DrawLabel(dst, kViewButtons[1].x + kViewButtons[1].width + 16, kViewButtons[1].y + 5, span, kAlignLeft);
  }
  for (int graph = 0; graph < 4; ++graph) DrawGraph(dst, graph, samples, count);
  DrawLedger(dst);
}

int OpenChronicle() {
  ChronicleState& c = g_chronicle;
  // Always opens on the whole-game view.
  c.lastHour = false;
  for (int i = 0; i < 2; ++i)
    c.spots[i] = {kHotSpotNormal, kViewButtons[i].x, kViewButtons[i].y, kViewButtons[i].width,
                  kViewButtons[i].height, DrawStandardHighlight, 0};
  c.spots[kSpotClose] = {kHotSpotNormal, kCloseButton.x, kCloseButton.y, kCloseButton.width, kCloseButton.height,
                         DrawStandardHighlight, 0};
  c.spots[kSpotCount] = {};
  c.list = {c.spots, -1, kPhaseIdle};
  PlayEffect(22);
  Compose();
  // Dissolves from what is on the frame surface to the composed backdrop.
  if (Dissolve3x3(FrameSurface, BackdropBuffer, 60) == -1) return -1;
  if (RunFrameLoop("chronicle", ChronicleFrame, CurrentRate()) == -1) return -1;
  // Waits for the input's release before returning, and passes -1 on if the window closed.
  return WaitInputRelease() == -1 ? -1 : 0;
}
