/*
 * A window-less kit: input is injected through the pad and LatchedInput, and scheduled changes run
 * from ProcessMessages. The last frame, message boxes, text entries and sounds are recorded
 * instead of shown or played. Time is simulated: nowUs_ moves with SleepUs and drives timed
 * changes and the pad. programUs_ also gains a frame of time at each Present and drives the
 * watchdog. sleptUs_ totals the sleeps.
 */
#include "platform/headless_kit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// About 32258 us, one frame at 31 frames a second.
constexpr int64_t kFrameUs = 1000000 / 31;
}  // namespace

void HeadlessKit::TapKey(int keyCode) {
  input_.SetKey(keyCode, true);
  // Down and up both reach the input before the next sample.
  input_.SetKey(keyCode, false);
}

void HeadlessKit::SetMouseButtons(int bits) {
  int x = 0, y = 0;
  Pointer(&x, &y);
  // Bit 0 is the left button and bit 1 the right, both pressed at the pointer the game would see.
  for (int i = 0; i < 2; ++i) input_.SetButton(i, (bits >> i & 1) != 0, x, y);
}

void HeadlessKit::TapMouseButtons(int bits) {
  int x = 0, y = 0;
  Pointer(&x, &y);
  for (int i = 0; i < 2; ++i)
    if (bits >> i & 1) {
      input_.SetButton(i, true, x, y);
      input_.SetButton(i, false, x, y);
    }
}

void HeadlessKit::SetPadButton(PadButton button, bool down) {
  int x = 0, y = 0;
  Pointer(&x, &y);
  pad_.Button(button, down, input_, x, y);
}

void HeadlessKit::NextInputSample(bool focusGrid) {
  input_.NextSample();
  // The first sample moves nothing, and a gap is capped at 0.1 s, so 50 ms gives 0.05 and 1 s
  // gives 0.1.
  const double seconds = lastSampleUs_ < 0 ? 0 : std::clamp((nowUs_ - lastSampleUs_) / 1e6, 0.0, 0.1);
  lastSampleUs_ = nowUs_;
  pad_.Advance(seconds, focusGrid, mouseX_, mouseY_, &wheel_);
}

// Gives the pad's pointer while it is active, else the mouse's.
void HeadlessKit::Pointer(int* x, int* y) const {
  *x = pad_.PointerActive() ? pad_.PointerX() : mouseX_;
  *y = pad_.PointerActive() ? pad_.PointerY() : mouseY_;
}

void HeadlessKit::SetTouches(const std::vector<std::pair<int, int>>& points) {
  const int count = static_cast<int>(points.size());
  for (int i = 0; i < count; ++i) input_.touches.Down(i, points[i].first, points[i].second);
  // Fingers are numbered by their place in points; those past the new count are lifted.
  for (int i = count; i < fingers_; ++i) input_.touches.Up(i);
  fingers_ = count;
}

void HeadlessKit::TapTouch(int x, int y) {
  // An id no finger of SetTouches uses.
  constexpr int64_t kTapFinger = 1000;
  input_.touches.Down(kTapFinger, x, y);
  input_.touches.Up(kTapFinger);
}

void HeadlessKit::AtFrame(int frame, std::function<void(HeadlessKit&)> change) {
  scheduled_.emplace(frame, std::move(change));
}

void HeadlessKit::AtTime(int64_t atUs, std::function<void(HeadlessKit&)> change) {
  timed_.emplace(atUs, std::move(change));
}

void HeadlessKit::SetWatchdog(int64_t limitUs) {
  // The limit counts from now, on the program clock.
  watchdogLimitUs_ = limitUs;
  watchdogStartUs_ = programUs_;
  watchdogFired_ = false;
}

void HeadlessKit::CheckWatchdog() {
  // A limit of 0 or less turns the watchdog off.
  if (watchdogLimitUs_ <= 0 || programUs_ - watchdogStartUs_ < watchdogLimitUs_) return;
  if (watchdogFired_) {
    std::fprintf(stderr, "headless kit: the window was closed %lld us ago and the program still runs\n",
                 static_cast<long long>(watchdogLimitUs_));
    std::abort();
  }
  // The first expiry closes the window and restarts the count; if the program is still running
  // when the limit passes again, it aborts.
  watchdogFired_ = true;
  watchdogStartUs_ = programUs_;
  closed_ = true;
}

void HeadlessKit::QueueTextEntry(int result, std::string shiftJisText) {
  textEntries_.emplace_back(result, std::move(shiftJisText));
}

size_t HeadlessKit::SoundBytes(int handle) const {
  auto it = sounds_.find(handle);
  return it == sounds_.end() ? 0 : it->second.bytes;
}

int HeadlessKit::Init(int windowed, const char*) {
  windowed_ = windowed != 0;
  return 0;
}

int HeadlessKit::ProcessMessages() {
  CheckWatchdog();
  // Changes due by the current frame or time, in the order they were scheduled
  // (frame changes first). A change may schedule more.
  for (;;) {
    // begin() is read anew on each pass, so a change scheduled by another change runs in this same
    // call when it is already due.
    if (!scheduled_.empty() && scheduled_.begin()->first <= framesPresented_) {
      auto change = std::move(scheduled_.begin()->second);
      // Moved out and erased before it runs, so it does not run again and may alter the queues.
      scheduled_.erase(scheduled_.begin());
      change(*this);
    } else if (!timed_.empty() && timed_.begin()->first <= nowUs_) {
      auto change = std::move(timed_.begin()->second);
      timed_.erase(timed_.begin());
      change(*this);
    } else {
      break;
    }
  }
  if (hook_) hook_(*this);
  return closed_ ? -1 : 0;
}

int HeadlessKit::MessageBox(const char* text, const char* caption, KitMessageKind kind) {
  boxes_.push_back({text ? text : "", caption ? caption : "", kind});
  // Without queued answers every box returns 0.
  if (boxAnswers_.empty()) return 0;
  int answer = boxAnswers_.front();
  boxAnswers_.erase(boxAnswers_.begin());
  return answer;
}

void HeadlessKit::Present(const KitFrame& frame) {
  lastFrame_.assign(frame.pixels, frame.pixels + static_cast<size_t>(frame.width) * frame.height);
  ++framesPresented_;
  // Each frame costs at least kFrameUs of program time: after 10000 us of sleep Present adds 22258
  // more, and nowUs_ is left as it is.
  if (sleptSincePresentUs_ < kFrameUs) programUs_ += kFrameUs - sleptSincePresentUs_;
  sleptSincePresentUs_ = 0;
  CheckWatchdog();
}

void HeadlessKit::SleepUs(int64_t us) {
  // Zero or negative sleeps move no clock.
  if (us <= 0) return;
  nowUs_ += us;
  sleptUs_ += us;
  programUs_ += us;
  sleptSincePresentUs_ += us;
  CheckWatchdog();
}

void HeadlessKit::MousePosition(int* x, int* y) {
  // Gives the spot PressSpot reports when there is one, else the current pointer.
  if (!input_.PressSpot(x, y)) Pointer(x, y);
}

void HeadlessKit::TouchPoint(int index, int* x, int* y) {
  // An index out of range gives (0, 0).
  if (index < 0 || index >= input_.touches.Count()) {
    *x = *y = 0;
    return;
  }
  *x = static_cast<int>(input_.touches.X(index));
  *y = static_cast<int>(input_.touches.Y(index));
}

int HeadlessKit::WheelNotches(int clear) {
  int notches = wheel_;
  if (clear) wheel_ = 0;
  return notches;
}

int HeadlessKit::InputText(int, int, int maxBytes, char* buffer, int cancelAllowed) {
  // A closed window cancels at once without using a queued entry.
  if (closed_) return -1;
  ++textEntriesShown_;
  // With no queued entry the call is cancelled when cancelling is allowed, else it fails.
  if (textEntries_.empty()) return cancelAllowed ? 0 : -1;
  auto [result, text] = textEntries_.front();
  textEntries_.erase(textEntries_.begin());
  // Any result but 1 is returned as is, with buffer untouched.
  if (result != 1) return result;
  // At most maxBytes bytes plus the 0 are written, so buffer needs maxBytes + 1; a negative
  // maxBytes gives an empty text.
  size_t n = std::min(text.size(), static_cast<size_t>(std::max(0, maxBytes)));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return 1;
}

int HeadlessKit::LoadSound(const void* bytes, size_t count, int loadMode) {
  // Empty data gets no handle; handles count up from nextSound_.
  if (count == 0) return -1;
  int handle = nextSound_++;
  sounds_[handle].bytes = count;
  // The label holds at most the first 64 bytes of the data.
  sounds_[handle].label.assign(static_cast<const char*>(bytes), count < 64 ? count : 64);
  sounds_[handle].loadMode = loadMode;
  return handle;
}

std::string HeadlessKit::SoundLabel(int handle) const {
  auto it = sounds_.find(handle);
  return it == sounds_.end() ? std::string() : it->second.label;
}

int HeadlessKit::SoundLoadMode(int handle) const {
  auto it = sounds_.find(handle);
  return it == sounds_.end() ? -1 : it->second.loadMode;
}

int HeadlessKit::PlaySound(int handle, int playType, int fromStart) {
  auto it = sounds_.find(handle);
  if (it == sounds_.end()) return -1;
  it->second.playing = true;
  // The log records the loop flag, the volume in effect and fromStart.
  soundLog_.push_back({handle, "play", playType == KitPlayLoop ? 1 : 0, it->second.volume, fromStart});
  return 0;
}

int HeadlessKit::StopSound(int handle) {
  auto it = sounds_.find(handle);
  if (it == sounds_.end()) return -1;
  it->second.playing = false;
  soundLog_.push_back({handle, "stop", 0, it->second.volume});
  return 0;
}

int HeadlessKit::IsSoundPlaying(int handle) {
  auto it = sounds_.find(handle);
  return it != sounds_.end() && it->second.playing ? 1 : 0;
}

int HeadlessKit::SetSoundVolume(int handle, int volume) {
  auto it = sounds_.find(handle);
  if (it == sounds_.end()) return -1;
  it->second.volume = volume;
  soundLog_.push_back({handle, "volume", 0, volume});
  return 0;
}

// Deleting removes the record without a log entry.
int HeadlessKit::DeleteSound(int handle) { return sounds_.erase(handle) ? 0 : -1; }
