// Putting the frame surface on the screen: uploaded into the kit's drawable
// image and drawn onto the back buffer, displaced while a screen shake runs.
#pragma once

// The next `frames` shown frames are drawn displaced by a few pixels, the
// jolt dying away, with the uncovered edge black. A new shake restarts it.
void StartScreenShake(int frames);
// The displacement the next shown frame gets (0, 0 when no shake runs).
void ScreenShakeOffset(int* dx, int* dy);
// Uploads the frame surface and draws it onto the back buffer (nothing before
// the renderer has started); a running shake moves on by one frame.
void ShowFrameSurface();
