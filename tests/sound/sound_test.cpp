/*
 * Tests loading and playing effects and music through the headless kit. Archives are written into
 * a temporary data folder, and each stored file's contents are its own name, so the kit's label
 * for a handle tells which file a slot holds. LoadAllSounds fills the numbered and named slots.
 * PlaySoundFile loads pool sounds into the slots it turns round, and PlayMusicTrack and PlayMusic
 * use kMusicSlot. The tests check slot contents, load modes and the kit's event log of play, stop
 * and volume calls. TearDown unloads every sound before closing the archive.
 */
#include "resources/sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/program_folders.h"
#include "resources/archive.h"
#include "resources/archive_writer.h"
#include "resources/options.h"
#include "tests/support/headless.h"

namespace {

// Each fixture sound file holds its own name, so the headless kit's label of
// a handle tells which file it was loaded from.
ArchiveSource Sound(const std::string& path) { return {path, std::vector<uint8_t>(path.begin(), path.end())}; }

class SoundTest : public HeadlessTest {
 protected:
  // Points the data directory at the temporary folder and creates its dt subfolder, where
  // WriteArchives puts both archives. It also resets Options and MusicState so each test starts
  // with music allowed.
  void SetUp() override {
    HeadlessTest::SetUp();
    SetDataDirectory(dir.path().c_str());
    std::filesystem::create_directories(dir.path() / "dt");
    Options = kDefaultOptions;
    MusicState = kMusicAllowed;
  }
  void TearDown() override {
    UnloadAllSounds();
    CloseArchive();
    HeadlessTest::TearDown();
  }
  // DATA.LE7 with `numbered` numbered effects (se05 as a WAV), every named
  // effect but dead_zako, and every pool sound; DATA2.LE7 with every track.
  void WriteArchives(int numbered = kNumberedEffectCount) {
    std::vector<ArchiveSource> data;
    // Entries are named se00 upward, with se05 stored as a WAV. The numbered argument lets a test
    // leave out the later files.
    for (int i = 0; i < numbered; ++i) data.push_back(Sound("se" + TwoDigits(i) + (i == 5 ? ".wav" : ".ogg")));
    for (const char* name : SoundFileNames) {
      // substr(5) drops the leading "DATA\\" so the entry name matches the archive's own paths.
      const std::string file = std::string(name).substr(5);
      if (file != "dead_zako.ogg") data.push_back(Sound(file));
    }
    ASSERT_EQ(WriteArchive("DATA", data, (dir.path() / "dt" / "DATA.LE7").c_str()), 0);
    std::vector<ArchiveSource> music;
    // substr(6) drops the leading "Data2\\" of each track path.
    for (const char* name : MusicTrackFiles) music.push_back(Sound(std::string(name).substr(6)));
    ASSERT_EQ(WriteArchive("Data2", music, (dir.path() / "dt" / "DATA2.LE7").c_str()), 0);
  }
  static std::string TwoDigits(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }
  // Reads the file name back from the kit's label for the slot's handle.
  std::string SlotFile(int slot) const { return kit.SoundLabel(SoundSlotHandle(slot)); }
  // The log entries for the sound in `slot`.
  std::vector<HeadlessKit::SoundEvent> EventsOf(int slot) const {
    std::vector<HeadlessKit::SoundEvent> events;
    for (const auto& e : kit.SoundLog())
      if (e.handle == SoundSlotHandle(slot)) events.push_back(e);
    return events;
  }
  TempDir dir;
};

}  // namespace

TEST_F(SoundTest, StartUpLoadsNumberedAndNamedEffects) {
  WriteArchives();
  Options.effectsVolume = 200;
  ASSERT_EQ(LoadAllSounds(), 0);
  EXPECT_EQ(SlotFile(0), "se00.ogg");
  EXPECT_EQ(SlotFile(5), "se05.wav");
  EXPECT_EQ(SlotFile(43), "se43.ogg");
  // Slots 44 and 45 stay empty after start-up. A missing named file leaves its slot at -1 without
  // failing the load.
  EXPECT_EQ(SoundSlotHandle(44), -1);
  EXPECT_EQ(SoundSlotHandle(45), -1);
  EXPECT_EQ(SlotFile(66), "level_up.ogg");
  EXPECT_EQ(SoundSlotHandle(69), -1);  // dead_zako is missing: ignored
  EXPECT_EQ(SlotFile(80), "kaishin.ogg");
  EXPECT_EQ(kit.SoundLoadMode(SoundSlotHandle(3)), KitSoundDecoded);
  ASSERT_FALSE(EventsOf(3).empty());
  EXPECT_EQ(EventsOf(3).back().volume, 200);
  // After LoadAllSounds, no archive is left open and the name is empty.
  EXPECT_STREQ(OpenArchiveName(), "");  // closed again

  PlayEffect(66);
  ASSERT_EQ(EventsOf(66).back().what, "play");
  EXPECT_EQ(EventsOf(66).back().loop, 0);
  EXPECT_EQ(EventsOf(66).back().fromStart, 1);
  // With effects off, slot 0's last event is a volume change rather than a play. The calls for
  // empty slot 69 and out-of-range 200 are also made here.
  Options.optionFlags &= ~kOptionEffects;
  PlayEffect(0);
  PlayEffect(69);
  PlayEffect(200);
  EXPECT_EQ(EventsOf(0).back().what, "volume");
}

TEST_F(SoundTest, MissingNumberedEffectFailsStartUp) {
  WriteArchives(12);
  // With only 12 numbered files, start-up returns -1. Slots 0 to 11 and the named effects still
  // load.
  EXPECT_EQ(LoadAllSounds(), -1);
  EXPECT_EQ(SlotFile(11), "se11.ogg");
  EXPECT_EQ(SoundSlotHandle(12), -1);
  EXPECT_EQ(SoundSlotHandle(13), -1);
  EXPECT_EQ(SlotFile(67), "level_up2.ogg");  // named effects still load
}

TEST_F(SoundTest, PoolTurnsRoundAndReusesSlot47) {
  WriteArchives();
  // After 20 pool sounds, slots 47, 65 and 46 hold the files checked below. Pool sounds stay
  // compressed.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(PlaySoundFile(SoundFileNames[i]), 0);
  EXPECT_EQ(SlotFile(47), "TITLE_se.ogg");
  EXPECT_EQ(SlotFile(65), "blind.ogg");
  EXPECT_EQ(SlotFile(46), "blind2.ogg");
  EXPECT_EQ(kit.SoundLoadMode(SoundSlotHandle(47)), KitSoundCompressed);
  const int first = SoundSlotHandle(47);
  // The next pool sound replaces slot 47's sound. The old handle is stopped and freed, so its
  // label comes back empty.
  ASSERT_EQ(PlaySoundFile(SoundFileNames[30]), 0);
  EXPECT_EQ(SlotFile(47), "sta_trap.ogg");
  bool stopped = false;
  for (const auto& e : kit.SoundLog()) stopped |= e.handle == first && e.what == "stop";
  EXPECT_TRUE(stopped);
  EXPECT_EQ(kit.SoundLabel(first), "");  // freed
  EXPECT_EQ(PlaySoundFile("DATA\\nothing.ogg"), -1);
  // An unknown file returns -1, while a null name returns 0.
  EXPECT_EQ(PlaySoundFile(nullptr), 0);
}

TEST_F(SoundTest, EffectsOffStillLoadsThePoolSound) {
  WriteArchives();
  Options.optionFlags &= ~kOptionEffects;
  // With effects off, the pool sound is still loaded into slot 47, but no play event is logged.
  EXPECT_EQ(PlaySoundFile(SoundFileNames[2]), 0);
  EXPECT_EQ(SlotFile(47), "change.ogg");
  for (const auto& e : kit.SoundLog()) EXPECT_NE(e.what, "play");
}

TEST_F(SoundTest, MusicTracks) {
  WriteArchives();
  Options.musicVolume = 99;
  // Track 9 sets CurrentMusicTrack to 5 and loads ending.ogg compressed. The volume is set before
  // a looping play, and MusicState gains kMusicLoop and kMusicLoaded.
  EXPECT_EQ(PlayMusicTrack(9), 0);
  EXPECT_EQ(CurrentMusicTrack, 5);
  EXPECT_EQ(SlotFile(kMusicSlot), "ending.ogg");
  EXPECT_EQ(kit.SoundLoadMode(SoundSlotHandle(kMusicSlot)), KitSoundCompressed);
  auto events = EventsOf(kMusicSlot);
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2].what, "volume");
  EXPECT_EQ(events.back().what, "play");
  EXPECT_EQ(events.back().loop, 1);
  EXPECT_EQ(events.back().volume, 99);
  EXPECT_EQ(MusicState, kMusicAllowed | kMusicLoop | kMusicLoaded);

  PlayMusicTrack(1);
  EXPECT_EQ(SlotFile(kMusicSlot), "n_bgm01.ogg");
  // -1 unloads the music, clears kMusicLoaded, and stops playback.
  PlayMusicTrack(-1);
  EXPECT_EQ(CurrentMusicTrack, -1);
  EXPECT_EQ(MusicState & kMusicLoaded, 0);
  EXPECT_FALSE(KitIsSoundPlaying(SoundSlotHandle(kMusicSlot)));

  // Music off: loaded but silent. Not allowed: nothing at all.
  Options.optionFlags &= ~kOptionMusic;
  // With music off, the track is still loaded but not played. Without kMusicAllowed, slot contents
  // do not change at all.
  PlayMusicTrack(2);
  EXPECT_EQ(SlotFile(kMusicSlot), "n_bgm02.ogg");
  EXPECT_FALSE(KitIsSoundPlaying(SoundSlotHandle(kMusicSlot)));
  MusicState &= ~kMusicAllowed;
  PlayMusicTrack(3);
  EXPECT_EQ(SlotFile(kMusicSlot), "n_bgm02.ogg");
  // A missing track leaves music silent.
  MusicState = kMusicAllowed;
  // A track missing from the archive still returns 0, but leaves kMusicSlot empty and kMusicLoaded
  // clear.
  EXPECT_EQ(PlayMusic("Data2\\none.ogg"), 0);
  EXPECT_EQ(SoundSlotHandle(kMusicSlot), -1);
  EXPECT_EQ(MusicState & kMusicLoaded, 0);
}

TEST_F(SoundTest, ToggleMusicStopsThenResumes) {
  WriteArchives();
  // With nothing loaded, the toggle returns 0. With music loaded it alternates: 0 when it stops
  // and 1 when it resumes.
  EXPECT_EQ(ToggleMusicIfLoaded(), 0);  // nothing loaded
  PlayMusicTrack(0);
  const int handle = SoundSlotHandle(kMusicSlot);
  EXPECT_EQ(ToggleMusicIfLoaded(), 0);
  EXPECT_FALSE(KitIsSoundPlaying(handle));
  EXPECT_EQ(ToggleMusicIfLoaded(), 1);
  EXPECT_TRUE(KitIsSoundPlaying(handle));
  const auto& last = kit.SoundLog().back();
  EXPECT_EQ(last.what, "play");
  EXPECT_EQ(last.loop, 1);
  EXPECT_EQ(last.fromStart, 0);  // continues where it stopped
}

TEST_F(SoundTest, VolumesAndSlotRange) {
  WriteArchives();
  ASSERT_EQ(LoadAllSounds(), 0);
  PlayMusicTrack(0);
  PlaySoundFile(SoundFileNames[0]);
  SetEffectsVolume(300);
  // Volumes above 255 are clamped to 255. A later change reaches every effect slot, numbered, pool
  // or named, but leaves kMusicSlot alone.
  EXPECT_EQ(Options.effectsVolume, 255);
  SetEffectsVolume(17);
  EXPECT_EQ(EventsOf(0).back().volume, 17);
  EXPECT_EQ(EventsOf(47).back().volume, 17);
  EXPECT_EQ(EventsOf(80).back().volume, 17);
  EXPECT_EQ(EventsOf(kMusicSlot).back().what, "play");  // music keeps its own volume
  SetSlotVolume(kMusicSlot, 5);
  EXPECT_EQ(EventsOf(kMusicSlot).back().volume, 5);
  // Slot 82 and slot -1 are both rejected with -1.
  EXPECT_EQ(LoadSoundSlot(82, "DATA\\se00.ogg", "DATA.LE7", 0), -1);
  EXPECT_EQ(LoadSoundSlot(-1, "DATA\\se00.ogg", "DATA.LE7", 0), -1);
  // With an archive open the path is looked up there, whatever the name says.
  ASSERT_EQ(OpenArchive("DATA.LE7", 1), 0);
  // With DATA.LE7 open, the load succeeds even though DATA2.LE7 is named, and the open archive
  // stays as it was.
  EXPECT_EQ(LoadSoundSlot(44, "DATA\\se01.ogg", "DATA2.LE7", 0), 0);
  EXPECT_STREQ(OpenArchiveName(), "DATA.LE7");
}
