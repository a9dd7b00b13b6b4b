// The program from start to end on the installed kit backend: the window
// question, the kit, the game initialisation, the main cycle and shutdown.
#pragma once

// 0 after a normal shutdown, -1 when the kit could not start.
int RunProgram();
