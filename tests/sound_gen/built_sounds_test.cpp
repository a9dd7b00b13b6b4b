// The sounds in the built archives: every file the game plays is there,
// decodes, has a length that fits its use and a level inside common bounds,
// and every music track loops without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "resources/archive.h"
#include "resources/sound.h"
#include "tools/databuild/sound/loudness.h"

namespace {

struct Built {
  size_t bytes = 0;
  PcmSound sound;
};

// Reads and decodes one file of an archive in DH_TEST_DATA_DIR.
bool LoadBuilt(const char* archive, const std::string& path, Built& built, std::string& error) {
  const std::string archivePath = std::string(DH_TEST_DATA_DIR) + "/" + archive;
  if (OpenArchiveAt(archivePath.c_str(), 1) != 0) {
    error = archivePath + " cannot be opened";
    return false;
  }
  ByteBuffer contents;
  const ArchiveLookup found = FindArchiveEntry(path.c_str(), &contents);
  CloseArchive();
  if (found != ArchiveLookup::kFound) {
    error = path + " is not in " + archive;
    return false;
  }
  const std::vector<uint8_t> bytes(contents.data.get(), contents.data.get() + contents.size);
  built.bytes = bytes.size();
  return DecodeOgg(bytes, built.sound, error);
}

double Seconds(const PcmSound& sound) { return static_cast<double>(sound.frames()) / sound.rate; }
double Db(double gain) { return 20.0 * std::log10(std::max(gain, 1e-9)); }

std::string Numbered(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "DATA\\se%02d.ogg", i);
  return name;
}

// Every effect file: the numbered ones, the named slots and the pool, once each.
std::vector<std::string> EffectFiles() {
  std::vector<std::string> files;
  for (int i = 0; i < kNumberedEffectCount; ++i) files.push_back(Numbered(i));
  for (const char* name : NamedEffectFiles) files.push_back(name);
  for (const char* name : SoundFileNames) files.push_back(name);
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

// Numbered and named-slot effects are decoded into memory at start-up.
bool DecodedAtStartUp(const std::string& path) {
  return (path.rfind("DATA\\se", 0) == 0 && path.size() == 13) ||
         std::find(std::begin(NamedEffectFiles), std::end(NamedEffectFiles), path) != std::end(NamedEffectFiles);
}

TEST(BuiltSounds, EveryEffectDecodesWithAFittingLengthAndLevel) {
  for (const std::string& path : EffectFiles()) {
    SCOPED_TRACE(path);
    Built built;
    std::string error;
    ASSERT_TRUE(LoadBuilt("DATA.LE7", path, built, error)) << error;
    EXPECT_EQ(built.sound.channels, 1);
    EXPECT_GE(built.sound.rate, 32000);
    const double seconds = Seconds(built.sound);
    EXPECT_GE(seconds, 0.02);
    EXPECT_LE(seconds, DecodedAtStartUp(path) ? 3.0 : 4.0);
    const Loudness level = MeasureLoudness(built.sound);
    if (path == "DATA\\muon.ogg") {  // wakes the audio device and must not be heard
      EXPECT_LT(level.peak, 0.01);
      continue;
    }
    EXPECT_LT(level.peak, 1.0) << "clipped";
    EXPECT_GT(Db(level.peak), -12.0);
    EXPECT_GT(Db(level.loudestRms), -26.0);
    EXPECT_LT(Db(level.loudestRms), -9.0);
  }
}

TEST(BuiltSounds, TicksAreShort) {
  for (const auto& [index, longest] : {std::pair{2, 0.1}, {8, 0.05}}) {
    Built built;
    std::string error;
    ASSERT_TRUE(LoadBuilt("DATA.LE7", Numbered(index), built, error)) << error;
    EXPECT_LT(Seconds(built.sound), longest) << Numbered(index);
  }
}

TEST(BuiltSounds, MusicIsStereoLongEnoughAndLoopsWithoutAClick) {
  size_t total = 0;
  for (const char* path : MusicTrackFiles) {
    SCOPED_TRACE(path);
    Built built;
    std::string error;
    ASSERT_TRUE(LoadBuilt("DATA2.LE7", path, built, error)) << error;
    total += built.bytes;
    const PcmSound& sound = built.sound;
    ASSERT_EQ(sound.channels, 2);
    EXPECT_GE(Seconds(sound), 60.0);
    EXPECT_LE(Seconds(sound), 120.0);
    const Loudness level = MeasureLoudness(sound);
    EXPECT_LT(level.peak, 1.0);
    EXPECT_GT(Db(level.loudestRms), -22.0);
    EXPECT_LT(Db(level.loudestRms), -10.0);
    // The step from the last sample to the first must look like any other
    // step of the music: a click stands out above all but a few of its own
    // steps, so the seam must stay within the largest 0.1% of them.
    for (int c = 0; c < 2; ++c) {
      std::vector<float> steps;
      for (size_t i = c + 2; i < sound.samples.size(); i += 2) steps.push_back(std::fabs(sound.samples[i] - sound.samples[i - 2]));
      const size_t rank = steps.size() * 999 / 1000;
      std::nth_element(steps.begin(), steps.begin() + rank, steps.end());
      const float seam = std::fabs(sound.samples[c] - sound.samples[sound.samples.size() - 2 + c]);
      EXPECT_LE(seam, steps[rank]) << "channel " << c;
    }
  }
  for (const std::string& path : EffectFiles()) {
    Built built;
    std::string error;
    if (LoadBuilt("DATA.LE7", path, built, error)) total += built.bytes;
  }
  EXPECT_LT(total, 40u << 20);
}

}  // namespace
