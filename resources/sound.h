// The sound manager: a fixed table of kit sound handles (slots), effects
// loaded at start-up and played by slot number, one-off sounds played by file
// name through a small rotating pool, and one music track at a time from
// "DATA2.LE7". The switches and volumes are the player's options.
//
// Slots: 0..43 numbered effects "DATA\seNN.ogg" (or ".wav"), 44 and 45 never
// loaded, 46..65 the pool, 66..80 named effects, 81 the music track.
#pragma once

#include <cstdint>

constexpr int kSoundSlotCount = 82;
constexpr int kNumberedEffectCount = 44;
constexpr int kPoolFirstSlot = 46;
constexpr int kPoolLastSlot = 65;
constexpr int kNamedEffectFirstSlot = 66;
constexpr int kNamedEffectCount = 15;
constexpr int kMusicSlot = 81;
constexpr int kMusicTrackCount = 6;
constexpr int kSoundFileCount = 62;

// Sounds played by name; other tables (traps) store these indexes.
extern const char* const SoundFileNames[kSoundFileCount];
extern const char* const NamedEffectFiles[kNamedEffectCount];
extern const char* const MusicTrackFiles[kMusicTrackCount];

// Music state bits (in memory only).
constexpr uint8_t kMusicLoaded = 0x1;
constexpr uint8_t kMusicAllowed = 0x2;  // cleared when the player turned music off
constexpr uint8_t kMusicLoop = 0x4;
extern uint8_t MusicState;
// The track playing (-1 none); screens compare it so a running track is not restarted.
extern int CurrentMusicTrack;

// The slot's kit handle, or -1 when it is empty.
int SoundSlotHandle(int slot);

// Loads `path` into the slot (stopping and freeing what it held) from the
// open archive, or from `archiveName` opened quietly for this call when none
// is open. Compressed sounds stay packed in memory (music, the pool). 0, or -1
// (no message) when the slot is out of range or the file is missing.
int LoadSoundSlot(int slot, const char* path, const char* archiveName, int compressed);
// Start-up: the numbered effects (stopping at the first missing one, which
// fails the load) and the named effects (missing ones ignored) from
// "DATA.LE7". 0 or -1.
int LoadAllSounds();
// Frees every slot (shutdown, tests).
void UnloadAllSounds();

// Plays the slot once from the start when effects are on and it is loaded.
void PlayEffect(int slot);
// Loads the file into the next pool slot and plays it once when effects are
// on. 0 (also for a null path), -1 when the file could not be loaded, or the
// kit's play result.
int PlaySoundFile(const char* path);

// Replaces the music track with `path` and plays it looped when music is on.
// Nothing when music is not allowed. Always 0.
int PlayMusic(const char* path);
// A negative index stops the music; others (capped at 5) play that track.
int PlayMusicTrack(int index);
int StopMusic();
// Whether a music track is actually sounding (loaded and playing, not paused).
bool MusicPlaying();
// Stops every effect slot that is playing (the music slot is left alone).
void StopSoundEffects();
// Stops the track when it is playing, else continues it from where it
// stopped (looped when loop is set): 1 when it started playing, else 0.
int ToggleMusic(int loop);
// ToggleMusic with the loop bit, when music is allowed and a track is loaded.
// Screens call it in pairs to pause and resume the music.
int ToggleMusicIfLoaded();

void SetSlotVolume(int slot, int volume);
// Stores the effects volume in the options and applies it to every effect slot.
void SetEffectsVolume(int volume);
