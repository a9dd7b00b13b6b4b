// The window's icon, the game's emblem drawn by the data builder.
#pragma once

// Sets "DATA\icon64.png" from "DATA.LE7" as the window's icon. Archives made
// before the icon existed lack it: the window then keeps the system's, and
// nothing is reported.
void SetWindowIconFromData();
