// Random but plausible input for `dhqr-tool play --monkey`: clicks anywhere on
// (and now and then off) the screen, right clicks, drags, key presses and
// combinations, held keys, the wheel, answers to every message box and text
// entry, and once in a long while the window's close button. One seed gives
// one sequence.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/headless_kit.h"
#include "tools/dhqr/play_runner.h"

class PlayMonkey {
 public:
  explicit PlayMonkey(uint32_t seed) : random_(seed) {}
  // A fresh kit for each start of the program: nothing held, answers queued.
  void Start(HeadlessKit& kit);
  void OnMessages(HeadlessKit& kit);

 private:
  int Roll(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
  void Point(int* x, int* y);
  void KeepAnswersQueued(HeadlessKit& kit);
  void Act(HeadlessKit& kit);

  std::mt19937 random_;
  FrameBoundaries boundaries_;
  size_t boxesSeen_ = 0;
  int entriesSeen_ = 0;
  int buttons_ = 0;
  int releaseIn_ = 0;  // boundaries until the buttons and held keys are let go
  std::vector<int> heldKeys_;
  int dragLeft_ = 0, dragX_ = 0, dragY_ = 0, dragDx_ = 0, dragDy_ = 0;
};
