/*
 * Shows a modal message by composing it once and then re-presenting it each frame. ShowMessage
 * copies the current frame into BackdropBuffer, optionally darkens or softens it, and draws the
 * shadowed window, the buttons and the wrapped text. It records the button hot spots in the shared
 * g_box. RunFrameLoop then calls MessageDialogFrame each frame, which restores the backdrop, waits
 * until the opening click is released (armed), and turns a hot-spot choice or a key into 1 or 2.
 * ShowMessage returns that result minus one.
 */
#include "ui/message_dialog.h"

#include <algorithm>

#include "platform/kit.h"
#include "render/area.h"
#include "render/cell_draw.h"
#include "render/colour.h"
#include "render/colour_tables.h"
#include "render/renderer.h"
#include "render/screen_filters.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "shell/mouse_cursor.h"
#include "text/alpha_text.h"
#include "text/text_layout.h"
#include "ui/highlights.h"
#include "ui/panels.h"
#include "ui/presentation.h"

namespace {
constexpr int kButtonWidth = 140, kButtonHeight = 40;
constexpr Pixel kButtonFill = 0x18C6, kButtonEdge = 0x35AD;
constexpr int kFadeRate = 30;

// Labels of the first and second buttons by button set.
constexpr const char* kLabels[4][2] = {{"OK", "--"}, {"OK", "CANCEL"}, {"YES", "NO"}, {"???", "???"}};
// The labels' entries in the language table (0: none, drawn as they are).
constexpr int kLabelEntries[4][2] = {{451, 0}, {451, 452}, {453, 454}, {0, 0}};
constexpr int kButtonIcons[2] = {2, 4};  // sys.v12 cells

// Shared by ShowMessage, MessageDialogFrame and the test accessors, and cleared by
// ResetMessageDialog.
MessageDialogState g_box;

// Numbers outside the sound slots play nothing, so a caller can pass -1 for silence.
void PlayIfValid(int sound) {
  if (sound >= 0 && sound < kSoundSlotCount) PlayEffect(sound);
}

void DarkenWhole(const Surface& s, int k) { RemapRect(s, s, 0, 0, kScreenWidth, kScreenHeight, DarkenTable(k)); }
void CheckerDarkenWhole(const Surface& s) {
  DitherRemapRect(s, s, 0, 0, kScreenWidth, kScreenHeight, DarkenTable(6));
}

// FadeDark darkens FrameSurface over two timed frames, then applies a checker darkening, and a
// window closed during the fade gives -1. Soft and DarkSoft filter once. Each of these stores its
// result in BackdropBuffer. AsIs and any other value return at once and leave the backdrop the
// caller copied.
int PrepareBackground(int background) {
  const Surface& f = FrameSurface;
  switch (background) {
    case kBackdropFadeDark: {
      const int r = RunTimedFrames(kFadeRate, [&](int) { DarkenWhole(f, 6); return 0; }, 2, false);
      if (r == -1) return -1;
      CheckerDarkenWhole(f);
      break;
    }
    case kBackdropSoft:
      SoftenRect(f, 0, 0, kScreenWidth, kScreenHeight);
      break;
    case kBackdropDarkSoft:
      DarkenWhole(f, 6);
      CheckerDarkenWhole(f);
      SoftenRect(f, 0, 0, kScreenWidth, kScreenHeight);
      break;
    default:
      return 0;
  }
  CopyScreen(BackdropBuffer, f);
  return 0;
}

void DrawButton(const Surface& s, int bx, int by, int which, int buttonSet) {
  FillRect(s, s, bx, by, kButtonWidth, kButtonHeight, kButtonFill);
  DrawFrameRect(s, s, bx, by, kButtonWidth, kButtonHeight, kButtonEdge);
  DrawFrameRect(s, s, bx + 1, by + 1, kButtonWidth - 2, kButtonHeight - 2, kButtonEdge);
  DrawWord(s, bx + 50, by + 17, kLabelEntries[buttonSet][which], kLabels[buttonSet][which], 4, kAlignLeft);
  // The first button shows sys.v12 cell 2 and the second cell 4, beside the label that starts 50
  // pixels in.
  DrawCell(SystemSheet, s, s, bx + 14, by + 4, kButtonIcons[which]);
}

void Compose(const Rect& w, const char* text, int buttonSet, int barColour, int bandColour) {
  const Surface& b = BackdropBuffer;
  // A negative band colour (kNoBand) skips the band. Otherwise the band spans the screen width and
  // reaches 20 pixels above and below the window.
  if (bandColour >= 0) {
    const Pixel band = static_cast<Pixel>(bandColour);
    BlendRect(b, b, 0, w.y - 20, kScreenWidth, w.height + 40, red8(band), green8(band), blue8(band), 0.64f);
  }
  // Two strongly darkened passes offset by 3 and 4 pixels form a drop shadow, and a lighter pass
  // then darkens the window itself.
  RemapRect(b, b, w.x + 3, w.y + 3, w.width, w.height, DarkenTable(6));
  RemapRect(b, b, w.x + 4, w.y + 4, w.width, w.height, DarkenTable(6));
  RemapRect(b, b, w.x, w.y, w.width, w.height, DarkenTable(2));
  const Pixel bar = static_cast<Pixel>(barColour);
  FillRect(b, b, w.x, w.y, w.width, 3, bar);
  FillRect(b, b, w.x, w.y + w.height - 3, w.width, 3, bar);

  // The buttons sit 58 pixels above the window's bottom edge.
  const int by = w.y + w.height - 58;
  HotSpot* buttons = g_box.buttons;
  // The OK set has one centred button with the second disabled. The other sets place two 140-pixel
  // buttons 160 and 20 pixels either side of the centre, which leaves a 40-pixel gap between them.
  if (buttonSet == kButtonsOk) {
    buttons[0] = {kHotSpotNormal, w.x + (w.width - kButtonWidth) / 2, by, kButtonWidth, kButtonHeight,
                  DrawStandardHighlight, 0};
    buttons[1] = {kHotSpotDisabled, 0, 0, 0, 0, nullptr, 0};
  } else {
    buttons[0] = {kHotSpotNormal, w.x + w.width / 2 - 160, by, kButtonWidth, kButtonHeight, DrawStandardHighlight, 0};
    buttons[1] = {kHotSpotNormal, w.x + w.width / 2 + 20, by, kButtonWidth, kButtonHeight, DrawStandardHighlight, 0};
  }
  // The zeroed third entry ends the hot-spot list.
  buttons[2] = {};
  for (int i = 0; i < 2; ++i)
    if (buttons[i].state == kHotSpotNormal) DrawButton(b, buttons[i].x, buttons[i].y, i, buttonSet);

  if (text && *text) {
    TextFont& font = TextFonts[1];
    ResetTextColour(font);
    // The text is wrapped to the window width less 4, with 22-pixel lines.
    DrawTextWrapped(font, b, b, w.x + 22, w.y + 16, w.width - 4, text, 22);
  }
}
}  // namespace

MessageDialogState& MessageDialog() { return g_box; }

void ResetMessageDialog() {
  g_box = {};
  // The list has to be set again after the reset, because it points into g_box's own buttons.
  g_box.list = {g_box.buttons, -1, kPhaseIdle};
}

Rect MessageWindowRect(int dx, int dy, const char* text) {
  int width = 460, height = 140;
  if (text && *text) {
    int lines = 0;
    const int widest = MeasureBlock(TextFonts[1], text, &lines);
    width = std::clamp(widest + 44, 460, 944);
    height = std::clamp(22 * lines + 80, 140, 524);
  }
  int x = dx + (kScreenWidth - width) / 2, y = dy + (kScreenHeight - height) / 2;
  // Right and bottom edges are pulled back to 952 and 532 first; the top-left clamp at 0 comes
  // last and wins if both apply.
  if (x + width > 952) x = 952 - width;
  if (y + height > 532) y = 532 - height;
  return {std::max(x, 0), std::max(y, 0), width, height};
}

int MessageDialogFrame(int) {
  CopyScreen(FrameSurface, BackdropBuffer);
  if (!g_box.armed) {
    // The click that opened the dialog must be released first.
    if (InputHeld & kInputLeftButton) return 0;
    g_box.armed = true;
    ClearInput();
    ResetHotSpots(g_box.list);
    return 0;
  }
  // In YES/NO questions the right button is cleared from the input, so it cannot answer "NO".
  if (g_box.buttonSet == kButtonsYesNo) InputHeld &= ~(kInputRightButton | kInputRightButtonCopy);
  int keyAction = 0;
  // Escape or the right button picks the second button and is checked before Enter or Space, so it
  // wins when both are held. In the OK set it still returns 2.
  if (InputHeld & (kInputEscape | kInputRightButton))
    keyAction = 2;
  else if (InputHeld & (kInputEnter | kInputSpace))
    keyAction = 1;
  int chosen = -1;
  if (UpdateHotSpots(g_box.list, &chosen, FrameSurface, Input.mouseX, Input.mouseY,
                     (InputHeld & kInputLeftButton) != 0, AnimTicks) != kPhaseChosen) {
    // A hot-spot choice takes precedence; keys are used only when no spot was chosen this frame.
    if (keyAction == 0) return 0;
    chosen = keyAction - 1;
  }
  if (chosen == 0) {
    PlayIfValid(g_box.soundA);
    return 1;
  }
  // The second answer plays sound A in the OK set and sound B otherwise.
  PlayIfValid(g_box.buttonSet == kButtonsOk ? g_box.soundA : g_box.soundB);
  return 2;
}

int ShowMessage(int dx, int dy, const char* text, int buttonSet, int background, int soundA, int soundB,
                int barColour, int bandColour) {
  // A backdrop buffer is required, because both the composition and every frame go through it.
  if (!BackdropBuffer.pixels) return -1;
  const CursorScope cursor;
  ClearClickFlashes();
  ScreenFlags &= ~kScreenCursorHidden;
  CursorShape = kCursorArrow;
  ResetMessageDialog();
  g_box.buttonSet = std::clamp(buttonSet, 0, 3);
  g_box.soundA = soundA;
  g_box.soundB = soundB;

  const Rect window = MessageWindowRect(dx, dy, text);
  // The current frame becomes the backdrop before PrepareBackground filters it in place.
  CopyScreen(BackdropBuffer, FrameSurface);
  if (PrepareBackground(background) == -1) return -1;
  Compose(window, text, g_box.buttonSet, barColour, bandColour);

  // The composed dialog is shown once, and the press that opened it must be released before the
  // loop starts.
  CopyScreen(FrameSurface, BackdropBuffer);
  if (PresentPlain() == -1 || WaitInputRelease() == -1) return -1;

  ClearClickFlashes();
  ResetHotSpots(g_box.list);
  ScreenFlags &= ~kScreenCursorHidden;
  // Unarmed, the first frames keep waiting for the left button's release before hot spots react.
  g_box.armed = false;
  const int r = RunFrameLoop("message", MessageDialogFrame, CurrentRate());
  if (r == -1) return -1;
  if (PresentPlain() == -1) return -1;
  KitSleepUs(10000);
  if (WaitInputRelease() == -1) return -1;
  ClearInput();
  // Maps the loop's 1 and 2 to 0 and 1.
  return r - 1;
}
