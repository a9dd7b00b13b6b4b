// A plain frame that shows the frame clock and everything the input sample
// holds, so keys, mouse, wheel and touches can be seen to register.
#pragma once

int InputViewerFrame(int frame);
