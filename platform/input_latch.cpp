/*
 * Latches key, mouse-button and touch changes that arrive between samples so that each sample sees
 * them. PressLatch queues where presses happened and hands out one per NextSample. TouchList marks
 * fingers as shown, so a finger lifted before any sample saw it still appears once. LatchedInput
 * runs both over every key, both buttons and the touches, and NextSample has to run once a frame
 * before anything reads.
 */
#include "platform/input_latch.h"

#include <algorithm>

// A repeat while already down adds no spot, and once four presses wait for a sample, further
// presses are dropped.
void PressLatch::Press(int x, int y) {
  if (down_) return;
  down_ = true;
  if (waiting_ < kMaxWaiting) spots_[waiting_++] = {x, y};
}

// Shows the oldest waiting press and shifts the rest down. With presses A and B waiting, this
// sample shows A and the next shows B, and each reads as held even if already released.
void PressLatch::NextSample() {
  pressShown_ = waiting_ > 0;
  if (!pressShown_) return;
  shownSpot_ = spots_[0];
  std::move(spots_.begin() + 1, spots_.begin() + waiting_, spots_.begin());
  --waiting_;
}

TouchList::Touch* TouchList::Find(int64_t id) {
  for (Touch& t : touches_)
    if (t.id == id && !t.lifted) return &t;
  return nullptr;
}

void TouchList::Down(int64_t id, double x, double y) {
  if (Touch* t = Find(id)) {
    t->x = x, t->y = y;
    return;
  }
  touches_.push_back({id, x, y, false, false});
}

void TouchList::Move(int64_t id, double x, double y) {
  if (Touch* t = Find(id)) t->x = x, t->y = y;
}

void TouchList::Up(int64_t id) {
  Touch* t = Find(id);
  if (!t) return;
  // A finger already sampled is removed at once. One never sampled is only marked lifted, so the
  // next NextSample marks it shown and the one after erases it.
  if (t->shown)
    touches_.erase(touches_.begin() + (t - touches_.data()));
  else
    t->lifted = true;  // a tap: shown once, then gone
}

void TouchList::NextSample() {
  // Erasing comes before marking, so a finger that is lifted but not yet shown survives this
  // sample.
  std::erase_if(touches_, [](const Touch& t) { return t.lifted && t.shown; });
  for (Touch& t : touches_) t.shown = true;
}

void LatchedInput::NextSample() {
  for (PressLatch& k : keys) k.NextSample();
  for (PressLatch& b : buttons) b.NextSample();
  touches.NextSample();
}

void LatchedInput::ReleaseAll() {
  for (PressLatch& k : keys) k.Release();
  for (PressLatch& b : buttons) b.Release();
}

void LatchedInput::SetKey(int code, bool down) {
  // Codes outside 1..255 are ignored, which matches the range check in KeyDown and KeyPressed.
  if (code <= 0 || code >= 256) return;
  if (down)
    keys[code].Press();
  else
    keys[code].Release();
}

void LatchedInput::SetButton(int index, bool down, int x, int y) {
  if (down)
    buttons[index].Press(x, y);
  else
    buttons[index].Release();
}

int LatchedInput::Buttons() const {
  // Only exactly one finger reads as the left button; two or more fingers set no bit.
  return (buttons[0].Held() ? 1 : 0) | (buttons[1].Held() ? 2 : 0) | (touches.Count() == 1 ? 1 : 0);
}

int LatchedInput::Presses() const {
  return (buttons[0].PressShown() ? 1 : 0) | (buttons[1].PressShown() ? 2 : 0);
}

bool LatchedInput::PressSpot(int* x, int* y) const {
  for (const PressLatch& b : buttons)
    if (b.PressShown()) {
      *x = b.SpotX();
      *y = b.SpotY();
      return true;
    }
  return false;
}
