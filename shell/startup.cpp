/*
 * Starts the program. It sets the kit's logging, screen mode, icon, input and window mode before
 * KitInit. It then loads the system text, seeds both random generators, and runs the game's
 * initialisation and main cycle before shutting down.
 */
#include "shell/startup.h"

#include <cstdlib>
#include <ctime>

#include "platform/kit.h"
#include "platform/program_folders.h"
#include "shell/frame_loop.h"
#include "shell/game_init.h"
#include "shell/input.h"
#include "shell/system_messages.h"

namespace {
bool g_seedFixed = false;
uint32_t g_fixedSeed = 0;

// Asks before the window exists; Yes means full screen, anything else a window.
int AskWindowed() {
  KitSetMouseCursorVisible(1);
  const int fullScreen = KitMessageBox("Full Screen?\n(NO = Window Mode)",
                                       "Dreadhallow QR - Window Setting -", KitMessageYesNo);
  KitSetMouseCursorVisible(0);
  // Yes (1) selects full screen, which is window mode 0; any other answer gives 1.
  return fullScreen == 1 ? 0 : 1;
}

void Shutdown() {
  // The hook runs before KitEnd, while the kit is still up.
  if (ExitHook) ExitHook(0);
  KitEnd();
}
}  // namespace

void FixStartSeed(uint32_t seed) {
  g_seedFixed = true;
  g_fixedSeed = seed;
}

int RunProgram() {
  KitSetLogOutput(0);
  ProgramDirectory();
  KitSetScreenMode(960, 540, 16, 60);
  KitSetWindowIcon(101);
  KitSetUseDeviceInput(0);
  KitSetWindowMode(AskWindowed());
  if (KitInit() == -1) return -1;
  KitGetWindowHandle();
  KitSetMouseCursorVisible(0);
  KitSetWindowTitle("迷宮経営SLG -Dreadhallow QR-");

  PresentFlags = 5;
  InstallResourceErrorMessages();
  if (LoadSystemText() == -1) return -1;
  PresentFlags |= kPresentEndsFrame;

  KitSetDrawTarget(-2);
  KitClearDrawTarget();
  ClearInput();
  // A seed fixed earlier through FixStartSeed replaces the clock time, and the same value seeds
  // both the C library generator and the kit's.
  const auto seed = g_seedFixed ? g_fixedSeed : static_cast<uint32_t>(std::time(nullptr));
  std::srand(seed);
  KitSeedRandom(seed);

  // Shutdown runs whether or not initialisation succeeded, and 0 is returned either way.
  if (GameInit() != -1) RunMainCycle();
  Shutdown();
  return 0;
}
