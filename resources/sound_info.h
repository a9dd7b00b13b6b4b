// What a sound file holds, read from its headers: Ogg Vorbis (identification
// header and the last page's granule position) or RIFF WAV (fmt and data
// chunks). For tools and checks of the built data; the game itself hands the
// bytes to the kit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct SoundFileInfo {
  std::string format;  // "ogg-vorbis", "wav-pcm", "wav-float" or "wav-<tag>"
  int channels = 0;
  int rate = 0;             // samples a second
  int bitsPerSample = 0;    // WAV only
  uint64_t frames = 0;      // samples per channel
  double Seconds() const { return rate > 0 ? static_cast<double>(frames) / rate : 0.0; }
};

// 0, or -1 with the reason in *error for anything that is not a readable Ogg
// Vorbis or WAV file.
int ReadSoundFileInfo(const uint8_t* bytes, size_t size, SoundFileInfo* info, std::string* error);
