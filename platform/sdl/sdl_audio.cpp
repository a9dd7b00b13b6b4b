// Until the mixer is wired up the game runs silent.
#include "platform/sdl/sdl_audio.h"

int SdlAudio::Open() { return -1; }
void SdlAudio::Close() {}
int SdlAudio::Load(const void*, size_t count, int) { return count ? 0 : -1; }
int SdlAudio::Play(int, int, int) { return 0; }
int SdlAudio::Stop(int) { return 0; }
int SdlAudio::IsPlaying(int) { return 0; }
int SdlAudio::SetVolume(int, int) { return 0; }
int SdlAudio::Delete(int) { return 0; }
