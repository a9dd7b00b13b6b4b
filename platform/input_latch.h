// Keys, buttons and touches as the frames see them. Input arrives between two
// samples (the shell samples once a frame): a press since the previous sample
// reads as held in the next one even when it was released before it, and its
// release shows in the sample after; a second press before a sample is not
// lost but shows in the sample after. A press keeps the spot where it
// happened, so a quick click acts where it was made.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class PressLatch {
 public:
  void Press(int x = 0, int y = 0);  // a press while already down (key repeat) is no new press
  void Release() { down_ = false; }
  void NextSample();
  bool Held() const { return down_ || pressShown_; }
  bool PressShown() const { return pressShown_; }  // a new press in this sample
  int SpotX() const { return shownSpot_.x; }        // where the shown press happened
  int SpotY() const { return shownSpot_.y; }

 private:
  struct Spot {
    int x, y;
  };
  static constexpr int kMaxWaiting = 4;  // presses beyond these within one frame are dropped
  bool down_ = false;
  bool pressShown_ = false;
  int waiting_ = 0;
  std::array<Spot, kMaxWaiting> spots_{};  // the waiting presses, oldest first
  Spot shownSpot_{};
};

// Fingers on a touch surface, oldest first. A finger lifted before a sample
// saw it stays in the list for that one sample.
class TouchList {
 public:
  void Down(int64_t id, double x, double y);
  void Move(int64_t id, double x, double y);
  void Up(int64_t id);
  void NextSample();
  int Count() const { return static_cast<int>(touches_.size()); }
  double X(int index) const { return touches_[index].x; }
  double Y(int index) const { return touches_[index].y; }

 private:
  struct Touch {
    int64_t id;
    double x, y;
    bool shown, lifted;
  };
  Touch* Find(int64_t id);  // the finger still down with this id, or nullptr
  std::vector<Touch> touches_;
};

// A backend's keys (kit key codes), its two mouse buttons and its touches.
struct LatchedInput {
  PressLatch keys[256];
  PressLatch buttons[2];  // left, right
  TouchList touches;

  void NextSample();
  void ReleaseAll();  // the window lost the focus: nothing stays held, no press is lost
  int KeyDown(int code) const { return code > 0 && code < 256 && keys[code].Held() ? 1 : 0; }
  int KeyPressed(int code) const { return code > 0 && code < 256 && keys[code].PressShown() ? 1 : 0; }
  void SetKey(int code, bool down);
  void SetButton(int index, bool down, int x, int y);
  int Buttons() const;  // bit 0 left (also a single touch), bit 1 right
  int Presses() const;
  // Where the button press this sample shows happened (the left's first);
  // false when it shows none.
  bool PressSpot(int* x, int* y) const;
};
