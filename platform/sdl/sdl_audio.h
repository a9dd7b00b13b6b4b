// Sound for the SDL backend, on SDL2_mixer. With no audio device the game runs
// silent: loading still hands out handles and playing does nothing.
#pragma once

#include <cstddef>

class SdlAudio {
 public:
  int Open();  // 0, or -1 when no device could be opened (not an error for the game)
  void Close();
  int Load(const void* bytes, size_t count, int loadMode);
  int Play(int handle, int playType, int fromStart);
  int Stop(int handle);
  int IsPlaying(int handle);
  int SetVolume(int handle, int volume);
  int Delete(int handle);
};
