/*
 * Reads a sound file's format, channel count, sample rate and length from its headers alone,
 * without decoding any audio. ReadSoundFileInfo clears the result and picks a reader by the
 * leading magic bytes. ReadOgg takes the Vorbis identification packet from the first page and the
 * last page's granule position; ReadWav walks the RIFF chunks for "fmt " and then "data". Every
 * failure goes through Fail, which returns -1 and leaves a reason when one is asked for.
 */
#include "resources/sound_info.h"

#include <cstring>

namespace {

// Little-endian readers; the caller must make sure the 2, 4 or 8 bytes are in range.
uint32_t Le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }
uint64_t Le64(const uint8_t* p) { return Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32); }

int Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return -1;
}

constexpr size_t kOggPageHeader = 27;

int ReadOgg(const uint8_t* bytes, size_t size, SoundFileInfo* info, std::string* error) {
  if (size < kOggPageHeader) return Fail(error, "Ogg page header cut short");
  // Byte 26 of the page header is the segment count, and the segment table follows it, so the
  // first packet starts at 27 plus that count.
  const size_t segments = bytes[26];
  const size_t body = kOggPageHeader + segments;
  if (size < body + 16) return Fail(error, "first Ogg page cut short");
  const uint8_t* id = bytes + body;
  // The packet type must be 1 and "vorbis" must follow; the channels are at packet offset 11 and
  // the rate at 12.
  if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return Fail(error, "Ogg stream is not Vorbis");
  info->format = "ogg-vorbis";
  info->channels = id[11];
  info->rate = static_cast<int>(Le32(id + 12));
  if (info->channels == 0 || info->rate <= 0) return Fail(error, "Vorbis header gives no channels or rate");
  // The length is the granule position of the stream's last page.
  const uint32_t serial = Le32(bytes + 14);
  // The scan goes backwards from the last offset that still leaves a whole 27-byte header, so the
  // fields at +6 and +14 stay in range; if no page of this stream is found, frames stays 0 and the
  // result is still 0.
  for (size_t at = size - kOggPageHeader + 1; at-- > 0;) {
    if (std::memcmp(bytes + at, "OggS", 4) == 0 && Le32(bytes + at + 14) == serial) {
      const uint64_t granule = Le64(bytes + at + 6);
      // A granule of all ones means the page gives no position, so it is read as 0 frames.
      info->frames = granule == ~uint64_t{0} ? 0 : granule;
      return 0;
    }
  }
  return 0;
}

int ReadWav(const uint8_t* bytes, size_t size, SoundFileInfo* info, std::string* error) {
  bool haveFormat = false;
  uint32_t byteRate = 0;
  uint32_t tag = 0;
  // Chunks start after the 12-byte "RIFF"/size/"WAVE" header; each chunk is a 4-byte id plus a
  // 4-byte length.
  for (size_t at = 12; at + 8 <= size;) {
    const uint8_t* chunk = bytes + at;
    const uint32_t length = Le32(chunk + 4);
    const size_t available = size - at - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || available < 16) return Fail(error, "WAV fmt chunk cut short");
      tag = Le16(chunk + 8);
      info->channels = static_cast<int>(Le16(chunk + 10));
      info->rate = static_cast<int>(Le32(chunk + 12));
      byteRate = Le32(chunk + 16);
      info->bitsPerSample = static_cast<int>(Le16(chunk + 22));
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return Fail(error, "WAV data before its fmt chunk");
      // A data length larger than the bytes present is clamped to what is present.
      const uint64_t dataBytes = length < available ? length : available;
      const uint32_t blockAlign = info->channels * ((info->bitsPerSample + 7) / 8);
      // Frames are bytes divided by the frame size, for example 2 channels of 16 bits gives 4
      // bytes, so 40000 bytes are 10000 frames; with 0 bits the byte rate is used instead.
      info->frames = blockAlign ? dataBytes / blockAlign : (byteRate ? dataBytes * info->rate / byteRate : 0);
      info->format = tag == 1 ? "wav-pcm" : tag == 3 ? "wav-float" : "wav-" + std::to_string(tag);
      if (info->channels == 0 || info->rate <= 0) return Fail(error, "WAV header gives no channels or rate");
      return 0;
    }
    if (length > available) break;
    // Odd-length chunks carry one pad byte, so a 7-byte chunk advances 8 + 7 + 1 = 16.
    at += 8 + length + (length & 1);
  }
  return Fail(error, haveFormat ? "WAV file has no data chunk" : "WAV file has no fmt chunk");
}

}  // namespace

int ReadSoundFileInfo(const uint8_t* bytes, size_t size, SoundFileInfo* info, std::string* error) {
  *info = SoundFileInfo{};
  if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) return ReadOgg(bytes, size, info, error);
  if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0)
    return ReadWav(bytes, size, info, error);
  return Fail(error, "neither an Ogg nor a WAV file");
}
