/*
 * Keeps every loaded sound in sounds_, whose index is both the handle and the mixer channel that
 * sound plays on; Load fills the first free slot and grows the channel count to match. Play routes
 * a compressed sound that is looped, or that already holds the stream, through PlayStream, and
 * everything else through PlayChunk. streaming_ records which handle owns the single music stream,
 * and PlayStream, Stop, IsPlaying, SetVolume and Free all check it. Without an open device, calls
 * only update the slots.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "platform/kit.h"

namespace {
// The kit's volumes run 0..255, the mixer's 0..128.
int MixerVolume(int volume) {
  if (volume < 0) volume = 0;
  if (volume > 255) volume = 255;
  // Rounded to nearest: 255 gives 128, 128 gives 64, 1 gives 1 and 0 gives 0. Values outside
  // 0..255 are clamped first.
  return (volume * MIX_MAX_VOLUME + 127) / 255;
}
}  // namespace

int SdlAudio::Open() {
  // A second Open does nothing.
  if (open_) return 0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return -1;
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // Undoes the earlier init steps, so a failed Open leaves the audio subsystem as it found it.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return -1;
  }
  open_ = true;
  // Sounds loaded before Open keep their handles as channel numbers.
  Mix_AllocateChannels(static_cast<int>(sounds_.size()));
  return 0;
}

void SdlAudio::Close() {
  // Sounds are freed while the device is still open, so their channels and the stream are halted
  // first; afterwards every handle is invalid.
  for (Sound& sound : sounds_) Free(sound);
  sounds_.clear();
  if (!open_) return;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

SdlAudio::Sound* SdlAudio::Find(int handle) {
  // A freed slot counts as no sound.
  if (handle < 0 || handle >= static_cast<int>(sounds_.size()) || !sounds_[handle].used) return nullptr;
  return &sounds_[handle];
}

void SdlAudio::Free(Sound& sound) {
  // The slot's position in sounds_ is its handle, so sound must be an element of sounds_.
  const int handle = static_cast<int>(&sound - sounds_.data());
  if (open_ && sound.chunk) Mix_HaltChannel(handle);
  if (streaming_ == handle) {
    if (open_) Mix_HaltMusic();
    streaming_ = -1;
  }
  if (sound.chunk) Mix_FreeChunk(sound.chunk);
  if (sound.music) Mix_FreeMusic(sound.music);
  // Resetting the slot clears used, which lets Load reuse it.
  sound = Sound{};
}

int SdlAudio::Load(const void* bytes, size_t count, int loadMode) {
  if (!bytes || count == 0) return -1;
  Sound sound;
  sound.used = true;
  sound.compressed = loadMode == KitSoundCompressed;
  if (sound.compressed) {
    // The bytes are kept because a compressed sound is decoded later, from these bytes.
    sound.bytes.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count);
  } else if (open_) {
    // Decoded at once, and the mixer closes the RWops. With no device, nothing is decoded here.
    sound.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes, static_cast<int>(count)), 1);
    // A failed decode takes no slot.
    if (!sound.chunk) return -1;
  }
  // Reuse a freed handle so the channel count stays at the number of sounds.
  int handle = 0;
  while (handle < static_cast<int>(sounds_.size()) && sounds_[handle].used) ++handle;
  if (handle == static_cast<int>(sounds_.size())) {
    // Growing the vector can move every Sound, so pointers from Find must not be held across a
    // Load.
    sounds_.emplace_back();
    if (open_) Mix_AllocateChannels(static_cast<int>(sounds_.size()));
  }
  sounds_[handle] = std::move(sound);
  return handle;
}

int SdlAudio::PlayStream(int handle, Sound& sound, int loop, int fromStart) {
  // Resumes only when this handle's track was paused by Stop and the caller did not ask for the
  // start.
  if (streaming_ == handle && !fromStart && Mix_PausedMusic()) {
    Mix_ResumeMusic();
    return 0;
  }
  if (streaming_ >= 0 && streaming_ != handle) {
    // Only one track exists at a time: the previous owner's track is halted and freed, and it is
    // reloaded from its bytes if it plays again.
    Mix_HaltMusic();
    if (Sound* other = Find(streaming_)) {
      Mix_FreeMusic(other->music);
      other->music = nullptr;
    }
  }
  streaming_ = handle;
  if (!sound.music) {
    // The stream reads the kept file bytes for as long as the track lives.
    sound.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(sound.bytes.data(), static_cast<int>(sound.bytes.size())), 1);
    if (!sound.music) {
      streaming_ = -1;
      return -1;
    }
  }
  Mix_VolumeMusic(MixerVolume(sound.volume));
  // -1 loops for ever; 1 plays once.
  return Mix_PlayMusic(sound.music, loop ? -1 : 1) == 0 ? 0 : -1;
}

int SdlAudio::PlayChunk(int handle, Sound& sound, int loop) {
  if (!sound.chunk) {
    // A compressed sound played once is decoded whole here, and the chunk is kept for later plays.
    sound.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(sound.bytes.data(), static_cast<int>(sound.bytes.size())), 1);
    if (!sound.chunk) return -1;
  }
  Mix_VolumeChunk(sound.chunk, MixerVolume(sound.volume));
  // Mix_PlayChannel returns the channel it used, which must be this handle's own. Its loop count
  // is the number of extra repeats, so 0 plays once.
  return Mix_PlayChannel(handle, sound.chunk, loop ? -1 : 0) == handle ? 0 : -1;
}

int SdlAudio::Play(int handle, int playType, int fromStart) {
  Sound* sound = Find(handle);
  if (!sound) return -1;
  const int loop = playType == KitPlayLoop;
  if (!open_) {
    // A one-shot play clears the flag, so without a device only looped sounds report as playing.
    sound->silentLoop = loop;
    return 0;
  }
  // A compressed sound streams when looped (music), and keeps streaming once
  // it holds the stream, so a paused track resumes whatever the loop flag.
  if (sound->compressed && (loop || streaming_ == handle)) return PlayStream(handle, *sound, loop, fromStart);
  return PlayChunk(handle, *sound, loop);
}

int SdlAudio::Stop(int handle) {
  Sound* sound = Find(handle);
  if (!sound) return -1;
  sound->silentLoop = false;
  if (!open_) return 0;
  // A streamed track pauses, so that playing it again without "from the
  // start" continues where it stopped.
  if (streaming_ == handle) Mix_PauseMusic();
  // A compressed sound can hold both the stream and a decoded chunk, so both are stopped.
  if (sound->chunk) Mix_HaltChannel(handle);
  return 0;
}

int SdlAudio::IsPlaying(int handle) {
  Sound* sound = Find(handle);
  if (!sound) return 0;
  if (!open_) return sound->silentLoop ? 1 : 0;
  // A paused track counts as stopped.
  if (streaming_ == handle && Mix_PlayingMusic() && !Mix_PausedMusic()) return 1;
  return sound->chunk && Mix_Playing(handle) && !Mix_Paused(handle) ? 1 : 0;
}

int SdlAudio::SetVolume(int handle, int volume) {
  Sound* sound = Find(handle);
  if (!sound) return -1;
  // The raw value is kept and is clamped only when handed to the mixer, here or at each play.
  sound->volume = volume;
  if (!open_) return 0;
  if (sound->chunk) Mix_VolumeChunk(sound->chunk, MixerVolume(volume));
  if (streaming_ == handle) Mix_VolumeMusic(MixerVolume(volume));
  return 0;
}

int SdlAudio::Delete(int handle) {
  Sound* sound = Find(handle);
  if (!sound) return -1;
  Free(*sound);
  return 0;
}
