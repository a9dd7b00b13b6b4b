// The frame surface and the buffers and tables that live for the whole run,
// created by StartRenderer once the kit is up.
#pragma once

#include <cstdint>

#include "render/surface.h"

// The kit memory image's pixels: 960 x 540 at (0, 0).
extern Surface FrameSurface;
// Same pixels; the clip rectangle of the dungeon map, whose x/y is the map's
// screen origin.
extern Surface MapView;
// The map pixel shown at the map view's origin.
extern int32_t MapScrollX;
extern int32_t MapScrollY;
// Full-screen work pictures: BackdropBuffer is what modal pieces restore every
// frame and what fades start from; SceneBuffer holds a screen's static
// background.
extern Surface SceneBuffer;
extern Surface BackdropBuffer;

constexpr uint32_t kScreenCursorHidden = 0x4;  // the game's cursor is not drawn
constexpr uint32_t kScreenExitSaving = 0x8;    // the exit save is running
extern uint32_t ScreenFlags;

// Kit image handles of the frame: what the game draws into and what is shown.
extern int FrameMemoryImage;
extern int FrameDrawableImage;

// The tick at start-up, the reference of the play-time counter.
extern int32_t PlayTimeStartMs;
// Which cell of the cursor sheet the game's pointer uses.
extern int32_t CursorShape;

// Creates the frame images, clears the frame, allocates the work buffers and
// builds the colour and angle tables. 0, or -1 when an image or a buffer could
// not be made (an allocation failure also sets the out-of-memory error bit).
int StartRenderer();
