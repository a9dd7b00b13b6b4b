#include "tools/dhqr/play_monkey.h"

#include "platform/kit_keys.h"

namespace {
constexpr int kKeys[] = {
    KitKeyEnter, KitKeyEscape, KitKeySpace, KitKeyTab, KitKeyUp, KitKeyDown, KitKeyLeft, KitKeyRight,
    KitKeyW, KitKeyA, KitKeyS, KitKeyD, KitKeyX, KitKeyZ, KitKeyQ, KitKeyE, KitKeyR, KitKeyF,
    KitKey1, KitKey2, KitKey3, KitKey4, KitKey5, KitKey6, KitKeyF1, KitKeyF2, KitKeyF5, KitKeyF8,
    KitKeyBackspace, KitKeyDelete, KitKeyPageUp, KitKeyPageDown, KitKeyHome, KitKeyEnd,
};
constexpr int kModifiers[] = {KitKeyLeftCtrl, KitKeyLeftShift, KitKeyRightShift, KitKeyLeftAlt};
const char* const kNames[] = {"Monkey", "", "A", "abcdefghijklmnopqrstuvwxyz0123",
                              "\x83\x82\x83\x93\x83\x4c\x81\x5b", "name 7"};
}  // namespace

void PlayMonkey::Start(HeadlessKit& kit) {
  boundaries_ = FrameBoundaries();
  boxesSeen_ = 0;
  entriesSeen_ = 0;
  buttons_ = releaseIn_ = dragLeft_ = 0;
  heldKeys_.clear();
  kit.QueueMessageBoxAnswer(Roll(2));
  kit.QueueTextEntry(Roll(4) == 0 ? 0 : 1, kNames[Roll(6)]);
}

// Mostly on the screen, now and then just off it.
void PlayMonkey::Point(int* x, int* y) {
  if (Roll(20) == 0) {
    *x = Roll(1100) - 70;
    *y = Roll(680) - 70;
  } else {
    *x = Roll(960);
    *y = Roll(540);
  }
}

// One answer always waits for the next message box and one for the next
// text entry (confirmed with a name, an empty line, or cancelled).
void PlayMonkey::KeepAnswersQueued(HeadlessKit& kit) {
  for (; boxesSeen_ < kit.MessageBoxes().size(); ++boxesSeen_) kit.QueueMessageBoxAnswer(Roll(2));
  for (; entriesSeen_ < kit.TextEntriesShown(); ++entriesSeen_)
    kit.QueueTextEntry(Roll(4) == 0 ? 0 : 1, kNames[Roll(6)]);
}

void PlayMonkey::OnMessages(HeadlessKit& kit) {
  if (!boundaries_.Next(kit)) return;
  KeepAnswersQueued(kit);
  if (dragLeft_ > 0) {
    dragX_ += dragDx_;
    dragY_ += dragDy_;
    kit.SetMouse(dragX_, dragY_);
    if (--dragLeft_ == 0) releaseIn_ = 1;
    return;
  }
  if (releaseIn_ > 0 && --releaseIn_ == 0) {
    buttons_ = 0;
    kit.SetMouseButtons(0);
    for (int key : heldKeys_) kit.SetKey(key, false);
    heldKeys_.clear();
  }
  if (releaseIn_ == 0) Act(kit);
}

void PlayMonkey::Act(HeadlessKit& kit) {
  int x, y;
  const int roll = Roll(1000);
  if (roll < 400) return;  // let the game run
  if (roll < 600 || (roll >= 990 && roll < 999)) {  // a click, now and then a right one
    Point(&x, &y);
    kit.SetMouse(x, y);
    const int button = roll < 550 ? 1 : 2;
    if (Roll(4) == 0) {  // an instant click, released before the frame
      kit.TapMouseButtons(button);
      return;
    }
    buttons_ = button;
    kit.SetMouseButtons(buttons_);
    releaseIn_ = 1 + (Roll(8) == 0 ? Roll(20) : 0);  // now and then held long
  } else if (roll < 640) {  // a drag
    Point(&dragX_, &dragY_);
    kit.SetMouse(dragX_, dragY_);
    buttons_ = Roll(5) == 0 ? 2 : 1;
    kit.SetMouseButtons(buttons_);
    dragLeft_ = 2 + Roll(14);
    dragDx_ = Roll(41) - 20;
    dragDy_ = Roll(41) - 20;
  } else if (roll < 760) {  // the pointer alone
    Point(&x, &y);
    kit.SetMouse(x, y);
  } else if (roll < 930) {  // a key, a combination, or a key held a while
    if (Roll(6) == 0) heldKeys_.push_back(kModifiers[Roll(4)]);
    heldKeys_.push_back(kKeys[Roll(static_cast<int>(std::size(kKeys)))]);
    for (int key : heldKeys_) kit.SetKey(key, true);
    releaseIn_ = 1 + (Roll(6) == 0 ? Roll(40) : 0);
  } else if (roll < 990) {  // the wheel
    kit.AddWheel(Roll(7) - 3);
  } else if (Roll(5) == 0) {  // the window's close button, about every 5000 frames
    kit.RequestClose();
  }
}
