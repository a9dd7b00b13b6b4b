// The game: the SDL2 kit backend and the program.
#include "platform/sdl/sdl_kit.h"
#include "shell/startup.h"

int main() {
  SdlKit kit;
  KitUseBackend(&kit);
  const int result = RunProgram();
  KitUseBackend(nullptr);
  return result == 0 ? 0 : 1;
}
