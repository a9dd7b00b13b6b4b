// The game's own mouse cursor and the click flashes under it, drawn onto the
// frame surface by PresentFrame at the end of every frame.
#pragma once

// Cursor shapes (CursorShape): 1 the animated arrow, 11 the bobbing
// "continue" pointer; any other number draws that cell of the cursor sheet
// with the arrow's hot spot.
constexpr int kCursorArrow = 1;
constexpr int kCursorContinue = 11;

// The click flashes, then (unless ScreenFlags hides it) the cursor at the
// pointer; lit additively while Ctrl is held.
void DrawMouseCursor();
// Each live flash fades over its five frames; draws and counts them down.
void DrawClickFlashes();

// Puts the cursor shape and the hidden bit back as they were when a modal
// piece leaves, by whatever way. Never draws.
class CursorScope {
 public:
  CursorScope();
  ~CursorScope();
  CursorScope(const CursorScope&) = delete;
  CursorScope& operator=(const CursorScope&) = delete;

 private:
  int shape_;
  bool hidden_;
};
