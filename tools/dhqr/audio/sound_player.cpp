/*
 * Plays a sound file's bytes once: it opens an SDL audio device, loads the bytes as a decoded
 * sound and starts it, then polls every 20 ms until the sound stops. The first step that fails
 * picks the message copied into error, and the steps after it are skipped.
 */
#include "tools/dhqr/audio/sound_player.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/kit.h"
#include "platform/sdl/sdl_audio.h"

extern "C" int DhqrPlaySound(const uint8_t* bytes, size_t size, char* error, size_t errorSize) {
  SdlAudio audio;
  const char* failure = nullptr;
  int handle = -1;
  if (audio.Open() != 0)
    failure = "no audio device: nothing to play";
  else if ((handle = audio.Load(bytes, size, KitSoundDecoded)) < 0)
    failure = "not a sound the game can play";
  else if (audio.Play(handle, KitPlayOnce, 1) != 0)
    failure = "could not be played";
  if (failure) {
    std::snprintf(error, errorSize, "%s", failure);
    return 1;
  }
  while (audio.IsPlaying(handle)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return 0;
}
