/*
 * Runs SdlAudio against SDL's dummy audio driver with WAV data built in memory. MakeWav writes a
 * mono 16-bit PCM file, and the fixture opens the device before each test. The tests load sounds
 * as decoded or compressed, then play, stop, resume and delete them by handle and check IsPlaying
 * after each step. Bad data and unknown handles must return -1, and an SdlAudio that was never
 * opened must still keep track of which sounds are playing.
 */
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/kit.h"

namespace {

// A mono 16-bit WAV of `frames` samples of a square wave.
std::vector<uint8_t> MakeWav(int frames) {
  // A 44-byte header plus 2 bytes a sample: 5 seconds at 22050 Hz is 110250 samples, 220544 bytes.
  std::vector<uint8_t> wav(44 + frames * 2);
  auto put32 = [&](int at, uint32_t v) { std::memcpy(&wav[at], &v, 4); };
  auto put16 = [&](int at, uint16_t v) { std::memcpy(&wav[at], &v, 2); };
  std::memcpy(&wav[0], "RIFF", 4);
  // The RIFF size counts every byte after the first 8.
  put32(4, static_cast<uint32_t>(wav.size() - 8));
  std::memcpy(&wav[8], "WAVEfmt ", 8);
  // The fmt chunk is 16 bytes long: format 1 (PCM), 1 channel, 22050 Hz, a byte rate of 22050 × 2
  // = 44100, 2-byte blocks and 16 bits a sample.
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, 22050);
  put32(28, 44100);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&wav[36], "data", 4);
  put32(40, static_cast<uint32_t>(frames * 2));
  // The wave switches sign every 50 samples: samples 0 to 49 are -8000 and 50 to 99 are +8000, a
  // period of 100 samples.
  for (int i = 0; i < frames; ++i) put16(44 + i * 2, (i / 50) % 2 ? 8000 : static_cast<uint16_t>(-8000));
  return wav;
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before Open so the device opens without sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(audio.Open(), 0);
  }
  SdlAudio audio;
};

}  // namespace

TEST_F(SdlAudioTest, EverySoundPlaysOnItsOwnChannel) {
  const auto wav = MakeWav(22050 * 5);
  std::vector<int> handles;
  // 82 sounds of 5 seconds each, long enough that none ends before the checks below.
  for (int i = 0; i < 82; ++i) handles.push_back(audio.Load(wav.data(), wav.size(), KitSoundDecoded));
  for (int h : handles) ASSERT_EQ(audio.Play(h, KitPlayOnce, 1), 0);
  for (int h : handles) EXPECT_EQ(audio.IsPlaying(h), 1) << h;
  // Stopping one sound leaves its neighbour playing.
  EXPECT_EQ(audio.Stop(handles[3]), 0);
  EXPECT_EQ(audio.IsPlaying(handles[3]), 0);
  EXPECT_EQ(audio.IsPlaying(handles[4]), 1);
}

TEST_F(SdlAudioTest, StoppedTrackResumesWhereItStopped) {
  const auto wav = MakeWav(22050 * 5);
  const int track = audio.Load(wav.data(), wav.size(), KitSoundCompressed);
  ASSERT_GE(track, 0);
  ASSERT_EQ(audio.Play(track, KitPlayLoop, 1), 0);
  EXPECT_EQ(audio.IsPlaying(track), 1);
  audio.Stop(track);
  EXPECT_EQ(audio.IsPlaying(track), 0);
  // Played once, without "from the start": still the streamed track, resumed.
  ASSERT_EQ(audio.Play(track, KitPlayOnce, 0), 0);
  EXPECT_EQ(audio.IsPlaying(track), 1);
  // Once deleted, the handle no longer reports playing.
  EXPECT_EQ(audio.Delete(track), 0);
  EXPECT_EQ(audio.IsPlaying(track), 0);
}

TEST_F(SdlAudioTest, CompressedEffectPlaysAlongsideMusic) {
  const auto wav = MakeWav(22050 * 5);
  const int music = audio.Load(wav.data(), wav.size(), KitSoundCompressed);
  // The same data loaded twice gives two separate handles, so playing the effect must not stop the
  // music.
  const int effect = audio.Load(wav.data(), wav.size(), KitSoundCompressed);
  ASSERT_EQ(audio.Play(music, KitPlayLoop, 1), 0);
  ASSERT_EQ(audio.Play(effect, KitPlayOnce, 1), 0);
  EXPECT_EQ(audio.IsPlaying(music), 1);
  EXPECT_EQ(audio.IsPlaying(effect), 1);
}

TEST_F(SdlAudioTest, BadInputFailsCleanly) {
  // Sixteen bytes with no RIFF header, which cannot be decoded.
  const uint8_t junk[16] = {1, 2, 3};
  EXPECT_EQ(audio.Load(junk, sizeof junk, KitSoundDecoded), -1);
  EXPECT_EQ(audio.Load(nullptr, 0, KitSoundDecoded), -1);
  const int h = audio.Load(junk, sizeof junk, KitSoundCompressed);  // kept as is until played
  ASSERT_GE(h, 0);
  // The kept bytes fail only when playing needs them decoded, whether looped or once.
  EXPECT_EQ(audio.Play(h, KitPlayLoop, 1), -1);
  EXPECT_EQ(audio.Play(h, KitPlayOnce, 1), -1);
  // Handle 99 was never handed out.
  EXPECT_EQ(audio.Play(99, KitPlayOnce, 1), -1);
  EXPECT_EQ(audio.SetVolume(99, 10), -1);
  EXPECT_EQ(audio.Delete(99), -1);
}

TEST(SdlAudioSilent, LoadsAndPlaysWithoutADevice) {
  SdlAudio audio;  // never opened
  const auto wav = MakeWav(100);
  const int h = audio.Load(wav.data(), wav.size(), KitSoundDecoded);
  ASSERT_GE(h, 0);
  // Without a device, Play still succeeds and the sound counts as playing until it is stopped.
  EXPECT_EQ(audio.Play(h, KitPlayLoop, 1), 0);
  EXPECT_EQ(audio.IsPlaying(h), 1);
  audio.Stop(h);
  EXPECT_EQ(audio.IsPlaying(h), 0);
  EXPECT_EQ(audio.SetVolume(h, 128), 0);
}
