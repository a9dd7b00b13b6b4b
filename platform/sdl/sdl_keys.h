// The kit's key codes (PC scan codes, extended keys as 0x80 + code) for SDL's
// scancodes, which name physical keys the same way whatever the layout.
#pragma once

// 0 for a key the kit has no code for.
int KitKeyFromSdlScancode(int scancode);
// The first SDL scancode for a kit key code; 0 (SDL's unknown) for none.
int SdlScancodeFromKitKey(int kitKey);
