/*
 * The modal choice list keeps all its state in one shared ChoiceListState. ShowChoiceList resets
 * that state and can darken the screen over timed frames. It then composes the rows and any extra
 * button into BackdropBuffer, registers them as hot spots, and puts the focus on the first usable
 * entry. It then runs ChoiceListFrame until that returns nonzero. Each frame restores the backdrop
 * and handles cancelling, keyboard focus and the mouse hot spots. The focus grid and the hot-spot
 * list both point at the same entries array.
 */
#include "ui/choice_list.h"

#include <algorithm>

#include "render/area.h"
#include "render/cell_draw.h"
#include "render/colour_tables.h"
#include "render/renderer.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "shell/mouse_cursor.h"
#include "text/text_layout.h"
#include "ui/highlights.h"
#include "ui/panels.h"
#include "ui/presentation.h"

namespace {
constexpr int kRowPitch = 58, kRowHeight = 54;
constexpr int kExtraWidth = 240, kExtraHeight = 58;
constexpr Pixel kRowFill = 0x18C6, kRowEdge = 0x35AD, kListBar = 0x3CBD;
constexpr int kCancelSound = 1;
constexpr int kDarkenRate = 33;
constexpr int kArmFrames = 16;  // a click outside cancels only after these

// The one shared state; ChoiceList() hands it out, and every function here reads and writes it.
ChoiceListState g_list;

// Half-open test: x runs from r.x to r.x + width - 1, so a zero-width rect, such as extraRect with
// no extra button, contains no point.
bool Inside(const Rect& r, int x, int y) { return r.x <= x && x < r.x + r.width && r.y <= y && y < r.y + r.height; }

void ComposeRow(int i, const char* label, bool disabled, const ChoiceRowPainter& painter) {
  const Surface& b = BackdropBuffer;
  const Rect& l = g_list.listRect;
  // Slot i begins 58 px below slot i - 1, and the 54 px row leaves a 4 px gap; row 2 starts at
  // listRect.y + 118.
  const int ry = l.y + 2 + kRowPitch * i;
  FillRect(b, b, l.x + 4, ry, l.width - 8, kRowHeight, kRowFill);
  DrawFrameRect(b, b, l.x + 4, ry, l.width - 8, kRowHeight, kRowEdge);
  DrawFrameRect(b, b, l.x + 5, ry + 1, l.width - 10, kRowHeight - 2, kRowEdge);
  // The painter's return value shifts the label's centre sideways; with no painter the shift is 0.
  const int offset = painter ? painter(b, i, l.x + 4, ry) : 0;
  if (label) {
    int lines = 0;
    TextFont& font = TextFonts[1];
    MeasureBlock(font, label, &lines);
    ResetTextColour(font);
    // The label's y is measured from the slot top, without the 2 px row inset: 10 px down for a
    // multi-line label, 20 px for one line.
    DrawText(font, b, b, l.x + l.width / 2 + offset, l.y + kRowPitch * i + (lines > 1 ? 10 : 20), label,
             kAlignCentre, 22, 0);
  }
  // This overwrites the state set before Compose, so a masked row becomes a disabled hot spot over
  // exactly the area darkened below.
  g_list.entries[i] = {disabled ? kHotSpotDisabled : kHotSpotNormal, l.x + 5, ry, g_list.rowWidth, kRowHeight,
                       DrawRowHighlight, 0};
  // Disabled rows are darkened twice: a full remap, then a dithered remap with a darker table.
  if (disabled) {
    RemapRect(b, b, l.x + 5, ry, g_list.rowWidth, kRowHeight, DarkenTable(3));
    DitherRemapRect(b, b, l.x + 5, ry, g_list.rowWidth, kRowHeight, DarkenTable(6));
  }
}

void Compose(int dx, int dy, const char* const* labels, uint32_t disabledMask, const ChoiceRowPainter& painter) {
  const Surface& b = BackdropBuffer;
  const int count = g_list.count;
  const int lw = g_list.rowWidth + 10, lh = kRowPitch * count;
  // The list is centred in a 950 px wide band, then offset by dx and dy; rowWidth 460 gives x = dx
  // + 245.
  const int x = dx + (950 - g_list.rowWidth) / 2, y = dy + (kScreenHeight - lh) / 2;
  g_list.listRect = {x, y, lw, lh};
  // The frame reaches 4 px past the list on every side, with 3 px bars above and below.
  RemapRect(b, b, x - 4, y - 4, lw + 8, lh + 8, DarkenTable(2));
  FillRect(b, b, x - 4, y - 4, lw + 8, 3, kListBar);
  FillRect(b, b, x - 4, y + lh + 1, lw + 8, 3, kListBar);
  DrawDropShadow(b, x - 4, y - 4, lw, lh, 4);
  for (int i = 0; i < count; ++i) ComposeRow(i, labels ? labels[i] : nullptr, (disabledMask >> i) & 1, painter);
  // Cleared first so that, with no extra button, clicks are never treated as inside it.
  g_list.extraRect = {0, 0, 0, 0};
  if (g_list.extraKind != 0) {
    // The extra button sits 16 px under the last slot and takes entry index count, so choosing it
    // yields count + 2 here and count + 1 from ShowChoiceList.
    const int ex = x + (g_list.rowWidth - 230) / 2, ey = y + kRowPitch * count + 16;
    DrawCell(MessageBoxSheet, b, b, ex, ey, g_list.extraKind + 3);
    DrawDropShadow(b, ex, ey, kExtraWidth, kExtraHeight, 4);
    g_list.extraRect = {ex, ey, kExtraWidth, kExtraHeight};
    g_list.entries[count] = {kHotSpotNormal, ex, ey, kExtraWidth, kExtraHeight, DrawExtraButtonHighlight, 0};
  }
}
}  // namespace

ChoiceListState& ChoiceList() { return g_list; }

void ResetChoiceList() {
  g_list.focus = {};
  for (HotSpot& e : g_list.entries) e = {};
  // Current -1 with the idle phase means no hot spot is being pressed.
  g_list.list = {g_list.entries, -1, kPhaseIdle};
  g_list.listRect = g_list.extraRect = {0, 0, 0, 0};
  g_list.rowWidth = 460;
  g_list.chooseSound = 0;
  g_list.cancelSound = kCancelSound;
  g_list.count = g_list.extraKind = 0;
}

int ChoiceListFrame(int frame) {
  CopyScreen(FrameSurface, BackdropBuffer);
  // A held Escape or right button cancels at once, before any choice is looked at.
  if (InputHeld & (kInputEscape | kInputRightButton)) {
    PlayEffect(g_list.cancelSound);
    return 1;
  }
  const int mx = Input.mouseX, my = Input.mouseY;
  // A click outside cancels only when no hot spot is current, after the first kArmFrames frames,
  // and when the pointer is outside both the rows and the extra button. It waits for the button's
  // release first.
  if (g_list.list.current == -1 && (InputHeld & kInputLeftButton) && frame >= kArmFrames &&
      !Inside(g_list.listRect, mx, my) && !Inside(g_list.extraRect, mx, my)) {
    if (WaitInputRelease() == -1) return -1;
    PlayEffect(g_list.cancelSound);
    return 1;
  }
  int chosen = -1;
  // Enter or Space chooses the focused entry if it is usable. With no focus yet, the press only
  // places the focus and clears the input. Without Enter or Space the focus may step.
  if (InputHeld & (kInputEnter | kInputSpace)) {
    if (FocusUsable(g_list.focus)) {
      chosen = g_list.focus.index;
    } else if (g_list.focus.index < 0) {
      PlaceFocus(g_list.focus);
      ClearInput();
    }
  } else {
    StepFocus(g_list.focus);
  }
  // t runs 0..15.5 and folds into a triangle peaking at 8, so the strength ranges from (0 + 2) *
  // 0.03 = 0.06 to (8 + 2) * 0.03 = 0.30.
  const float t = static_cast<float>(FrameCounter % 32) * 0.5f;
  DrawFocus(g_list.focus, ((t >= 8.0f ? 16.0f - t : t) + 2.0f) * 0.03f, FrameSurface);
  int index = -1;
  const int phase = UpdateHotSpots(g_list.list, &index, FrameSurface, mx, my, (InputHeld & kInputLeftButton) != 0,
                                   AnimTicks);
  // Hovering an entry moves the keyboard focus onto it, so mouse and keys share one focus.
  if (index >= 0) g_list.focus.index = index;
  if (phase == kPhaseChosen) chosen = index;
  if (chosen < 0) return 0;
  PlayEffect(g_list.chooseSound);
  // Adding 2 keeps every choice apart from 0 (stay) and 1 (cancel).
  return chosen + 2;
}

int ShowChoiceList(int dx, int dy, const char* const* labels, int count, bool darken, int chooseSound,
                   uint32_t disabledMask, int extraKind, int rowWidth, const ChoiceRowPainter& rowPainter) {
  if (!BackdropBuffer.pixels) return 0;
  const CursorScope cursor;
  ScreenFlags &= ~kScreenCursorHidden;
  ResetChoiceList();
  g_list.chooseSound = chooseSound;
  g_list.extraKind = extraKind;
  // The entries hold the rows, the extra button and the terminator.
  g_list.count = std::clamp(count, 0, kChoiceRowsMax - (extraKind != 0 ? 1 : 0));
  g_list.rowWidth = rowWidth > 0 ? rowWidth : 460;
  if (ResetFocus(g_list.focus, 1, kChoiceRowsMax) == -1) return -1;

  // The backdrop first takes the current picture; with darken it is replaced below by the darkened
  // copy.
  CopyScreen(BackdropBuffer, FrameSurface);
  if (darken) {
    const Surface& f = FrameSurface;
    const int r = RunTimedFrames(
        kDarkenRate, [&](int) { RemapRect(f, f, 0, 0, kScreenWidth, kScreenHeight, DarkenTable(6)); return 0; }, 2,
        true);
    if (r == -1) return -1;
    DitherRemapRect(f, f, 0, 0, kScreenWidth, kScreenHeight, DarkenTable(6));
    CopyScreen(BackdropBuffer, f);
  }
  // Slots beyond count start disabled so the focus grid, which sees all 16 cells, cannot land on
  // them; ComposeRow then sets the real state of each row.
  for (int i = 0; i < kChoiceRowsMax; ++i) g_list.entries[i].state = i < g_list.count ? kHotSpotNormal : kHotSpotDisabled;
  Compose(dx, dy, labels, disabledMask, rowPainter);
  for (int i = 0; i < kChoiceRowsMax; ++i) g_list.focus.cells[i] = &g_list.entries[i];
  // The list opens focused on its first enabled row (on the extra button when
  // every row is disabled, on nothing when there is none either).
  g_list.focus.index = -1;
  // The loop runs up to count inclusive, so the extra button at index count is considered; with no
  // button, that slot was disabled above.
  for (int i = 0; i <= g_list.count && i < kChoiceRowsMax; ++i)
    if (g_list.entries[i].state >= kHotSpotNormal) {
      g_list.focus.index = i;
      break;
    }

  CopyScreen(FrameSurface, BackdropBuffer);
  if (WaitInputRelease() == -1) return -1;
  ResetHotSpots(g_list.list);
  const int r = RunFrameLoop("choice", ChoiceListFrame, CurrentRate());
  if (r == -1) return -1;
  if (PresentPlain() == -1 || WaitInputRelease() == -1) return -1;
  ClearInput();
  // Maps the frame results: 1 becomes 0 (cancelled), and k + 2 becomes k + 1.
  return r - 1;
}
