/*
 * Translates between SDL scancodes and the kit's key codes in both directions, from one list of
 * pairs, kKeys. The SDL-to-kit direction uses KeyTable, an array indexed by scancode and filled
 * from kKeys at compile time, so each lookup is a single index. The kit-to-SDL direction scans
 * kKeys in order. A scancode missing from the list reads as kit key 0, and a kit key missing from
 * it reads as SDL_SCANCODE_UNKNOWN.
 */
#include "platform/sdl/sdl_keys.h"

#include <SDL.h>

#include "platform/kit_keys.h"

namespace {
// One pairing. A kit key may appear with more than one scancode, as KitKeyBackslash does.
struct KeyPair {
  SDL_Scancode sdl;
  int kit;
};

// Order matters only for the kit-to-SDL direction, where the first pair holding the kit key wins:
// KitKeyBackslash goes back to SDL_SCANCODE_BACKSLASH, not SDL_SCANCODE_NONUSHASH.
constexpr KeyPair kKeys[] = {
    {SDL_SCANCODE_ESCAPE, KitKeyEscape},
    {SDL_SCANCODE_1, KitKey1}, {SDL_SCANCODE_2, KitKey2}, {SDL_SCANCODE_3, KitKey3},
    {SDL_SCANCODE_4, KitKey4}, {SDL_SCANCODE_5, KitKey5}, {SDL_SCANCODE_6, KitKey6},
    {SDL_SCANCODE_7, KitKey7}, {SDL_SCANCODE_8, KitKey8}, {SDL_SCANCODE_9, KitKey9},
    {SDL_SCANCODE_0, KitKey0},
    {SDL_SCANCODE_MINUS, KitKeyMinus}, {SDL_SCANCODE_EQUALS, KitKeyEquals},
    {SDL_SCANCODE_BACKSPACE, KitKeyBackspace}, {SDL_SCANCODE_TAB, KitKeyTab},
    {SDL_SCANCODE_Q, KitKeyQ}, {SDL_SCANCODE_W, KitKeyW}, {SDL_SCANCODE_E, KitKeyE},
    {SDL_SCANCODE_R, KitKeyR}, {SDL_SCANCODE_T, KitKeyT}, {SDL_SCANCODE_Y, KitKeyY},
    {SDL_SCANCODE_U, KitKeyU}, {SDL_SCANCODE_I, KitKeyI}, {SDL_SCANCODE_O, KitKeyO},
    {SDL_SCANCODE_P, KitKeyP},
    {SDL_SCANCODE_LEFTBRACKET, KitKeyLeftBracket}, {SDL_SCANCODE_RIGHTBRACKET, KitKeyRightBracket},
    {SDL_SCANCODE_RETURN, KitKeyEnter}, {SDL_SCANCODE_LCTRL, KitKeyLeftCtrl},
    {SDL_SCANCODE_A, KitKeyA}, {SDL_SCANCODE_S, KitKeyS}, {SDL_SCANCODE_D, KitKeyD},
    {SDL_SCANCODE_F, KitKeyF}, {SDL_SCANCODE_G, KitKeyG}, {SDL_SCANCODE_H, KitKeyH},
    {SDL_SCANCODE_J, KitKeyJ}, {SDL_SCANCODE_K, KitKeyK}, {SDL_SCANCODE_L, KitKeyL},
    {SDL_SCANCODE_SEMICOLON, KitKeySemicolon}, {SDL_SCANCODE_APOSTROPHE, KitKeyApostrophe},
    {SDL_SCANCODE_GRAVE, KitKeyGrave}, {SDL_SCANCODE_LSHIFT, KitKeyLeftShift},
    {SDL_SCANCODE_BACKSLASH, KitKeyBackslash}, {SDL_SCANCODE_NONUSHASH, KitKeyBackslash},
    {SDL_SCANCODE_Z, KitKeyZ}, {SDL_SCANCODE_X, KitKeyX}, {SDL_SCANCODE_C, KitKeyC},
    {SDL_SCANCODE_V, KitKeyV}, {SDL_SCANCODE_B, KitKeyB}, {SDL_SCANCODE_N, KitKeyN},
    {SDL_SCANCODE_M, KitKeyM}, {SDL_SCANCODE_COMMA, KitKeyComma},
    {SDL_SCANCODE_PERIOD, KitKeyPeriod}, {SDL_SCANCODE_SLASH, KitKeySlash},
    {SDL_SCANCODE_RSHIFT, KitKeyRightShift}, {SDL_SCANCODE_KP_MULTIPLY, KitKeyPadMultiply},
    {SDL_SCANCODE_LALT, KitKeyLeftAlt}, {SDL_SCANCODE_SPACE, KitKeySpace},
    {SDL_SCANCODE_CAPSLOCK, KitKeyCapsLock},
    {SDL_SCANCODE_F1, KitKeyF1}, {SDL_SCANCODE_F2, KitKeyF2}, {SDL_SCANCODE_F3, KitKeyF3},
    {SDL_SCANCODE_F4, KitKeyF4}, {SDL_SCANCODE_F5, KitKeyF5}, {SDL_SCANCODE_F6, KitKeyF6},
    {SDL_SCANCODE_F7, KitKeyF7}, {SDL_SCANCODE_F8, KitKeyF8}, {SDL_SCANCODE_F9, KitKeyF9},
    {SDL_SCANCODE_F10, KitKeyF10}, {SDL_SCANCODE_F11, KitKeyF11}, {SDL_SCANCODE_F12, KitKeyF12},
    {SDL_SCANCODE_NUMLOCKCLEAR, KitKeyNumLock}, {SDL_SCANCODE_SCROLLLOCK, KitKeyScrollLock},
    {SDL_SCANCODE_KP_7, KitKeyPad7}, {SDL_SCANCODE_KP_8, KitKeyPad8}, {SDL_SCANCODE_KP_9, KitKeyPad9},
    {SDL_SCANCODE_KP_MINUS, KitKeyPadMinus},
    {SDL_SCANCODE_KP_4, KitKeyPad4}, {SDL_SCANCODE_KP_5, KitKeyPad5}, {SDL_SCANCODE_KP_6, KitKeyPad6},
    {SDL_SCANCODE_KP_PLUS, KitKeyPadPlus},
    {SDL_SCANCODE_KP_1, KitKeyPad1}, {SDL_SCANCODE_KP_2, KitKeyPad2}, {SDL_SCANCODE_KP_3, KitKeyPad3},
    {SDL_SCANCODE_KP_0, KitKeyPad0}, {SDL_SCANCODE_KP_PERIOD, KitKeyPadPeriod},
    {SDL_SCANCODE_NONUSBACKSLASH, KitKeyNonUsBackslash},
    // Japanese keyboards: kana, ro, yen, convert, no-convert.
    {SDL_SCANCODE_INTERNATIONAL2, 0x70}, {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79}, {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
    {SDL_SCANCODE_KP_ENTER, KitKeyPadEnter}, {SDL_SCANCODE_RCTRL, KitKeyRightCtrl},
    {SDL_SCANCODE_KP_DIVIDE, KitKeyPadDivide}, {SDL_SCANCODE_PRINTSCREEN, KitKeyPrintScreen},
    {SDL_SCANCODE_RALT, KitKeyRightAlt}, {SDL_SCANCODE_PAUSE, KitKeyPause},
    {SDL_SCANCODE_HOME, KitKeyHome}, {SDL_SCANCODE_UP, KitKeyUp},
    {SDL_SCANCODE_PAGEUP, KitKeyPageUp}, {SDL_SCANCODE_LEFT, KitKeyLeft},
    {SDL_SCANCODE_RIGHT, KitKeyRight}, {SDL_SCANCODE_END, KitKeyEnd},
    {SDL_SCANCODE_DOWN, KitKeyDown}, {SDL_SCANCODE_PAGEDOWN, KitKeyPageDown},
    {SDL_SCANCODE_INSERT, KitKeyInsert}, {SDL_SCANCODE_DELETE, KitKeyDelete},
    {SDL_SCANCODE_LGUI, KitKeyLeftGui}, {SDL_SCANCODE_RGUI, KitKeyRightGui},
    {SDL_SCANCODE_APPLICATION, KitKeyMenu},
};

// Kit codes are stored as unsigned char, so each one must fit in 0..255; a larger one would be cut
// down by the cast.
struct KeyTable {
  unsigned char codes[SDL_NUM_SCANCODES] = {};
  constexpr KeyTable() {
    // If a scancode were listed twice, the table would keep its last kit key, while the reverse
    // scan keeps the first.
    for (const KeyPair& k : kKeys) codes[k.sdl] = static_cast<unsigned char>(k.kit);
  }
};
// Declaring the table constexpr forces the whole construction to happen at compile time, so it
// costs nothing at start-up.
constexpr KeyTable kTable;
}  // namespace

int KitKeyFromSdlScancode(int scancode) {
  // Negative and too-large scancodes give 0, the same as a scancode that has no kit key.
  return scancode >= 0 && scancode < SDL_NUM_SCANCODES ? kTable.codes[scancode] : 0;
}

int SdlScancodeFromKitKey(int kitKey) {
  // A linear scan over kKeys that returns the first match.
  for (const KeyPair& k : kKeys)
    if (k.kit == kitKey) return k.sdl;
  // Kit key 0, and any kit key not in the list, ends here.
  return SDL_SCANCODE_UNKNOWN;
}
