// SDL's game controller buttons and axes as the kit's pad names them.
#pragma once

#include "platform/game_pad.h"

// false for a button or axis the game does not use.
bool PadButtonFromSdl(int sdlButton, PadButton* button);
bool PadAxisFromSdl(int sdlAxis, PadAxis* axis);
int SdlButtonFromPad(PadButton button);
int SdlAxisFromPad(PadAxis axis);
