// The picture wait step: a finished full-screen picture shown with a pulsing
// prompt until a button, Space, Enter or Escape.
#pragma once

#include "render/surface.h"

// The picture to wait over; callers point it at SceneBuffer or
// BackdropBuffer first. With no pixels the wait ends at once.
extern Surface PictureSurface;

// A frame callback: 0 goes on, 1 done, -1 the window was closed.
int WaitOverPicture(int frame);
// Runs the wait as "picture" at the current rate. 1 done, -1 closed.
[[nodiscard]] int RunPictureWait();
