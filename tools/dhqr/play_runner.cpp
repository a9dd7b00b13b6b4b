/*
 * Runs a list of parsed script actions against a headless kit, acting only at frame boundaries as
 * FrameBoundaries decides. At each boundary OnMessages first lets go of what a click, press or
 * one-frame pad press held since the last one. It then counts down a `frames` action or re-checks
 * a pending wait, and hands the rest to RunActions. RunActions carries actions in order through
 * Carry until one returns false because it needs frames. While `start` or `until` waits, keys are
 * pressed on alternate boundaries to get past screens in the way. A failure records "line N: ..."
 * and closes the window, and ProgramEnded reports a wait still pending when the game stopped.
 */
#include "tools/dhqr/play_runner.h"

#include <algorithm>
#include <cstdlib>

#include "platform/kit_keys.h"
#include "platform/sjis.h"
#include "render/png_io.h"
#include "shell/frame_loop.h"
#include "tools/dhqr/play_state.h"

// False only between boundaries: after the first call, a round counts when a new frame has been
// presented or kIdleUs of virtual time has passed. Example: with the frame count stuck at 5 and
// the last boundary at 2000000 us, a round at 2050000 us does not count and one at 2100000 us
// does.
bool FrameBoundaries::Next(const HeadlessKit& kit) {
  if (started_ && kit.FramesPresented() == presented_ && kit.NowUs() - atUs_ < kIdleUs) return false;
  started_ = true;
  presented_ = kit.FramesPresented();
  atUs_ = kit.NowUs();
  return true;
}

PlayRunner::PlayRunner(std::vector<PlayAction> actions, std::string shotsDir, FILE* out)
    : actions_(std::move(actions)), shotsDir_(std::move(shotsDir)), out_(out) {}

void PlayRunner::OnMessages(HeadlessKit& kit) {
  // Once the script is done or has failed nothing more happens; the boundary check comes last, so
  // it is not consulted then.
  if (done_ || !failure_.empty() || !boundaries_.Next(kit)) return;
  // A click's or a press's release belongs to the boundary after it.
  if (releaseButtons_) {
    // Only the click's bit is cleared, so a button held by an earlier `down` stays held.
    buttons_ &= ~releaseButtons_;
    kit.SetMouseButtons(buttons_);
    releaseButtons_ = 0;
  }
  for (int key : releaseKeys_) kit.SetKey(key, false);
  releaseKeys_.clear();
  // -1 means no pad button waits for release.
  if (releasePad_ >= 0) kit.SetPadButton(static_cast<PadButton>(releasePad_), false);
  releasePad_ = -1;

  // A `frames 3` set in Carry at one boundary counts 2 and 1 at the next two, and lets actions run
  // again at the third.
  if (framesLeft_ > 0 && --framesLeft_ > 0) return;
  // waited_ of 0 or more means the last carried action is a wait still unmet.
  if (waited_ >= 0 && !WaitDone(kit)) return;
  RunActions(kit);
}

void PlayRunner::RunActions(HeadlessKit& kit) {
  // next_ is advanced before Carry, so a waiting action is always actions_[next_ - 1], which
  // WaitDone and ProgramEnded rely on.
  while (next_ < actions_.size() && failure_.empty()) {
    const PlayAction& action = actions_[next_++];
    if (!Carry(kit, action)) return;
    if (done_) return;
  }
  // Reached only when every action has been carried out; ranOut_ tells this close from a script's
  // own `close`.
  if (next_ == actions_.size() && failure_.empty() && !done_) {
    done_ = ranOut_ = true;  // the window closes and the program shuts down
    kit.RequestClose();
  }
}

// A `wait` or `start` is met when its text is the innermost running screen, and an `until` when
// the named state field is at least the value. Each unmet check counts one frame. With N of 3, the
// check in Carry makes waited_ 1, the next boundaries make it 2, 3 and 4, and at 4 the action
// fails.
bool PlayRunner::WaitDone(HeadlessKit& kit) {
  const PlayAction& action = actions_[next_ - 1];
  const auto& screens = RunningScreens();
  const std::string innermost = screens.empty() ? "" : screens.back();
  const bool until = action.verb == PlayVerb::kUntil;
  long long field = 0;
  // The field is read from a fresh state line; a missing field leaves known false.
  const bool known = until && StateNumber(PlayStateJson(kit.FramesPresented()), action.text, &field);
  if (until ? known && field >= action.value : action.text == innermost) {
    waited_ = -1;
    LetGoPassingKeys(kit);
    return true;
  }
  // A plain `wait` presses nothing; `start` and `until` push past screens in the way.
  if (action.verb == PlayVerb::kStart) PassStartScreens(kit);
  if (until) PassPopUps(kit);
  // Fail closes the window. waited_ stays set, but ProgramEnded then returns early because
  // failure_ is no longer empty.
  if (++waited_ > action.count) {
    if (!until)
      Fail(kit, action, (action.verb == PlayVerb::kStart ? "start: " : "wait ") + action.text +
                            ": not the innermost screen after " + std::to_string(action.count) + " frames (it is '" +
                            innermost + "')");
    else
      Fail(kit, action, "until " + action.text + " " + std::to_string(action.value) + ": " +
                            (known ? "it is " + std::to_string(field) : "no such field") + " after " +
                            std::to_string(action.count) + " frames (the innermost screen is '" + innermost + "')");
    return false;
  }
  return false;
}

void PlayRunner::LetGoPassingKeys(HeadlessKit& kit) {
  if (passKey_) kit.SetKey(passKey_, false);
  passKey_ = 0;
}

// Alternates: when a key is down, this call only lets it go; otherwise it presses key, so a screen
// sees one press every two boundaries. If the key asked for changes, the old one is let go and the
// new one is pressed a boundary later.
void PlayRunner::PressEveryOtherBoundary(HeadlessKit& kit, int key) {
  const bool wasDown = passKey_ != 0;
  LetGoPassingKeys(kit);
  if (wasDown) return;
  passKey_ = key;
  kit.SetKey(key, true);
}

void PlayRunner::PassPopUps(HeadlessKit& kit) {
  const auto& screens = RunningScreens();
  const std::string innermost = screens.empty() ? "" : screens.back();
  if (innermost == "picture" || innermost == "notice" || innermost == "message")
    PressEveryOtherBoundary(kit, KitKeyEnter);
  else
    LetGoPassingKeys(kit);
}

void PlayRunner::PassStartScreens(HeadlessKit& kit) {
  const auto& screens = RunningScreens();
  const std::string innermost = screens.empty() ? "" : screens.back();
  const bool beforeGame = innermost == "options" || innermost == "picture" || innermost == "title" ||
                          innermost == "notice";
  // A new dungeon's tutorial offer is declined: Escape answers No.
  const bool offer = innermost == "message";
  if (beforeGame || offer) PressEveryOtherBoundary(kit, offer ? KitKeyEscape : KitKeySpace);
  else LetGoPassingKeys(kit);
}

// Finds the first `"field":` text and parses a base-10 number after it as strtoll does. Example:
// in {"renown":12,...} the field renown gives 12, while a value starting with a quote parses
// nothing and gives false.
bool StateNumber(const std::string& json, const std::string& field, long long* value) {
  const std::string key = "\"" + field + "\":";
  const size_t at = json.find(key);
  if (at == std::string::npos) return false;
  const char* begin = json.c_str() + at + key.size();
  char* end = nullptr;
  *value = std::strtoll(begin, &end, 10);
  return end != begin;
}

// Returning false ends RunActions for this boundary. Clicks, presses, taps, fingers and one-frame
// pad presses return false, so the game sees each of them for a frame before the next action.
bool PlayRunner::Carry(HeadlessKit& kit, const PlayAction& action) {
  const int button = action.right ? 2 : 1;
  switch (action.verb) {
    case PlayVerb::kFrames:
      framesLeft_ = action.count;
      // `frames 0` returns true and sets no wait.
      return action.count == 0;
    case PlayVerb::kWait:
    case PlayVerb::kStart:
    case PlayVerb::kUntil:
      waited_ = 0;
      return WaitDone(kit);
    case PlayVerb::kMove:
      kit.SetMouse(action.x, action.y);
      return true;
    case PlayVerb::kClick:
      // Falls through to `down`; the button's release is left to the next boundary in OnMessages.
      releaseButtons_ = button;
      [[fallthrough]];
    case PlayVerb::kDown:
      kit.SetMouse(action.x, action.y);
      buttons_ |= button;
      kit.SetMouseButtons(buttons_);
      return action.verb == PlayVerb::kDown;
    case PlayVerb::kUp:
      buttons_ &= ~button;
      kit.SetMouseButtons(buttons_);
      return true;
    case PlayVerb::kPress:
      releaseKeys_ = action.keys;
      [[fallthrough]];
    case PlayVerb::kHold:
      for (int key : action.keys) kit.SetKey(key, true);
      return action.verb == PlayVerb::kHold;
    case PlayVerb::kRelease:
      for (int key : action.keys) kit.SetKey(key, false);
      return true;
    case PlayVerb::kWheel:
      kit.AddWheel(action.count);
      return true;
    case PlayVerb::kTap:
      // Down and up again before the next frame, as a touchpad's tap or xdotool's click.
      if (!action.keys.empty()) {
        for (int key : action.keys) kit.SetKey(key, true);
        for (int key : action.keys) kit.SetKey(key, false);
        return false;
      }
      kit.SetMouse(action.x, action.y);
      kit.TapMouseButtons(button);
      // The tap has already let the button go, so its bit is cleared in the held set too.
      buttons_ &= ~button;
      return false;
    case PlayVerb::kFinger:
      kit.TapTouch(action.x, action.y);
      return false;
    case PlayVerb::kPad:
      // Any change other than an explicit `up` presses the button; a plain `pad BUTTON` is let go
      // at the next boundary.
      kit.SetPadButton(static_cast<PadButton>(action.value), action.padChange != PlayAction::kPadUp);
      if (action.padChange != PlayAction::kPadPress) return true;
      releasePad_ = action.value;
      return false;
    case PlayVerb::kStick: {
      // Percent to a raw axis value by truncating division: 100 gives 32767, -100 gives -32767 and
      // 50 gives 16383.
      const auto raw = [](int percent) { return percent * 32767 / 100; };
      kit.SetPadAxis(action.right ? PadAxis::kRightX : PadAxis::kLeftX, raw(action.x));
      kit.SetPadAxis(action.right ? PadAxis::kRightY : PadAxis::kLeftY, raw(action.y));
      return true;
    }
    case PlayVerb::kType: {
      std::string sjis;
      Utf8ToSjis(action.text, sjis);  // checked when the script was read
      kit.QueueTextEntry(1, sjis);
      return true;
    }
    case PlayVerb::kAnswer:
      kit.QueueMessageBoxAnswer(action.count);
      return true;
    case PlayVerb::kShot: {
      const std::vector<uint16_t>& frame = kit.LastFrame();
      if (frame.empty()) {
        Fail(kit, action, "shot: no frame has been shown yet");
        return false;
      }
      // Each 16-bit pixel holds 5 bits per channel: red in bits 10 to 14, green in 5 to 9 and blue
      // in 0 to 4. Each channel is moved to the top of its byte, so 0x7FFF becomes 248, 248, 248,
      // and bit 15 is dropped.
      std::vector<uint8_t> rgb(frame.size() * 3);
      for (size_t i = 0; i < frame.size(); ++i) {
        rgb[i * 3 + 0] = static_cast<uint8_t>((frame[i] >> 7) & 0xF8);
        rgb[i * 3 + 1] = static_cast<uint8_t>((frame[i] >> 2) & 0xF8);
        rgb[i * 3 + 2] = static_cast<uint8_t>((frame[i] & 0x1F) << 3);
      }
      std::string error;
      const std::string path = shotsDir_ + "/" + action.text + ".png";
      // Rows are 960 pixels wide, so 518400 pixels give 540 rows.
      if (WritePng(path, 960, static_cast<int>(frame.size() / 960), rgb.data(), 3, error) != 0) {
        Fail(kit, action, "shot: " + error);
        return false;
      }
      return true;
    }
    case PlayVerb::kState:
      PrintState(kit);
      return true;
    case PlayVerb::kClose:
      // ranOut_ stays false, so ProgramEnded still prints a last state line.
      done_ = true;
      kit.RequestClose();
      return true;
  }
  return true;
}

// Closing the window ends the program, and OnMessages does nothing more once failure_ is set.
void PlayRunner::Fail(HeadlessKit& kit, const PlayAction& action, const std::string& what) {
  failure_ = "line " + std::to_string(action.line) + ": " + what;
  kit.RequestClose();
}

void PlayRunner::PrintState(const HeadlessKit& kit) {
  std::fprintf(out_, "%s\n", PlayStateJson(kit.FramesPresented()).c_str());
  std::fflush(out_);
}

// An earlier failure is kept as it is; a pending `frames` count is not reported.
void PlayRunner::ProgramEnded(const HeadlessKit& kit) {
  if (!failure_.empty()) return;
  if (waited_ >= 0) {
    const PlayAction& action = actions_[next_ - 1];
    failure_ = "line " + std::to_string(action.line) + (action.verb == PlayVerb::kUntil ? ": until " : ": wait ") +
               action.text + ": the game ended first";
  }
  else if (!ranOut_)
    PrintState(kit);
}

// The watchdog is re-armed only when the presented-frame count changes, so 60 s of virtual time
// without a new frame makes it fire. Once it has fired, hung stays true and the watchdog is no
// longer re-armed.
bool RunWatchingForHangs(HeadlessKit& kit, const std::function<void(HeadlessKit&)>& hook,
                         const std::function<int()>& program, int* result) {
  constexpr int64_t kHangUs = int64_t{60} * 1000000;
  int presented = -1;
  bool hung = false;
  kit.SetMessageHook([&](HeadlessKit& k) {
    hung = hung || k.WatchdogFired();
    if (k.FramesPresented() != presented && !hung) {
      presented = k.FramesPresented();
      k.SetWatchdog(kHangUs);
    }
    hook(k);
  });
  kit.SetWatchdog(kHangUs);
  KitBackend* const previous = KitActiveBackend();
  // The kit is the active backend only while the program runs, and the previous backend is put
  // back afterwards.
  KitUseBackend(&kit);
  *result = program();
  KitUseBackend(previous);
  // The hook captures this function's locals by reference, so it is removed before they go out of
  // scope.
  kit.SetMessageHook({});
  return hung || kit.WatchdogFired();
}
