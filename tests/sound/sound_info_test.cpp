/*
 * Tests ReadSoundFileInfo on byte images built in memory. Put writes little-endian fields or raw
 * text. OggPage wraps one packet in a single-segment page. Ogg builds a Vorbis stream whose
 * duration comes from the last granule of stream 77. Wav builds a RIFF file, optionally with a
 * LIST chunk before "fmt ". Successful reads must report format, channels, rate and length.
 * Damaged or foreign input must return -1 with a message.
 */
#include "resources/sound_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low n bytes of v, least significant first. For example, 44100 with n 4 gives the
// bytes 0x44 0xAC 0x00 0x00.
void Put(Bytes& b, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put(Bytes& b, const char* text) { b.insert(b.end(), text, text + std::strlen(text)); }

// An Ogg page (checksum left 0: only the headers are read) with one packet.
void OggPage(Bytes& b, uint64_t granule, uint32_t serial, const Bytes& packet) {
  Put(b, "OggS");
  Put(b, 0, 1);
  Put(b, 0, 1);
  Put(b, granule, 8);
  Put(b, serial, 4);
  Put(b, 0, 4);
  Put(b, 0, 4);
  Put(b, 1, 1);
  Put(b, packet.size(), 1);
  b.insert(b.end(), packet.begin(), packet.end());
}

// The identification packet is 30 bytes: a type byte of 1, "vorbis", version, channels, rate,
// three bitrates, a blocksize byte and the framing byte.
Bytes Ogg(int channels, uint32_t rate, uint64_t lastGranule) {
  Bytes id;
  Put(id, 1, 1);
  Put(id, "vorbis");
  Put(id, 0, 4);
  Put(id, static_cast<uint64_t>(channels), 1);
  Put(id, rate, 4);
  Put(id, 0, 4);  // three bitrates
  Put(id, 0, 4);
  Put(id, 0, 4);
  Put(id, 0xB8, 1);
  Put(id, 1, 1);
  Bytes b;
  OggPage(b, 0, 77, id);
  // The final granule of stream 77 sets the length. For 88200 at 44100 Hz, that is 2.0 seconds.
  OggPage(b, lastGranule / 2, 77, Bytes(40, 0x55));
  OggPage(b, lastGranule, 77, Bytes(40, 0x55));
  // This page's much larger granule carries serial 78, so it must not stretch the length.
  OggPage(b, 999999, 78, Bytes(4, 0));  // another stream's page is not ours
  return b;
}

// Tag 1 is read as "wav-pcm" and tag 3 as "wav-float". The byte rate and block align are derived
// from rate, channels and bits, so the file is consistent.
Bytes Wav(int tag, int channels, uint32_t rate, int bits, uint32_t dataBytes, bool listFirst) {
  Bytes b;
  Put(b, "RIFF");
  Put(b, 0, 4);
  Put(b, "WAVE");
  if (listFirst) {
    Put(b, "LIST");
    Put(b, 3, 4);
    Put(b, "abc");
    Put(b, 0, 1);  // pad byte of the odd-sized chunk
  }
  Put(b, "fmt ");
  Put(b, 16, 4);
  Put(b, static_cast<uint64_t>(tag), 2);
  Put(b, static_cast<uint64_t>(channels), 2);
  Put(b, rate, 4);
  Put(b, rate * channels * bits / 8, 4);
  Put(b, static_cast<uint64_t>(channels * bits / 8), 2);
  Put(b, static_cast<uint64_t>(bits), 2);
  Put(b, "data");
  Put(b, dataBytes, 4);
  // Appends dataBytes zero bytes as the sample data.
  b.insert(b.end(), dataBytes, 0);
  return b;
}

}  // namespace

TEST(SoundInfo, ReadsOggVorbis) {
  const Bytes ogg = Ogg(2, 44100, 88200);
  SoundFileInfo info;
  std::string error;
  ASSERT_EQ(ReadSoundFileInfo(ogg.data(), ogg.size(), &info, &error), 0) << error;
  EXPECT_EQ(info.format, "ogg-vorbis");
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.rate, 44100);
  EXPECT_DOUBLE_EQ(info.Seconds(), 2.0);
}

TEST(SoundInfo, ReadsWav) {
  // Length = data bytes / (rate x channels x bits / 8). For example, 44100 / (44100 x 2 x 2) =
  // 0.25 s for the stereo file. The LIST chunk before "fmt " must be skipped, pad byte included.
  const struct {
    Bytes file;
    const char* format;
    int channels;
    int rate;
    double seconds;
  } cases[] = {
      {Wav(1, 1, 22050, 16, 44100, false), "wav-pcm", 1, 22050, 1.0},
      {Wav(1, 2, 44100, 16, 44100, true), "wav-pcm", 2, 44100, 0.25},
      {Wav(3, 1, 8000, 32, 16000, false), "wav-float", 1, 8000, 0.5},
  };
  for (const auto& c : cases) {
    SoundFileInfo info;
    std::string error;
    ASSERT_EQ(ReadSoundFileInfo(c.file.data(), c.file.size(), &info, &error), 0) << error;
    EXPECT_EQ(info.format, c.format);
    EXPECT_EQ(info.channels, c.channels);
    EXPECT_EQ(info.rate, c.rate);
    EXPECT_DOUBLE_EQ(info.Seconds(), c.seconds);
  }
}

TEST(SoundInfo, RefusesDamagedFiles) {
  // The first page has 28 header bytes followed by the 30-byte packet. Cutting to 40 bytes ends
  // inside the identification packet.
  Bytes cutOgg = Ogg(2, 44100, 100);
  cutOgg.resize(40);
  Bytes notVorbis = Ogg(2, 44100, 100);
  // Byte 29 is the first letter of "vorbis", just after the packet type at 28.
  notVorbis[29] = 'X';
  Bytes noData = Wav(1, 1, 8000, 16, 0, false);
  // Dropping the last 8 bytes removes the empty data chunk's header. Cutting to 24 bytes keeps
  // only 4 bytes of the fmt body, and noRate declares a rate of 0.
  noData.resize(noData.size() - 8);
  Bytes cutFmt = Wav(1, 1, 8000, 16, 0, false);
  cutFmt.resize(24);
  Bytes noRate = Wav(1, 1, 0, 16, 10, false);
  Bytes text = {'h', 'e', 'l', 'l', 'o'};
  for (const Bytes* file : {&cutOgg, &notVorbis, &noData, &cutFmt, &noRate, &text}) {
    SoundFileInfo info;
    std::string error;
    EXPECT_EQ(ReadSoundFileInfo(file->data(), file->size(), &info, &error), -1);
    EXPECT_FALSE(error.empty());
  }
}
