#include "game/startup.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "game/game_init.h"
#include "game/window_icon.h"
#include "online/server_setting.h"
#include "platform/kit.h"
#include "platform/kit_keys.h"
#include "platform/program_folders.h"
#include "platform/system_locale.h"
#include "resources/error_report.h"
#include "resources/game_file.h"
#include "resources/options.h"
#include "resources/settings.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "shell/system_messages.h"
#include "shell/text_entry_font.h"
#include "shell/window_title.h"

namespace {
bool g_seedFixed = false;
uint32_t g_fixedSeed = 0;
bool g_serverGiven = false;
std::string g_givenServer;

// Every setting the game reads, with its default; the scaling and the
// ranking server take effect here (the server given for the run in place of
// the setting).
void ApplySettings() {
  LoadSettings({
      {kSettingScaling, "sharp",
       "# Picture scaling: sharp (fills the screen, pixels stay crisp) or whole (whole-number steps only)"},
      {kSettingFullScreen, "ask", "# Full screen at start-up: ask, yes or no"},
      {kSettingRankingServer, kDefaultRankingServer, kRankingServerComment},
  });
  if (GameSettings.ReplaceFormerDefault(kSettingRankingServer, kFormerRankingServerDefault,
                                        kFormerRankingServerComment, kDefaultRankingServer, kRankingServerComment))
    SaveSettings();
  KitSetScaling(GameSettings.Choice(kSettingScaling, {"sharp", "whole"}) == 0 ? KitScalingSharp
                                                                               : KitScalingWhole);
  // A value that is no address stays in the file for the player to mend.
  const std::string* server = GameSettings.Find(kSettingRankingServer);
  if (UseRankingServerSetting(g_serverGiven ? g_givenServer.c_str() : server ? server->c_str() : nullptr) != 0)
    ReportResourceError(ResourceError::kCorrupt, GamePath(kSettingsFileName),
                        "%s: %s = %s is not a server address (host or host:port); playing without a ranking server",
                        GamePath(kSettingsFileName), kSettingRankingServer, server->c_str());
}

int RememberedFullScreen() { return GameSettings.Choice(kSettingFullScreen, {"ask", "yes", "no"}); }

// The language of the stored options, read ahead of GameInit for what is
// shown before the window opens; the locale's on a first start.
int StartLanguage() {
  OptionsRecord options;
  if (ReadOptionsFile(GamePath(kOptionsFileName), &options) != 0) return SystemLocaleLanguage();
  return OptionLanguage(options.optionFlags) == kLanguageJapanese ? kLanguageJapanese : kLanguageEnglish;
}

// The question itself; Yes means full screen, anything else a window.
int AskQuestion() {
  KitSetMouseCursorVisible(1);
  const bool japanese = StartLanguage() == kLanguageJapanese;
  const char* question = japanese ? "全画面で起動しますか？\n（いいえ＝ウィンドウ）" : "Full Screen?\n(NO = Window Mode)";
  const char* caption = japanese ? "Dreadhallow QR - 画面の設定 -" : "Dreadhallow QR - Window Setting -";
  const int fullScreen = KitMessageBox(question, caption, KitMessageYesNo);
  KitSetMouseCursorVisible(0);
  return fullScreen == 1 ? 0 : 1;
}

// Asks before the window exists, unless the settings give the answer.
int AskWindowed() {
  const int remembered = RememberedFullScreen();
  if (remembered != 0) return remembered == 1 ? 0 : 1;
  return AskQuestion();
}

// Shift held as the window opens asks a remembered answer again, and the new
// answer is remembered. The keyboard is known only once the window has had a
// few messages.
void AskAgainOnShift() {
  if (RememberedFullScreen() == 0) return;
  bool shift = false;
  for (int i = 0; i < 3 && !shift; ++i) {
    if (KitProcessMessages() == -1) return;
    shift = KitIsKeyDown(KitKeyLeftShift) || KitIsKeyDown(KitKeyRightShift);
    if (!shift) KitSleepUs(30000);
  }
  if (!shift) return;
  const int windowed = AskQuestion();
  KitSetWindowMode(windowed);
  GameSettings.Set(kSettingFullScreen, windowed ? "no" : "yes");
  SaveSettings();
}

void Shutdown() {
  if (ExitHook) ExitHook(0);
  KitEnd();
}
}  // namespace

void FixStartSeed(uint32_t seed) {
  g_seedFixed = true;
  g_fixedSeed = seed;
}

void GiveRankingServer(const char* address) {
  g_serverGiven = address != nullptr;
  g_givenServer = address ? address : "";
}

int RunProgram() {
  KitSetLogOutput(0);
  ProgramDirectory();
  ApplySettings();
  KitSetScreenMode(960, 540, 16, 60);
  KitSetWindowIcon(101);
  KitSetUseDeviceInput(0);
  KitSetWindowMode(AskWindowed());
  if (KitInit() == -1) return -1;
  AskAgainOnShift();
  KitGetWindowHandle();
  KitSetMouseCursorVisible(0);
  SetWindowTitleFor(StartLanguage());
  InstallTextEntryFont();

  PresentFlags = 5;
  InstallResourceErrorMessages();
  if (LoadSystemText() == -1) return -1;
  SetWindowIconFromData();
  PresentFlags |= kPresentEndsFrame;

  KitSetDrawTarget(-2);
  KitClearDrawTarget();
  ClearInput();
  const auto seed = g_seedFixed ? g_fixedSeed : static_cast<uint32_t>(std::time(nullptr));
  std::srand(seed);
  KitSeedRandom(seed);

  if (GameInit() != -1) RunMainCycle();
  Shutdown();
  return 0;
}
