// dhqr-tool sound info / sound play: what a sound file holds, and hearing it
// through the game's own SDL sound code (a module loaded only to play).
#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/program_folders.h"
#include "resources/sound_info.h"
#include "tools/dhqr/audio/sound_player.h"
#include "tools/dhqr/command.h"
#include "tools/dhqr/input_file.h"

namespace {

// ReadInputFile reports its own failure, so only the exit code is returned. A parse error is
// printed after the file name.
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
  // The bits line appears only when the info gives a nonzero sample size.
  if (info.bitsPerSample) std::printf("bits: %d\n", info.bitsPerSample);
  std::printf("length: %.3f s (%llu frames)\n", info.Seconds(), static_cast<unsigned long long>(info.frames));
  std::printf("bytes: %zu\n", bytes.size());
  return 0;
}

int RunPlay(int argc, char** argv) {
  if (argc != 2) return DhqrUsage();
  std::vector<uint8_t> bytes;
  if (ReadInputFile(argv[1], &bytes) != 0) return kDhqrExitFailure;
  // DHQR_SOUND_PLAYER_FILE is joined to "/" by literal concatenation, so the module is looked for
  // in the program's directory.
  const std::string module = std::string(ProgramDirectory()) + "/" DHQR_SOUND_PLAYER_FILE;
  // RTLD_NOW resolves every symbol at load, so a module with missing dependencies fails here with
  // dlerror's reason. RTLD_LOCAL keeps its symbols from other modules.
  void* player = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!player) return DhqrFail("cannot load the audio backend: %s", dlerror());
  // The entry symbol is cast to the player's function type; null means the module lacks it.
  const auto play = reinterpret_cast<DhqrPlaySoundFn>(dlsym(player, DHQR_SOUND_PLAYER_ENTRY));
  if (!play) return DhqrFail("%s has no %s", module.c_str(), DHQR_SOUND_PLAYER_ENTRY);
  // The player writes its reason into this buffer, bounded by its size.
  char error[256] = "";
  if (play(bytes.data(), bytes.size(), error, sizeof error) != 0) return DhqrFail("%s: %s", argv[1], error);
  return 0;
}

DhqrRegistrar info({"sound info", "FILE|A.LE7:PATH", "format, channels, rate and length of an Ogg Vorbis or WAV file",
                    RunInfo});
DhqrRegistrar play({"sound play", "FILE|A.LE7:PATH", "plays a sound file once on the audio device", RunPlay});

}  // namespace
