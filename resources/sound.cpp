/*
 * Manages a fixed table of sound slots, each holding a handle from the kit's sound loader or -1,
 * filled from the two data archives. LoadAllSounds loads the numbered and named effects once into
 * their own slots. PlaySoundFile cycles through a pool of slots for one-off sounds, and one slot
 * holds the music track. The music's allowed, loaded and looping state lives in the MusicState
 * bits. The options flags decide whether effects and music actually play, and the options volumes
 * are applied as slots are loaded.
 */
#include "resources/sound.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/kit.h"
#include "resources/archive.h"
#include "resources/options.h"

const char* const SoundFileNames[kSoundFileCount] = {
    "DATA\\TITLE_se.ogg",   "DATA\\muon.ogg",         "DATA\\change.ogg",      "DATA\\cre_kyoten.ogg",
    "DATA\\del_kyoten.ogg", "DATA\\upgrade.ogg",      "DATA\\story_end.ogg",   "DATA\\war_win.ogg",
    "DATA\\war_lose.ogg",   "DATA\\KAIDAN.ogg",       "DATA\\KAIDAN2.ogg",     "DATA\\level_up.ogg",
    "DATA\\level_up2.ogg",  "DATA\\level_up3.ogg",    "DATA\\moon_eye.ogg",    "DATA\\freeze.ogg",
    "DATA\\kaishin.ogg",    "DATA\\2atk.ogg",         "DATA\\blind.ogg",       "DATA\\blind2.ogg",
    "DATA\\conf.ogg",       "DATA\\death.ogg",        "DATA\\earthquake.ogg",  "DATA\\vaster.ogg",
    "DATA\\noroi.ogg",      "DATA\\poison.ogg",       "DATA\\shinka.ogg",      "DATA\\sleep.ogg",
    "DATA\\slime.ogg",      "DATA\\sta_dw.ogg",       "DATA\\sta_trap.ogg",    "DATA\\thunder.ogg",
    "DATA\\area_clear.ogg", "DATA\\kabe_atk.ogg",     "DATA\\war_atk.ogg",     "DATA\\sensin.ogg",
    "DATA\\bom.ogg",        "DATA\\fuuin.ogg",        "DATA\\fuuin_s.ogg",     "DATA\\aube.ogg",
    "DATA\\hurr.ogg",       "DATA\\mg_def.ogg",       "DATA\\sword.ogg",       "DATA\\zyutu.ogg",
    "DATA\\inoti.ogg",      "DATA\\kenkyu_up.ogg",    "DATA\\daisu.ogg",       "DATA\\dead_zako.ogg",
    "DATA\\dead_01.ogg",    "DATA\\dead_02.ogg",      "DATA\\dead_03.ogg",     "DATA\\dead_m01.ogg",
    "DATA\\dead_m02.ogg",   "DATA\\ca_hv.ogg",        "DATA\\ca_end.ogg",      "DATA\\ca_kani_get.ogg",
    "DATA\\tate_gd.ogg",    "DATA\\mafuu.ogg",        "DATA\\se_mgc_nor1.ogg", "DATA\\se_mgc_fire1.ogg",
    "DATA\\se_mgc_ice1.ogg", "DATA\\se_trap_magnet.ogg",
};

// These load in this order from kNamedEffectFirstSlot upward, so entry i plays from slot
// kNamedEffectFirstSlot + i.
const char* const NamedEffectFiles[kNamedEffectCount] = {
    "DATA\\level_up.ogg",    "DATA\\level_up2.ogg",    "DATA\\level_up3.ogg",   "DATA\\dead_zako.ogg",
    "DATA\\dead_01.ogg",     "DATA\\dead_02.ogg",      "DATA\\dead_03.ogg",     "DATA\\dead_m01.ogg",
    "DATA\\dead_m02.ogg",    "DATA\\se_mgc_nor1.ogg",  "DATA\\se_mgc_fire1.ogg", "DATA\\se_mgc_ice1.ogg",
    "DATA\\bom.ogg",         "DATA\\sta_dw.ogg",       "DATA\\kaishin.ogg",
};

// PlayMusicTrack indexes this table and turns any index past the end into the last track.
const char* const MusicTrackFiles[kMusicTrackCount] = {
    "Data2\\title.ogg", "Data2\\n_bgm01.ogg", "Data2\\n_bgm02.ogg",
    "Data2\\a_bgm01.ogg", "Data2\\a_bgm02.ogg", "Data2\\ending.ogg",
};

uint8_t MusicState = kMusicAllowed;
int CurrentMusicTrack = -1;

namespace {

// Kit handles start at 0, so an empty slot is -1.
struct SlotTable {
  SlotTable() { std::fill(std::begin(handle), std::end(handle), -1); }
  int handle[kSoundSlotCount];
};
SlotTable g_table;
// g_slots points into the table, whose constructor sets every slot to -1, so every slot starts
// empty.
int* const g_slots = g_table.handle;
// PlaySoundFile advances the index before it uses it, so the first pool sound goes into
// kPoolFirstSlot + 1, and kPoolFirstSlot is used only after the index wraps.
int g_poolIndex = kPoolFirstSlot;

bool EffectsOn() { return (Options.optionFlags & kOptionEffects) != 0; }
bool MusicOn() { return (Options.optionFlags & kOptionMusic) != 0; }

void FreeSlot(int slot) {
  // An empty slot is skipped, so freeing an unused slot, or one slot twice, does nothing.
  if (g_slots[slot] < 0) return;
  KitStopSound(g_slots[slot]);
  KitDeleteSound(g_slots[slot]);
  g_slots[slot] = -1;
}

}  // namespace

// A slot number out of range reads as empty instead of indexing past the table.
int SoundSlotHandle(int slot) { return slot >= 0 && slot < kSoundSlotCount ? g_slots[slot] : -1; }

int LoadSoundSlot(int slot, const char* path, const char* archiveName, int compressed) {
  if (slot < 0 || slot >= kSoundSlotCount || !path) return -1;
  FreeSlot(slot);
  // An empty open-archive name means none is open: only then does this call open the named archive
  // and close it after the lookup; otherwise it reads from the archive already open.
  const bool openedHere = OpenArchiveName()[0] == 0;
  if (openedHere && OpenArchive(archiveName, 1) != 0) return -1;
  ByteBuffer file;
  const ArchiveLookup found = FindArchiveEntry(path, &file);
  if (openedHere) CloseArchive();
  if (found != ArchiveLookup::kFound) return -1;

  KitSetSoundLoadMode(compressed ? KitSoundCompressed : KitSoundDecoded);
  const int handle = KitLoadSoundFromMemory(file.data.get(), file.size, 3, -1);
  if (handle < 0) return -1;
  g_slots[slot] = handle;
  // Pool sounds are effects too, so they follow the effects volume as well.
  if (slot != kMusicSlot) KitSetSoundVolume(Options.effectsVolume, handle);
  return 0;
}

int LoadAllSounds() {
  if (OpenArchive("DATA.LE7", 0) != 0) return -1;
  int result = 0;
  for (int i = 0; i < kNumberedEffectCount; ++i) {
    // A numbered effect may be a WAV file when no Ogg file of its name exists.
    char path[32];
    std::snprintf(path, sizeof path, "%s%s%02d.ogg", "DATA\\", "se", i);
    // The name falls back to ".wav" only when the Ogg entry is missing: for i = 7 that is
    // "DATA\se07.ogg", else "DATA\se07.wav".
    if (!ArchiveHasEntry(path)) std::snprintf(path, sizeof path, "%s%s%02d.wav", "DATA\\", "se", i);
    // The first numbered effect that fails ends this loop and makes the result -1, yet the named
    // effects below still load, and their own failures are ignored.
    if (LoadSoundSlot(i, path, "DATA.LE7", 0) != 0) {
      result = -1;
      break;
    }
  }
  for (int i = 0; i < kNamedEffectCount; ++i)
    LoadSoundSlot(kNamedEffectFirstSlot + i, NamedEffectFiles[i], "DATA.LE7", 0);
  // LoadSoundSlot found this archive open and left it so, so it is closed once here.
  CloseArchive();
  return result;
}

void UnloadAllSounds() {
  for (int slot = 0; slot < kSoundSlotCount; ++slot) FreeSlot(slot);
  g_poolIndex = kPoolFirstSlot;
  // Only the loaded bit is cleared; the allowed and loop bits stay as they were.
  MusicState &= static_cast<uint8_t>(~kMusicLoaded);
  CurrentMusicTrack = -1;
}

void PlayEffect(int slot) {
  // An effect plays only with effects on and a loaded slot; a bad slot number reads as -1 and
  // plays nothing.
  if (EffectsOn() && SoundSlotHandle(slot) >= 0) KitPlaySound(g_slots[slot], KitPlayOnce, 1);
}

int PlaySoundFile(const char* path) {
  if (!path) return 0;
  // This is a round robin that goes from kPoolLastSlot back to kPoolFirstSlot. Loading frees the
  // sound already in the slot, which stops it if it is still playing.
  g_poolIndex = g_poolIndex >= kPoolLastSlot ? kPoolFirstSlot : g_poolIndex + 1;
  if (LoadSoundSlot(g_poolIndex, path, "DATA.LE7", 1) != 0) return -1;
  if (!EffectsOn()) return 0;
  return KitPlaySound(g_slots[g_poolIndex], KitPlayOnce, 1);
}

int PlayMusic(const char* path) {
  if (!(MusicState & kMusicAllowed)) return 0;
  // Every track started here loops, and ToggleMusicIfLoaded passes this bit on when it restarts
  // the music.
  MusicState |= kMusicLoop;
  StopMusic();
  // A failed load still returns 0 but leaves the loaded bit clear, so the toggle and MusicPlaying
  // see no music.
  if (LoadSoundSlot(kMusicSlot, path, "DATA2.LE7", 1) != 0) return 0;
  SetSlotVolume(kMusicSlot, Options.musicVolume);
  // With music off the track is still loaded and marked loaded but not started, so
  // ToggleMusicIfLoaded can start it later.
  if (MusicOn()) KitPlaySound(g_slots[kMusicSlot], KitPlayLoop, 1);
  MusicState |= kMusicLoaded;
  return 0;
}

int PlayMusicTrack(int index) {
  if (index < 0) {
    CurrentMusicTrack = -1;
    return StopMusic();
  }
  // An index past the end plays the last track: with six tracks, 9 gives index 5.
  CurrentMusicTrack = index < kMusicTrackCount ? index : kMusicTrackCount - 1;
  return PlayMusic(MusicTrackFiles[CurrentMusicTrack]);
}

int StopMusic() {
  if (MusicState & kMusicLoaded) {
    // This only stops the sound; the slot keeps its handle until the next load frees it.
    KitStopSound(g_slots[kMusicSlot]);
    MusicState &= static_cast<uint8_t>(~kMusicLoaded);
  }
  return 0;
}

bool MusicPlaying() {
  // The loaded bit alone does not mean the sound is still playing, so the kit is asked as well.
  return (MusicState & kMusicLoaded) && g_slots[kMusicSlot] >= 0 && KitIsSoundPlaying(g_slots[kMusicSlot]) != 0;
}

void StopSoundEffects() {
  for (int slot = 0; slot < kSoundSlotCount; ++slot)
    if (slot != kMusicSlot && g_slots[slot] >= 0) KitStopSound(g_slots[slot]);
}

int ToggleMusic(int loop) {
  const int handle = g_slots[kMusicSlot];
  if (handle < 0) return 0;
  // The result is 1 only when this call starts playback; stopping the music, or an empty music
  // slot, gives 0.
  if (KitIsSoundPlaying(handle)) {
    KitStopSound(handle);
    return 0;
  }
  KitPlaySound(handle, loop ? KitPlayLoop : KitPlayOnce, 0);
  return 1;
}

int ToggleMusicIfLoaded() {
  // Both the allowed and the loaded bits must be set, and the loop bit decides whether a restart
  // loops.
  if ((MusicState & kMusicAllowed) && (MusicState & kMusicLoaded)) return ToggleMusic(MusicState & kMusicLoop);
  return 0;
}

void SetSlotVolume(int slot, int volume) {
  if (SoundSlotHandle(slot) >= 0) KitSetSoundVolume(volume, g_slots[slot]);
}

void SetEffectsVolume(int volume) {
  // The volume is clamped to 0..255 before it is stored: 300 becomes 255 and -5 becomes 0.
  Options.effectsVolume = static_cast<uint8_t>(volume < 0 ? 0 : volume > 255 ? 255 : volume);
  // Every slot numbered below kMusicSlot gets the effects volume; the music slot and any slot
  // after it keep the volume they have.
  for (int slot = 0; slot < kMusicSlot; ++slot) SetSlotVolume(slot, Options.effectsVolume);
}
