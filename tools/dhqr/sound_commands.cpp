// dhqr-tool sound info / sound play: what a sound file holds, and hearing it
// through the game's own SDL sound code.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/sdl_audio.h"
#include "resources/sound_info.h"
#include "tools/dhqr/command.h"
#include "tools/dhqr/input_file.h"

namespace {

int RunInfo(int argc, char** argv) {
  if (argc != 2) return DhqrUsage();
  std::vector<uint8_t> bytes;
  if (ReadInputFile(argv[1], &bytes) != 0) return kDhqrExitFailure;
  SoundFileInfo info;
  std::string error;
  if (ReadSoundFileInfo(bytes.data(), bytes.size(), &info, &error) != 0) return DhqrFail("%s: %s", argv[1], error.c_str());
  std::printf("format: %s\n", info.format.c_str());
  std::printf("channels: %d\n", info.channels);
  std::printf("rate: %d Hz\n", info.rate);
  if (info.bitsPerSample) std::printf("bits: %d\n", info.bitsPerSample);
  std::printf("length: %.3f s (%llu frames)\n", info.Seconds(), static_cast<unsigned long long>(info.frames));
  std::printf("bytes: %zu\n", bytes.size());
  return 0;
}

int RunPlay(int argc, char** argv) {
  if (argc != 2) return DhqrUsage();
  std::vector<uint8_t> bytes;
  if (ReadInputFile(argv[1], &bytes) != 0) return kDhqrExitFailure;
  SdlAudio audio;
  if (audio.Open() != 0) return DhqrFail("no audio device: nothing to play");
  const int handle = audio.Load(bytes.data(), bytes.size(), KitSoundDecoded);
  if (handle < 0) return DhqrFail("%s: not a sound the game can play", argv[1]);
  if (audio.Play(handle, KitPlayOnce, 1) != 0) return DhqrFail("%s: could not be played", argv[1]);
  while (audio.IsPlaying(handle)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return 0;
}

DhqrRegistrar info({"sound info", "FILE|A.LE7:PATH", "format, channels, rate and length of an Ogg Vorbis or WAV file",
                    RunInfo});
DhqrRegistrar play({"sound play", "FILE|A.LE7:PATH", "plays a sound file once on the audio device", RunPlay});

}  // namespace
