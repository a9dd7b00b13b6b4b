// Carries out a `dhqr-tool play` script while the real game runs its own
// loops: installed as the headless kit's message hook, it acts at frame
// boundaries. A boundary is the first message round after a presented frame,
// or, while the game shows none (a wait for release, a long load), every
// 100 ms of virtual time, so scripts keep going through such waits.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless_kit.h"
#include "tools/dhqr/play_script.h"

// Tells frame boundaries from the other message rounds.
class FrameBoundaries {
 public:
  static constexpr int64_t kIdleUs = 100000;
  // True at the first call and at each boundary after it.
  bool Next(const HeadlessKit& kit);

 private:
  bool started_ = false;
  int presented_ = 0;
  int64_t atUs_ = 0;
};

class PlayRunner {
 public:
  // shotsDir: where `shot` writes (may be empty when the script takes none);
  // state lines go to out.
  PlayRunner(std::vector<PlayAction> actions, std::string shotsDir, FILE* out);

  // Every message round. The first call (made before the program starts, so
  // leading `answer` lines reach the window question) counts as a boundary.
  void OnMessages(HeadlessKit& kit);
  // After the program has ended: a last state line unless the runner closed
  // the window because the script ran out; a `wait` still pending fails.
  void ProgramEnded(const HeadlessKit& kit);

  // 0 so far, or 1 with Failure() saying why ("line N: ...").
  int Status() const { return failure_.empty() ? 0 : 1; }
  const std::string& Failure() const { return failure_; }

 private:
  // Carries out actions until one needs frames; false when it is waiting.
  void RunActions(HeadlessKit& kit);
  // True when the action is done (the next may run in the same boundary).
  bool Carry(HeadlessKit& kit, const PlayAction& action);
  bool WaitDone(HeadlessKit& kit);
  // While a `start` waits: Space pressed on one boundary and let go on the
  // next over the screens before the dungeon.
  void PassStartScreens(HeadlessKit& kit);
  // While an `until` waits: Enter pressed on one boundary and let go on the
  // next over a picture, notice or message, as a player clicks them away.
  void PassPopUps(HeadlessKit& kit);
  // The key held over a screen in the way: pressed on one boundary, let go
  // on the next.
  void PressEveryOtherBoundary(HeadlessKit& kit, int key);
  void LetGoPassingKeys(HeadlessKit& kit);
  void Fail(HeadlessKit& kit, const PlayAction& action, const std::string& what);
  void PrintState(const HeadlessKit& kit);

  std::vector<PlayAction> actions_;
  std::string shotsDir_;
  FILE* out_;
  FrameBoundaries boundaries_;
  size_t next_ = 0;
  int framesLeft_ = 0;     // of a `frames` action
  int waited_ = -1;        // frames a `wait` has run; -1 when none is pending
  int buttons_ = 0;        // bit 0 left, bit 1 right
  int releaseButtons_ = 0; // a click's button, released at the next boundary
  std::vector<int> releaseKeys_;  // a press's keys, likewise
  int releasePad_ = -1;            // a pad button pressed for one frame, likewise
  int passKey_ = 0;               // the key `start` or `until` holds over a screen in the way, or 0
  bool done_ = false;      // every action carried out, or the script closed the window
  bool ranOut_ = false;    // the runner closed the window after the last action
  std::string failure_;
};

// The first number field of that name in a state line; false when there is none.
bool StateNumber(const std::string& json, const std::string& field, long long* value);

// Runs `program` (the game, or a test's loop) on `kit` with `hook` at every
// message round and the kit's watchdog re-armed at every shown frame: a game
// that shows no frame for 60 s of its virtual time is closed. *result gets
// what the program returned; true when it hung.
bool RunWatchingForHangs(HeadlessKit& kit, const std::function<void(HeadlessKit&)>& hook,
                         const std::function<int()>& program, int* result);
