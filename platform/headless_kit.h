// The headless backend: no window, no audio device. A virtual microsecond clock
// that moves only when the program sleeps (or a test advances it), input set by
// the test or scheduled by presented frame or by virtual time, a watchdog, and
// the presented frames kept so tests and tools can look at them.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/game_pad.h"
#include "platform/input_latch.h"
#include "platform/kit_backend.h"

class HeadlessKit : public KitBackend {
 public:
  // --- What a test sets -------------------------------------------------------
  // Keys and buttons go down and up as on a real machine: a press and its
  // release before the next input sample still read as held for that sample
  // (kit.h), which the Tap calls make in one step.
  void SetKey(int keyCode, bool down) { input_.SetKey(keyCode, down); }
  void TapKey(int keyCode);
  void SetMouse(int x, int y) { mouseX_ = x, mouseY_ = y, pad_.MouseMoved(); }
  void SetMouseButtons(int bits);           // pressed where the pointer is
  void TapMouseButtons(int bits);           // pressed and released where the pointer is
  void AddWheel(int notches) { wheel_ += notches; }
  // The fingers down now, in order (the first is finger 0).
  void SetTouches(const std::vector<std::pair<int, int>>& points);
  void TapTouch(int x, int y);  // a finger down and up again at (x, y)
  // A game controller (game_pad.h); its pointer moves with the virtual clock.
  void SetPadButton(PadButton button, bool down);
  void SetPadAxis(PadAxis axis, int value) { pad_.Axis(axis, value); }
  void RequestClose() { closed_ = true; }
  // Runs `change` when the program processes messages at the start of frame
  // `frame` (frames are counted by presents: frame 0 is before the first).
  void AtFrame(int frame, std::function<void(HeadlessKit&)> change);
  // Runs `change` at the first message round once the virtual clock (NowUs)
  // has reached atUs, so input also arrives while a screen waits without
  // presenting (WaitInputRelease, a modal text entry's caller).
  void AtTime(int64_t atUs, std::function<void(HeadlessKit&)> change);
  // Runs at every message round, after the scheduled changes: the play tool's
  // script runner. One hook; an empty function removes it.
  void SetMessageHook(std::function<void(HeadlessKit&)> hook) { hook_ = std::move(hook); }
  // Closes the window once the program has run limitUs of virtual time from
  // now (time it slept; every presented frame counts as at least one 31-fps
  // frame, so loops without the limiter are caught too), so a stuck screen
  // leaves through its own -1 path. If the program still runs the same stretch
  // after that close, it ignores closed windows: the kit says so and aborts
  // rather than hang. Calling it again re-arms from now; 0 switches it off.
  void SetWatchdog(int64_t limitUs);
  bool WatchdogFired() const { return watchdogFired_; }
  // Answers for the next modal pieces, taken in order; when none is queued a
  // message box answers 0 and a text entry is cancelled.
  void QueueMessageBoxAnswer(int answer) { boxAnswers_.push_back(answer); }
  void QueueTextEntry(int result, std::string shiftJisText);
  void AdvanceUs(int64_t us) { nowUs_ += us; }
  // Fixes the calendar (seconds since 1970 UTC); the machine's clock until then.
  void SetCalendarSeconds(int64_t seconds) { calendarSeconds_ = seconds; }

  // --- What a test reads ------------------------------------------------------
  int FramesPresented() const { return framesPresented_; }
  bool Closed() const { return closed_; }
  const std::vector<uint16_t>& LastFrame() const { return lastFrame_; }
  struct Box {
    std::string text, caption;
    KitMessageKind kind;
  };
  const std::vector<Box>& MessageBoxes() const { return boxes_; }
  int TextEntriesShown() const { return textEntriesShown_; }
  struct SoundEvent {
    int handle;
    std::string what;  // "play", "stop", "volume"
    int loop;          // 1 when played looped
    int volume;
    int fromStart = 0;  // for "play": 0 continues where the sound stopped
  };
  const std::vector<SoundEvent>& SoundLog() const { return soundLog_; }
  size_t SoundBytes(int handle) const;
  // The first bytes (up to 64) of a loaded sound's file, so tests can tell
  // which file a handle holds; "" for no such handle.
  std::string SoundLabel(int handle) const;
  int SoundLoadMode(int handle) const;  // -1 for no such handle
  bool CursorVisible() const { return cursorVisible_; }
  bool Windowed() const { return windowed_; }
  const std::string& Title() const { return title_; }
  int64_t NowUs() const { return nowUs_; }
  int64_t SleptUs() const { return sleptUs_; }

  // --- KitBackend --------------------------------------------------------------
  int Init(int windowed, const char* titleUtf8) override;
  void SetWindowed(int windowed) override { windowed_ = windowed != 0; }
  void End() override {}
  void SetWindowTitle(const char* titleUtf8) override { title_ = titleUtf8; }
  void* WindowHandle() override { return this; }
  int ProcessMessages() override;
  int MessageBox(const char* textUtf8, const char* captionUtf8, KitMessageKind kind) override;
  void SetMouseCursorVisible(int visible) override { cursorVisible_ = visible != 0; }
  void Present(const KitFrame& frame) override;
  int64_t TimeUs() override { return nowUs_; }
  void SleepUs(int64_t us) override;
  int64_t CalendarSeconds() override { return calendarSeconds_ >= 0 ? calendarSeconds_ : std::time(nullptr); }
  void NextInputSample(bool focusGrid) override;
  int IsKeyDown(int keyCode) override { return input_.KeyDown(keyCode); }
  int IsKeyPressed(int keyCode) override { return input_.KeyPressed(keyCode); }
  int MouseButtons() override { return input_.Buttons(); }
  int MousePresses() override { return input_.Presses(); }
  void MousePosition(int* x, int* y) override;
  int TouchCount() override { return input_.touches.Count(); }
  void TouchPoint(int index, int* x, int* y) override;
  int WheelNotches(int clear) override;
  int InputText(int x, int y, int maxBytes, char* buffer, int cancelAllowed) override;
  int LoadSound(const void* bytes, size_t count, int loadMode) override;
  int PlaySound(int handle, int playType, int fromStart) override;
  int StopSound(int handle) override;
  int IsSoundPlaying(int handle) override;
  int SetSoundVolume(int handle, int volume) override;
  int DeleteSound(int handle) override;

 private:
  struct Sound {
    size_t bytes = 0;
    std::string label;
    int loadMode = 0;
    bool playing = false;
    int volume = 255;
  };
  LatchedInput input_;
  int mouseX_ = 0, mouseY_ = 0, wheel_ = 0;
  int fingers_ = 0;  // fingers down through SetTouches
  GamePad pad_;
  int64_t lastSampleUs_ = -1;
  void Pointer(int* x, int* y) const;  // the pad's or the mouse's, without press spots
  bool closed_ = false;
  bool windowed_ = true;
  bool cursorVisible_ = true;
  std::string title_;
  int64_t nowUs_ = 1000000;  // not 0, so "never happened" timestamps stay distinct
  int64_t sleptUs_ = 0;
  int64_t calendarSeconds_ = -1;
  int framesPresented_ = 0;
  std::multimap<int, std::function<void(HeadlessKit&)>> scheduled_;
  std::multimap<int64_t, std::function<void(HeadlessKit&)>> timed_;
  std::function<void(HeadlessKit&)> hook_;
  int64_t watchdogLimitUs_ = 0;
  int64_t watchdogStartUs_ = 0;  // program time when armed or when it fired
  bool watchdogFired_ = false;
  // Program time: slept microseconds, where a present with less sleep since
  // the previous one counts as one frame.
  int64_t programUs_ = 0;
  int64_t sleptSincePresentUs_ = 0;
  void CheckWatchdog();
  std::vector<int> boxAnswers_;
  std::vector<std::pair<int, std::string>> textEntries_;
  std::vector<Box> boxes_;
  int textEntriesShown_ = 0;
  std::vector<uint16_t> lastFrame_;
  std::map<int, Sound> sounds_;
  int nextSound_ = 0;
  std::vector<SoundEvent> soundLog_;
};
