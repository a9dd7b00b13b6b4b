// The synthesiser's sources, rendering and encoding: clear errors for bad
// sources, the same bytes from the same sources, seamless music loops.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/databuild/sound/effect_recipe.h"
#include "tools/databuild/sound/loudness.h"
#include "tools/databuild/sound/music_score.h"
#include "tools/databuild/sound/ogg_codec.h"

namespace {

TEST(EffectSources, BadLinesAreNamed) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"  tone f=440\n", "line 1: a layer must follow"},
      {"sound DATA\\a.ogg\n  tone f=4x0\n", "line 2: f=4x0 is not a number"},
      {"sound DATA\\a.ogg\n  tone f=440 colour=red\n", "line 2: unknown colour 'red'"},
      {"sound DATA\\a.ogg\n  tone freq=440\n", "line 2: unknown setting 'freq'"},
      {"sound DATA\\a.ogg\n  drum f=440\n", "line 2: a layer is tone"},
      {"sound DATA\\a.ogg\n  tone dur=0\n", "line 2: dur must be"},
      {"sound DATA\\a.ogg loud=3\n", "line 1: unknown setting 'loud'"},
      {"sound DATA\\a.ogg\n  tone\nsound DATA\\a.ogg\n", "line 3: DATA\\a.ogg is already described on line 1"},
  };
  for (const auto& c : cases) {
    std::vector<EffectRecipe> recipes;
    std::string error;
    EXPECT_FALSE(ParseEffects(c.text, recipes, error)) << c.text;
    // rfind at position 0 matches only at offset 0, so the error must begin with the expected
    // text, line number included; detail after it is allowed.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << " gave: " << error;
  }
}

TEST(EffectSources, SharpsAreNotComments) {
  std::vector<EffectRecipe> recipes;
  std::string error;
  // Trailing '#' text on both the sound line and the layer line must neither fail parsing nor add
  // recipes or layers.
  ASSERT_TRUE(ParseEffects("sound DATA\\a.ogg # a comment\n  tone f=440 # 2nd\n", recipes, error)) << error;
  ASSERT_EQ(recipes.size(), 1u);
  EXPECT_EQ(recipes[0].layers.size(), 1u);
}

TEST(EffectRendering, SameSourceSameBytesAndCommonLoudness) {
  const char* text =
      "sound DATA\\hit.ogg reverb=0.2\n  noise lp=900 dur=0.2 tau=0.05 gain=3\n  tone f=120 to=50 dur=0.3 tau=0.1\n"
      "sound DATA\\tick.ogg level=-10\n  tone f=2400 dur=0.03 tau=0.006 gain=0.01\n";
  std::vector<EffectRecipe> recipes;
  std::string error;
  ASSERT_TRUE(ParseEffects(text, recipes, error)) << error;
  std::vector<uint8_t> first, second;
  const PcmSound hit = RenderEffect(recipes[0]);
  ASSERT_TRUE(EncodeOgg(hit, 0.35f, 7, first, error)) << error;
  ASSERT_TRUE(EncodeOgg(RenderEffect(recipes[0]), 0.35f, 7, second, error)) << error;
  // Two separate renders, encoded with the same quality and serial, must give identical bytes, so
  // neither step may depend on chance or time.
  EXPECT_EQ(first, second);

  // A loud source and a faint one both end at the common level (plus their offset).
  const Loudness loud = MeasureLoudness(hit);
  const Loudness faint = MeasureLoudness(RenderEffect(recipes[1]));
  // The 1e-6 slack covers float rounding at the ceiling.
  EXPECT_LE(loud.peak, DbToGain(kPeakCeilingDb) + 1e-6);
  EXPECT_LE(loud.loudestRms, DbToGain(kEffectRmsDb) + 1e-6);
  EXPECT_GT(loud.loudestRms, DbToGain(kEffectRmsDb - 8));
  // The faint sound has level=-10, so its lower bound is 10 dB below the loud one's: kEffectRmsDb
  // - 18.
  EXPECT_GT(faint.loudestRms, DbToGain(kEffectRmsDb - 10 - 8));
  EXPECT_EQ(hit.samples.back(), 0.0f);  // the tail fades out, never cut
}

TEST(OggCodec, RoundTripKeepsLengthAndPitch) {
  PcmSound tone;
  tone.rate = kSampleRate;
  // One second of a 440 Hz sine at half amplitude: 440 cycles give 880 sign changes.
  for (int i = 0; i < kSampleRate; ++i) tone.samples.push_back(0.5f * static_cast<float>(std::sin(2 * kPi * 440.0 * i / kSampleRate)));
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(EncodeOgg(tone, 0.35f, 1, bytes, error)) << error;
  PcmSound decoded;
  ASSERT_TRUE(DecodeOgg(bytes, decoded, error)) << error;
  EXPECT_EQ(decoded.channels, 1);
  EXPECT_EQ(decoded.rate, kSampleRate);
  // Equal frame counts mean the codec neither pads nor trims the stream.
  ASSERT_EQ(decoded.frames(), tone.frames());
  int crossings = 0;
  for (size_t i = 1; i < decoded.samples.size(); ++i) crossings += (decoded.samples[i - 1] < 0) != (decoded.samples[i] < 0);
  // The tolerance of 4 allows for codec noise flipping a sign near a crossing.
  EXPECT_NEAR(crossings, 880, 4);

  std::vector<uint8_t> other;
  ASSERT_TRUE(EncodeOgg(tone, 0.35f, 2, other, error));
  EXPECT_NE(bytes, other) << "the serial number is part of the stream";

  // An empty buffer, a stream cut after 40 bytes and 100 filler bytes must each fail with a
  // message.
  for (auto damaged : {std::vector<uint8_t>{}, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40),
                       std::vector<uint8_t>(100, 0x4F)}) {
    EXPECT_FALSE(DecodeOgg(damaged, decoded, error));
    EXPECT_FALSE(error.empty());
  }
}

const char* kPatches =
    "patch ring\n  tone f=1 dur=0.1 a=0.005 r=3\n"
    "patch click drum\n  noise dur=0.02 tau=0.005\n";

TEST(MusicSources, BadScoresAreNamed) {
  std::vector<Patch> patches;
  std::string error;
  ASSERT_TRUE(ParsePatches(kPatches, patches, error)) << error;
  // A valid preamble, so each case's error comes from the section lines appended to it.
  const std::string head = "track Data2\\t.ogg tempo=120\ninst lead ring role=melody\nform A\n";
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {head + "section A\n  chords Dm Hm\n", "section A: bad chord 'Hm'"},
      {head + "section A\n  chords Dm\n  lead d5 x9\n", "section A, lead: bad note 'x9'"},
      {head + "section A\n  chords Dm\n  bass x...\n", "line 6: no instrument named 'bass'"},
      {head + "section B\n  chords Dm\n", "the form names no section 'A'"},
      {"track Data2\\t.ogg tempo=10\n", "line 1: tempo must be"},
      {"track Data2\\t.ogg\ninst lead organ role=melody\n", "line 2: no patch named 'organ'"},
      {"track Data2\\t.ogg\ninst lead ring role=solo\n", "line 2: role must be"},
      {"track Data2\\t.ogg\nsection A2 like=A\n", "line 2: no earlier section named 'A'"},
      {"inst lead ring\n", "line 1: role must be"},
  };
  for (const auto& c : cases) {
    PcmSound sound;
    std::string path;
    EXPECT_FALSE(RenderTrack(c.text, patches, sound, path, error)) << c.text;
    // Matched anywhere in the error, since some messages name a section rather than a line.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(MusicRendering, RingingEndIsFoldedOntoTheStart) {
  std::vector<Patch> patches;
  std::string error;
  ASSERT_TRUE(ParsePatches(kPatches, patches, error)) << error;
  // Two bars at 120 bpm (4 s); only the last beat plays, and rings on for 3 s.
  const std::string text =
      "track Data2\\t.ogg tempo=120 beats=4 steps=1 unit=1 reverb=0.3\n"
      "inst lead ring role=melody send=0.5\ninst drum click role=drum\nform A\n"
      "section A\n  chords Dm,A7 F#m/C#\n  lead . . . . . . . a4\n  drum x.......\n";
  PcmSound sound;
  std::string path;
  ASSERT_TRUE(RenderTrack(text, patches, sound, path, error)) << error;
  EXPECT_EQ(path, "Data2\\t.ogg");
  ASSERT_EQ(sound.channels, 2);
  // The ring past the last beat does not lengthen the buffer; 120 bpm with 4 beats a bar gives 2 s
  // a bar, 4 s in all.
  ASSERT_EQ(sound.frames(), static_cast<size_t>(4 * kSampleRate));
  // The ring that started 0.5 s before the end is heard in the first second...
  double early = 0;
  // Samples are interleaved stereo, so this scans frames from 0.25 s to 1 s, after the drum's
  // short click at the start; a peak there can only come from the folded ring.
  for (size_t i = 2 * kSampleRate / 4; i < 2 * kSampleRate; ++i) early = std::max(early, std::fabs(double(sound.samples[i])));
  EXPECT_GT(early, 0.1);
  // ...and continues across the seam without a jump.
  for (int c = 0; c < 2; ++c)
    EXPECT_LT(std::fabs(sound.samples[c] - sound.samples[sound.samples.size() - 2 + c]), 0.05);
}

}  // namespace
