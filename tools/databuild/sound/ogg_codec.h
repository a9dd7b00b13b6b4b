// Ogg Vorbis in and out of memory, and 16-bit WAV for listening copies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PcmSound {
  int channels = 1;
  int rate = 0;
  std::vector<float> samples;  // interleaved, nominally -1..1
  size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Encodes at a VBR quality (-0.1..1). The stream serial number is fixed by the
// caller, so the same samples always give the same bytes.
bool EncodeOgg(const PcmSound& sound, float quality, uint32_t serial, std::vector<uint8_t>& out, std::string& error);

// Decodes a whole Ogg Vorbis file; false with a reason for damaged input.
bool DecodeOgg(const std::vector<uint8_t>& bytes, PcmSound& sound, std::string& error);

// A canonical 16-bit PCM WAV file.
std::vector<uint8_t> WavBytes(const PcmSound& sound);
