// What the simulation asks of the screens and the sound: ticker messages,
// sounds, music changes and the few scenes a step can open. The dungeon screen
// installs its own handler; without one, the headless handler answers at once
// and keeps a log of the events in words (read by tools and tests).
#pragma once

#include <cstdint>

// Up to four values for a ticker message; strings must outlive the call.
struct MessageArgs {
  int count = 0;
  bool isText[4] = {};
  int number[4] = {};
  const char* text[4] = {};
  MessageArgs& Int(int v) {
    if (count < 4) { isText[count] = false; number[count++] = v; }
    return *this;
  }
  MessageArgs& Str(const char* s) {
    if (count < 4) { isText[count] = true; text[count++] = s; }
    return *this;
  }
};

class SimEvents {
 public:
  virtual ~SimEvents() = default;
  // A sound effect slot; the caller has already checked the floor rule.
  virtual void Sound(int slot) = 0;
  // A named sound file such as "DATA\\KAIDAN.ogg".
  virtual void NamedSound(const char* path) = 0;
  // A named sound by its index in the game's list of sound file names.
  virtual void SoundFileByIndex(int index) = 0;
  // The music may have to change (a boss party entered or is gone).
  virtual void MusicChanged() = 0;
  // A line of the message ticker: language table entry and its values. Entry
  // 375 (the gift egg) carries the egg's unit id, so a screen can show the egg.
  virtual void Message(int entry, const MessageArgs& args) = 0;
  // Scenes: each returns 0, or -1 when the window was closed.
  virtual int ClassIntroduction(int unitId) = 0;
  virtual int ResearchUnlocked(int item) = 0;
  virtual int RankEvent(int tier, int rank) = 0;
  // The closing sequence when a boss falls: stop the music, the sound, the
  // picture kept for the results and the closing transition.
  virtual int CompletionSequence() = 0;
  // Save into the options' slot (after the completion sequence).
  virtual void SaveGame() = 0;
  // The floor's terrain changed under the step (a mine): redraw it.
  virtual void FloorReshaped(int floor) = 0;
};

// The handler in use (never null): the headless one unless one was installed.
SimEvents& Events();
// Installs a handler (not owned); nullptr goes back to the headless handler.
void SetSimEvents(SimEvents* handler);

// The headless handler's log: lines of UTF-8 text in a fixed ring, so logging
// allocates nothing during a step. Lines beyond the ring's room push the oldest out.
int SimLogCount();
const char* SimLogLine(int index);  // 0 = oldest kept line
int SimLogDropped();                // lines pushed out since the last clear
void SimLogClear();
// Adds a line to the log (the headless handler uses it; tools may too).
void SimLogAdd(const char* line);
// The English words of a ticker message, formatted into buffer.
void FormatSimMessage(int entry, const MessageArgs& args, char* buffer, int size);
