/*
 * Runs the options panel. RunOptions draws the panel over the current frame into BackdropBuffer
 * and runs OptionsFrame each frame until it leaves. All edits go to the copy in g_options (edit,
 * fullScreen, scaling, server), which ResetOptionsScreen fills from Options, GameSettings and the
 * ranking server. Choices and slider drags change only that copy and redraw the panel into the
 * backdrop. On leaving, RunOptions loads a new language if needed, stores the changed settings,
 * and applies the copy for the game or the first run; "Save & Quit" (result 2) instead saves the
 * running game.
 */
#include "ui/options_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/save_game.h"
#include "online/server_setting.h"
#include "platform/kit.h"
#include "render/area.h"
#include "render/cell_draw.h"
#include "render/colour_tables.h"
#include "render/renderer.h"
#include "render/screen_filters.h"
#include "resources/resource_loading.h"
#include "resources/settings.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "shell/mouse_cursor.h"
#include "shell/window_title.h"
#include "text/alpha_text.h"
#include "text/built_in_words.h"
#include "text/font.h"
#include "text/format_text.h"
#include "text/text_layout.h"
#include "text/text_table.h"
#include "ui/dungeon_screen.h"
#include "ui/game_screen.h"
#include "ui/notice.h"
#include "ui/panels.h"
#include "ui/presentation.h"
#include "ui/transitions.h"

// Indexed by the control numbers. These rectangles place both the hot spots and the drawing, and
// they are also the slider hit areas.
const Rect kOptionsControlRects[kOptionsControlCount] = {
    {266, 42, 428, 62},   {299, 138, 211, 45}, {275, 225, 101, 38}, {275, 311, 101, 38}, {299, 397, 248, 49},
    {425, 235, 256, 18},  {425, 321, 256, 18}, {275, 458, 196, 30}, {489, 458, 196, 30},
    {557, 397, 128, 49},
};

namespace {
// A left press outside this rectangle closes the screen.
constexpr Rect kPanel = {255, 33, 450, 473};
constexpr int kPanelCell = 1, kOnCell = 2, kOffCell = 3, kDifficultyCell = 5, kSaveQuitCell = 9;
constexpr Pixel kOutline = 0x3DEF, kKnob = 0x7FFF, kHighlightLine = 0x5760, kLabelBox = 0x0821;
constexpr int kVolumeDigitStyle = 0;
constexpr int kSettingsAlphabet = 4;
constexpr const char* kVersion = "Ver 1.00F";
constexpr int kVersionRight = 687;
constexpr Rect kSaveQuitBar = {335, 53, 320, 36};
constexpr int kSaveQuitDoorX = 385, kSaveQuitGap = 8, kSaveQuitAlphabet = 5, kSaveQuitEntry = 449;
constexpr const char* kSaveQuitWords = "Save & Quit";

const char* const kLanguageLabels[2] = {"$3English$-", "$5Japanese$-"};
const char* const kDifficultyLabels[5] = {"$2Easy$-", "Normal", "$5Hard$-", "$1Very Hard$-", "$4Nightmare$-"};
const char* const kFullScreenLabels[3] = {"Full Screen: Ask", "Full Screen: Yes", "Full Screen: No"};
const char* const kScalingLabels[2] = {"Scaling: Sharp", "Scaling: Whole"};
constexpr int kFullScreenLabelEntry = 435, kScalingLabelEntry = 438;  // the labels in the player's language
constexpr int kLanguageLabelEntry = 500, kDifficultyLabelEntry = 502;
constexpr int kServerLabelEntry = 455, kNoServerEntry = 456, kServerPromptEntry = 458, kBadServerEntry = 459;
// Before the first start has loaded a language table, these are shown.
constexpr const char* kServerPrompt = "The ranking server: host or host:port.\nLeave it empty to play without one.";
constexpr const char* kBadServer = "Not a server address:\n%s";
// The text entry holds this many bytes, more when the setting is longer.
constexpr int kServerEntryBytes = 48;
constexpr int kServerEntryY = 262;
// The settings file's words for the choices, in the same order.
const char* const kFullScreenValues[3] = {"ask", "yes", "no"};
const char* const kScalingValues[2] = {"sharp", "whole"};

// The screen's whole state, shared by every function here and by the test accessor.
OptionsScreenState g_options;

// Half-open on the right and bottom edges.
bool Inside(const Rect& r, int x, int y) { return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height; }

void DrawControlHighlight(const Surface& s, const HotSpot& spot, uint32_t) {
  // Only hovered and higher states are lit: hovered pulses with PulseA, higher states keep a
  // steady 0.14 blend.
  if (spot.state < kHotSpotHovered) return;
  BlendRect(s, spot.x - 2, spot.y - 2, spot.w + 4, spot.h + 4, 128, 216, 24,
            spot.state == kHotSpotHovered ? PulseA : 0.14f);
  DrawFrameRect(s, spot.x, spot.y, spot.w, spot.h, kHighlightLine);
  DrawFrameRect(s, spot.x + 1, spot.y + 1, spot.w - 2, spot.h - 2, kHighlightLine);
}

void DrawSliderHighlight(const Surface& s, const HotSpot& spot, uint32_t) {
  if (spot.state >= kHotSpotHovered) DrawFrameRect(s, spot.x, spot.y, spot.w, spot.h, kHighlightLine);
}

void Outline(const Surface& s, const Rect& r) {
  DrawFrameRect(s, r.x, r.y, r.width, r.height, kOutline);
  DrawFrameRect(s, r.x + 1, r.y + 1, r.width - 2, r.height - 2, kOutline);
}

void DrawCentredText(const Surface& s, int x, int y, const char* text) {
  TextFont& font = TextFonts[1];
  ResetTextColour(font);
  DrawText(font, s, s, x, y, text, kAlignCentre, 0, 0);
  ResetTextColour(font);
}

void DrawSlider(const Surface& s, const Rect& r, int volume) {
  // The 256-pixel track gives one pixel per volume step, so volume 0..255 puts the knob's centre
  // at the track's left plus the volume.
  FillRect(s, r.x, r.y + 8, 256, 3, kOutline);
  FillRect(s, r.x + volume - 2, r.y, 4, r.height, kKnob);
  DrawNumber(s, s, r.x + 20, r.y - 16, volume, kVolumeDigitStyle, kAlignRight, 0, 0, 1.0f);
}

void DrawSettingButton(const Surface& s, const Rect& r, int entry, const char* label) {
  FillRect(s, r.x, r.y, r.width, r.height, kLabelBox);
  Outline(s, r);
  DrawWord(s, r.x + r.width / 2, r.y + r.height / 2 - 4, entry, label, kSettingsAlphabet, kAlignCentre);
}

// The "Save & Quit" bar over the panel's "Close": the door and the words in
// the room between the door and the version text, the words in the smaller
// alphabet when the large one would not fit. Withheld (in a battle) the bar
// is dimmed: the control is there but cannot be used now.
void DrawSaveQuitBar(const Surface& s, int versionLeft, bool withheld) {
  const Rect& bar = kSaveQuitBar;
  FillRect(s, bar.x, bar.y, bar.width, bar.height, 0x1CE7);
  DrawCell(SystemSheet, s, s, kSaveQuitDoorX, bar.y, kSaveQuitCell);
  V12Cell door{};
  // A door cell that cannot be read counts as zero width, so the words start right after the gap.
  const int doorWidth = GetV12Cell(SystemSheet, kSaveQuitCell, door) == 0 ? door.width : 0;
  const int left = kSaveQuitDoorX + doorWidth + kSaveQuitGap;
  const int right = versionLeft - kSaveQuitGap;
  int alphabet = kSaveQuitAlphabet;
  // The larger alphabet is tried first, and the smaller one is used when the words are wider than
  // the room.
  if (MeasureWord(kSaveQuitEntry, kSaveQuitWords, alphabet) > right - left) alphabet = kSettingsAlphabet;
  const int width = MeasureWord(kSaveQuitEntry, kSaveQuitWords, alphabet);
  // The words are centred in the room but never start left of it.
  DrawWord(s, left + std::max(0, (right - left - width) / 2), bar.y + 16, kSaveQuitEntry, kSaveQuitWords, alphabet,
           kAlignLeft);
  if (withheld) RemapRect(s, bar.x, bar.y, bar.width, bar.height, DarkenTable(2));
}

// The server control: its name above, the address (cut to fit) or "none"
// below.
void DrawServerControl(const Surface& s, const Rect& r, const std::string& server) {
  FillRect(s, r.x, r.y, r.width, r.height, kLabelBox);
  Outline(s, r);
  DrawWord(s, r.x + r.width / 2, r.y + 8, kServerLabelEntry, "Server", kSettingsAlphabet, kAlignCentre);
  TextFont& font = TextFonts[0];
  std::string shown = server.empty() ? GameTextOr(kNoServerEntry, "None (offline)") : server;
  const int room = r.width - 10;
  if (MeasureLine(font, shown.c_str()) > room) {
    while (!shown.empty() && MeasureLine(font, (shown + "..").c_str()) > room) shown.pop_back();
    shown += "..";
  }
  ResetTextColour(font);
  DrawText(font, s, s, r.x + r.width / 2, r.y + 28, shown.c_str(), kAlignCentre, 0, 0);
}

bool MusicOn(const OptionsRecord& o) { return (o.optionFlags & kOptionMusic) != 0; }
bool EffectsOn(const OptionsRecord& o) { return (o.optionFlags & kOptionEffects) != 0; }

// The player's settings take effect at once: the scaling and the ranking
// server now, the full-screen answer at the next start. A server given on
// the command line is stored only when the player changed it here.
void StoreSettings() {
  const OptionsScreenState& o = g_options;
  const bool serverChanged = o.server != RankingServerText();
  // The settings file is compared with the copy, and nothing is written when all three match.
  const bool changed = GameSettings.Choice(kSettingFullScreen, {"ask", "yes", "no"}) != o.fullScreen ||
                       GameSettings.Choice(kSettingScaling, {"sharp", "whole"}) != o.scaling || serverChanged;
  if (!changed) return;
  GameSettings.Set(kSettingFullScreen, kFullScreenValues[o.fullScreen]);
  GameSettings.Set(kSettingScaling, kScalingValues[o.scaling]);
  // Scaling takes effect in the window immediately; the full-screen choice is only stored.
  KitSetScaling(o.scaling == 0 ? KitScalingSharp : KitScalingWhole);
  if (serverChanged) {
    GameSettings.Set(kSettingRankingServer, o.server);
    UseRankingServerSetting(o.server.c_str());
  }
  if (SaveSettings() != 0) ClearInput();
}

// The server's text entry over the screen, starting with the setting: an
// address or nothing (no server) is taken, anything else is refused with a
// notice and the setting stays. 0, or -1 when the window was closed.
int EnterServer() {
  OptionsScreenState& o = g_options;
  PlayEffect(22);
  DrawFittedTextPanel(FrameSurface, 0, -60, GameTextOr(kServerPromptEntry, kServerPrompt), 1, 0x2C9F);
  if (PresentPlain() == -1) return -1;
  // The buffer holds at least 48 bytes, or the current setting's length, plus a terminator.
  const int bytes = std::max(kServerEntryBytes, static_cast<int>(o.server.size()));
  std::vector<char> buffer(static_cast<size_t>(bytes) + 1, 0);
  std::copy(o.server.begin(), o.server.end(), buffer.begin());
  const KitTextPainter& painter = KitTextPainterInUse();
  const std::string widest(static_cast<size_t>(bytes), 'M');
  // The entry is centred on the width of a string of M's as long as the buffer.
  const int x = (kScreenWidth - painter.width(widest.c_str(), bytes)) / 2;
  const int entered = KitInputText(x, kServerEntryY, bytes, buffer.data(), 1);
  if (entered == -1) return -1;
  // A cancelled entry (0) keeps the setting.
  if (entered == 0) return 0;
  std::string text = buffer.data();
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  // Spaces and tabs are trimmed from both ends before the check.
  text.erase(0, std::find_if_not(text.begin(), text.end(), blank) - text.begin());
  if (IsRankingServerSetting(text)) {
    PlayEffect(3);
    o.server = text;
    return 0;
  }
  PlayEffect(18);
  char refusal[512];
  FormatText(refusal, sizeof refusal, GameTextOr(kBadServerEntry, kBadServer), text.c_str());
  CopyScreen(FrameSurface, BackdropBuffer);
  // The plain frame is restored before the refusal so the notice is not drawn over the prompt.
  return ShowNotice(refusal, 0, 0, 0) == -1 ? -1 : 0;
}

void StoreOptions() {
  if (SaveOptions() != 0) ClearInput();
}

// Applies the copy from the dungeon: sounds and music follow it at once.
int ApplyInGame() {
  const OptionsRecord& edit = g_options.edit;
  // With effects on, a changed volume is applied, and the effects flag is set in Options before
  // the sample, so it plays even when effects were off until now.
  if (EffectsOn(edit)) {
    if (edit.effectsVolume != Options.effectsVolume) {
      SetEffectsVolume(edit.effectsVolume);
      if (PumpWindowMessages() == -1) return -1;
    }
    Options.optionFlags |= kOptionEffects;  // the sample plays with the new switch
    PlayEffect(3);
    if (PumpWindowMessages() == -1) return -1;
  }
  // Decided before Options is overwritten: music restarts when it was off or its volume changed,
  // and an unchanged running track keeps playing.
  const bool restart = !MusicOn(Options) || edit.musicVolume != Options.musicVolume;
  // Stored first: the track starts only while the stored options say music is on.
  Options = edit;
  if (MusicOn(edit)) {
    MusicState |= kMusicAllowed;
    if (restart) RestartChosenMusic();
  } else {
    MusicState &= static_cast<uint8_t>(~kMusicAllowed);
    StopMusic();
  }
  StoreOptions();
  return 0;
}

void ApplyFirstRun() {
  OptionsRecord edit = g_options.edit;
  // The setup count saturates at INT_MAX.
  if (edit.setupCount < 0x7FFFFFFF) ++edit.setupCount;
  Options = edit;
  StoreOptions();
  if (MusicOn(edit)) MusicState |= kMusicAllowed;
  else MusicState &= static_cast<uint8_t>(~kMusicAllowed);
  SetEffectsVolume(edit.effectsVolume);
  PlayEffect(3);
}

int SaveAndQuit() {
  PlayEffect(0);
  StopMusic();
  if (FadeToBlack(FrameSurface, 30) == -1) return -1;
  SaveRunningGame(SlotSaveNumber());
  StoreOptions();
  // Always -1, like a closed window, so the callers leave the game after the save.
  return -1;
}

// The choice of control c: the copy changes (the panel is drawn again after
// it). 0, or -1 when the window was closed.
int Choose(int c) {
  OptionsScreenState& o = g_options;
  uint32_t& flags = o.edit.optionFlags;
  switch (c) {
    // Any non-zero language turns back into 0, so the language toggles between two values.
    case kControlLanguage: flags = WithLanguage(flags, OptionLanguage(flags) == 0 ? 1 : 0); break;
    case kControlMusic: flags ^= kOptionMusic; break;
    case kControlEffects: flags ^= kOptionEffects; break;
    // Difficulty cycles 0 to 4, full screen 0 to 2 and scaling 0 to 1. The sliders and Close are
    // handled in OptionsFrame.
    case kControlDifficulty: flags = WithDifficulty(flags, (OptionDifficulty(flags) + 1) % 5); break;
    case kControlFullScreen: o.fullScreen = (o.fullScreen + 1) % 3; break;
    case kControlScaling: o.scaling = (o.scaling + 1) % 2; break;
    case kControlServer: return EnterServer();
    default: break;
  }
  return 0;
}
}  // namespace

OptionsScreenState& OptionsScreen() { return g_options; }

void ResetOptionsScreen(OptionsMode mode) {
  OptionsScreenState& o = g_options;
  o.mode = mode;
  o.edit = Options;
  o.fullScreen = GameSettings.Choice(kSettingFullScreen, {"ask", "yes", "no"});
  o.scaling = GameSettings.Choice(kSettingScaling, {"sharp", "whole"});
  o.server = RankingServerText();
  for (int i = 0; i < kOptionsControlCount; ++i) {
    const Rect& r = kOptionsControlRects[i];
    const bool slider = i == kControlMusicVolume || i == kControlEffectsVolume;
    o.controls[i] = {kHotSpotNormal, r.x, r.y, r.width, r.height, slider ? DrawSliderHighlight : DrawControlHighlight, 0};
  }
  // Difficulty is withheld on the first run and in battle, and Close (the Save & Quit bar) in
  // battle mode.
  if (mode == kOptionsFirstRun || InBattleMode()) o.controls[kControlDifficulty].state = kHotSpotDisabled;
  if (mode == kOptionsBattle) o.controls[kControlClose].state = kHotSpotDisabled;
  // The zeroed entry after the last control ends the hot-spot list.
  o.controls[kOptionsControlCount] = {};
  o.dragging = -1;
  o.list = {o.controls, -1, kPhaseIdle};
  ResetHotSpots(o.list);
}

void DrawOptionsPanel(const Surface& s) {
  const OptionsScreenState& o = g_options;
  const OptionsRecord& edit = o.edit;
  DrawCell(SystemSheet, s, s, kPanel.x, kPanel.y, kPanelCell);
  SetAlphaDigitStyle(5, 1);
  // The version's left edge bounds the Save & Quit words. The digit style is set only around the
  // version text and set back to 0, 0 afterwards.
  const int versionLeft = kVersionRight - MeasureAlphaText(kVersion, 1);
  if (o.mode != kOptionsFirstRun) DrawSaveQuitBar(s, versionLeft, o.mode == kOptionsBattle);
  DrawAlphaText(s, s, kVersionRight, 83, kVersion, 1, kAlignRight, 0);
  SetAlphaDigitStyle(0, 0);

  const Rect& language = kOptionsControlRects[kControlLanguage];
  DrawCentredText(s, language.x + language.width / 2, language.y + (language.height - 18) / 2,
                  GameTextOr(kLanguageLabelEntry + (OptionLanguage(edit.optionFlags) == 0 ? 0 : 1),
                             kLanguageLabels[OptionLanguage(edit.optionFlags) == 0 ? 0 : 1]));
  Outline(s, language);

  const Rect& music = kOptionsControlRects[kControlMusic];
  const Rect& effects = kOptionsControlRects[kControlEffects];
  DrawCell(SystemSheet, s, s, music.x + 56, music.y + 4, MusicOn(edit) ? kOnCell : kOffCell);
  DrawCell(SystemSheet, s, s, effects.x + 56, effects.y + 4, EffectsOn(edit) ? kOnCell : kOffCell);
  DrawSlider(s, kOptionsControlRects[kControlMusicVolume], edit.musicVolume);
  DrawSlider(s, kOptionsControlRects[kControlEffectsVolume], edit.effectsVolume);

  const Rect& difficulty = kOptionsControlRects[kControlDifficulty];
  // The shown level is capped at 4, and level n draws n + 1 pips 48 pixels apart.
  const int level = std::min(OptionDifficulty(edit.optionFlags), 4);
  for (int i = 0; i <= level; ++i) DrawCell(SystemSheet, s, s, difficulty.x + 4 + 48 * i, difficulty.y + 2, kDifficultyCell);
  FillRect(s, difficulty.x + 120, difficulty.y - 22, 120, 22, kLabelBox);
  DrawCentredText(s, difficulty.x + 180, difficulty.y - 20, GameTextOr(kDifficultyLabelEntry + level, kDifficultyLabels[level]));
  Outline(s, difficulty);

  DrawSettingButton(s, kOptionsControlRects[kControlFullScreen], kFullScreenLabelEntry + o.fullScreen,
                    kFullScreenLabels[o.fullScreen]);
  DrawSettingButton(s, kOptionsControlRects[kControlScaling], kScalingLabelEntry + o.scaling, kScalingLabels[o.scaling]);
  DrawServerControl(s, kOptionsControlRects[kControlServer], o.server);

  for (int i = 0; i < kOptionsControlCount; ++i) {
    // The top control shows itself withheld (the bar above).
    if (o.controls[i].state != kHotSpotDisabled || i == kControlClose) continue;
    const Rect& r = kOptionsControlRects[i];
    RemapRect(s, r.x, r.y, r.width, r.height, DarkenTable(2));
  }
}

int OptionsFrame(int) {
  OptionsScreenState& o = g_options;
  CopyScreen(FrameSurface, BackdropBuffer);
  if (o.mode != kOptionsFirstRun) {
    UpdatePlayTime();
    TextFont& font = TextFonts[0];
    ResetTextColour(font);
    DrawText(font, FrameSurface, FrameSurface, 517, 117, PlayTimeText(), kAlignLeft, 0, 0);
  }
  // Leaving takes Escape or the right button held, Enter or Space pressed, or a left press outside
  // the panel. Each returns 1 and keeps no Save & Quit.
  const bool leftPressedOutside =
      (InputPressed & kInputLeftButton) && !Inside(kPanel, Input.mouseX, Input.mouseY);
  if ((InputHeld & (kInputEscape | kInputRightButton)) || (InputPressed & (kInputEnter | kInputSpace)) ||
      leftPressedOutside)
    return 1;

  int chosen = -1;
  const int phase = UpdateHotSpots(o.list, &chosen, FrameSurface, Input.mouseX, Input.mouseY,
                                   (InputHeld & kInputLeftButton) != 0, AnimTicks);
  if (phase == kPhaseChosen) {
    // Close means Save & Quit (2) only in game mode; in other modes it simply leaves.
    if (chosen == kControlClose) return o.mode == kOptionsGame ? 2 : 1;
    if (Choose(chosen) == -1) return -1;
    // The panel is redrawn into the backdrop for the next frame. The input and hot spots are reset
    // so the same press is not taken twice.
    DrawOptionsPanel(BackdropBuffer);
    ClearInput();
    ResetHotSpots(o.list);
  } else {
    // A slider follows the pointer from the press on it until the release,
    // past either end too.
    if (!(InputHeld & kInputLeftButton)) o.dragging = -1;
    for (int slider : {kControlMusicVolume, kControlEffectsVolume})
      if ((InputPressed & kInputLeftButton) && Inside(kOptionsControlRects[slider], Input.mouseX, Input.mouseY))
        o.dragging = slider;
    if (o.dragging >= 0) {
      // The volume is the pointer's distance from the slider's left, clamped to 0..255. With the
      // slider's left at 425, a pointer at x 500 gives 75.
      const int volume = std::clamp(Input.mouseX - kOptionsControlRects[o.dragging].x, 0, 255);
      (o.dragging == kControlMusicVolume ? o.edit.musicVolume : o.edit.effectsVolume) = static_cast<uint8_t>(volume);
      DrawOptionsPanel(BackdropBuffer);
    }
  }
  DrawMouseCursor();
  return 0;
}

int RunOptions(OptionsMode mode) {
  const CursorScope cursor;
  // Hover handling is replaced by a no-op for this screen; the HoverRestore destructor resets it
  // to null on every return.
  SetHoverCallback([](const HotSpot&, int) {});
  struct HoverRestore {
    ~HoverRestore() { SetHoverCallback(nullptr); }
  } hoverRestore;
  CursorShape = kCursorArrow;
  ScreenFlags &= ~kScreenCursorHidden;

  if (mode == kOptionsFirstRun) {
    PlaySoundFile("DATA\\muon.ogg");
  } else {
    PlayEffect(19);
    if (PresentPlain() == -1) return -1;
  }
  ResetOptionsScreen(mode);
  ClearClickFlashes();
  // The backdrop is the current frame with the panel over it, and the panel is dissolved in.
  CopyScreen(BackdropBuffer, FrameSurface);
  DrawOptionsPanel(BackdropBuffer);
  if (Dissolve3x3(FrameSurface, BackdropBuffer, 60) == -1) return -1;

  const int result = RunOptionsFrames(OptionsFrame);
  if (result == -1) return -1;
  if (mode == kOptionsFirstRun) {
    ClearFrameSurface();
    if (PresentPlain() == -1) return -1;
  }
  ClearInput();

  // "Save & Quit" keeps the stored options as they were.
  if (result == 2) return SaveAndQuit();
  const int language = OptionLanguage(g_options.edit.optionFlags);
  // The language is loaded on every first run, and otherwise only when the copy's language differs
  // from the stored one.
  const bool newLanguage = mode == kOptionsFirstRun || language != OptionLanguage(Options.optionFlags);
  if (newLanguage) LoadLanguage(language);
  StoreSettings();
  if (mode != kOptionsFirstRun) {
    // The copy is applied here: ApplyInGame changes sound and music in place, while ApplyFirstRun
    // stores the copy and sets the effects volume.
    if (ApplyInGame() == -1) return -1;
  } else {
    ApplyFirstRun();
  }
  // The pictures with words and the window's title follow the new language.
  if (newLanguage) {
    if (LoadLanguagePictures() == -1) return -1;
    SetWindowTitleFor(language);
  }
  if (mode != kOptionsFirstRun) RefreshBackground();
  ClearInput();
  if (WaitInputRelease() == -1) return -1;
  ClearClickFlashes();
  return 0;
}
