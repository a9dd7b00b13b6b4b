/*
 * Encodes interleaved float PCM to Ogg Vorbis bytes with libvorbis and libogg. Decoding goes back
 * through vorbisfile callbacks that read a byte vector in memory. It also writes 16-bit WAV.
 * EncodeOgg writes the three header packets first, then feeds audio in chunks and collects pages
 * until the end-of-stream page.
 */
#include "tools/databuild/sound/ogg_codec.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void AppendPage(const ogg_page& page, std::vector<uint8_t>& out) {
  // An Ogg page is stored as its header bytes followed by its body bytes.
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// libvorbisfile reads through these from a byte vector.
struct MemoryReader {
  const std::vector<uint8_t>* bytes;
  size_t pos;
};

size_t ReadMemory(void* target, size_t size, size_t count, void* source) {
  auto* reader = static_cast<MemoryReader*>(source);
  const size_t left = reader->bytes->size() - reader->pos;
  // Behaves like fread: it copies only whole items and returns 0 at the end.
  const size_t n = size == 0 ? 0 : std::min(count, left / size);
  if (n == 0) return 0;
  std::memcpy(target, reader->bytes->data() + reader->pos, n * size);
  reader->pos += n * size;
  return n;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* reader = static_cast<MemoryReader*>(source);
  const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(reader->pos)
                                                                       : static_cast<ogg_int64_t>(reader->bytes->size());
  const ogg_int64_t target = base + offset;
  // Targets outside the vector return -1 and leave the position unchanged.
  if (target < 0 || target > static_cast<ogg_int64_t>(reader->bytes->size())) return -1;
  reader->pos = static_cast<size_t>(target);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->pos); }

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  // Little-endian: the lowest byte is written first.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

bool EncodeOgg(const PcmSound& sound, float quality, uint32_t serial, std::vector<uint8_t>& out, std::string& error) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, sound.channels, sound.rate, quality) != 0) {
    vorbis_info_clear(&info);
    error = "the Vorbis encoder refused " + std::to_string(sound.channels) + " channel(s) at " +
            std::to_string(sound.rate) + " Hz";
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // The top bit is masked off so the serial fits a non-negative int.
  ogg_stream_init(&stream, static_cast<int>(serial & 0x7FFFFFFF));

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  out.clear();
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, out);

  constexpr size_t kChunk = 4096;
  const size_t frames = sound.frames();
  bool ended = false;
  for (size_t first = 0; !ended;) {
    // Once all frames are fed, count becomes 0 and vorbis_analysis_wrote(&dsp, 0) marks the end of
    // input.
    const size_t count = std::min(kChunk, frames - first);
    if (count == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < sound.channels; ++c) buffer[c][i] = sound.samples[(first + i) * sound.channels + c];
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      first += count;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          AppendPage(page, out);
          // The end-of-stream page is the last one the encoder produces.
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    // The pass after the end of input drains what remains, then the loop stops.
    if (count == 0) ended = true;
  }
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, out);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return true;
}

bool DecodeOgg(const std::vector<uint8_t>& bytes, PcmSound& sound, std::string& error) {
  MemoryReader reader{&bytes, 0};
  // The close callback is null because the reader lives on this stack frame.
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  OggVorbis_File file;
  if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
    error = "not an Ogg Vorbis stream";
    return false;
  }
  const vorbis_info* info = ov_info(&file, -1);
  sound.channels = info->channels;
  sound.rate = static_cast<int>(info->rate);
  sound.samples.clear();
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    // Returns frames per channel, up to 4096, 0 at the end and negative on errors, which are
    // reported as damage.
    const long got = ov_read_float(&file, &pcm, 4096, &section);
    if (got == 0) break;
    if (got < 0) {
      ov_clear(&file);
      error = "damaged Ogg Vorbis data";
      return false;
    }
    for (long i = 0; i < got; ++i)
      for (int c = 0; c < sound.channels; ++c) sound.samples.push_back(pcm[c][i]);
  }
  ov_clear(&file);
  return true;
}

std::vector<uint8_t> WavBytes(const PcmSound& sound) {
  // Two bytes per sample, after a 44-byte header.
  const uint32_t dataSize = static_cast<uint32_t>(sound.samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataSize);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts everything after this field: the 36 remaining header bytes plus the data.
  PutLe(out, 36 + dataSize, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, static_cast<uint32_t>(sound.channels), 2);
  PutLe(out, static_cast<uint32_t>(sound.rate), 4);
  // Byte rate, then block align, for 16-bit samples.
  PutLe(out, static_cast<uint32_t>(sound.rate * sound.channels * 2), 4);
  PutLe(out, static_cast<uint32_t>(sound.channels * 2), 2);
  PutLe(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe(out, dataSize, 4);
  for (float sample : sound.samples) {
    // Samples are clamped before scaling: 0.5 gives lround(16383.5) = 16384, and -1 gives -32767.
    const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
    // Going through int16_t keeps the two's-complement low 16 bits for negative values.
    PutLe(out, static_cast<uint32_t>(static_cast<int16_t>(value)), 2);
  }
  return out;
}
