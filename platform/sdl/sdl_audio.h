// Sound for the SDL backend, on SDL2_mixer. Decoded sounds are mixer chunks,
// each on a channel of its own so every loaded sound can play at once;
// compressed sounds keep their file bytes, stream through the mixer's music
// stream when played looped, and are decoded on first use when played once.
// With no audio device the game runs silent: loading still hands out handles
// and playing does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

class SdlAudio {
 public:
  ~SdlAudio() { Close(); }
  int Open();  // 0, or -1 when no device could be opened (not an error for the game)
  void Close();
  int Load(const void* bytes, size_t count, int loadMode);
  int Play(int handle, int playType, int fromStart);
  int Stop(int handle);
  int IsPlaying(int handle);
  int SetVolume(int handle, int volume);  // 0..255
  int Delete(int handle);

 private:
  struct Sound {
    bool used = false;
    bool compressed = false;
    std::vector<uint8_t> bytes;  // file bytes of a compressed sound
    Mix_Chunk* chunk = nullptr;
    _Mix_Music* music = nullptr;
    int volume = 255;
    bool silentLoop = false;  // "playing" looped with no device
  };
  Sound* Find(int handle);
  void Free(Sound& sound);
  int PlayStream(int handle, Sound& sound, int loop, int fromStart);
  int PlayChunk(int handle, Sound& sound, int loop);

  bool open_ = false;
  std::vector<Sound> sounds_;  // index = handle = mixer channel
  int streaming_ = -1;         // handle whose track holds the music stream
};
