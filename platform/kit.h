// The media kit: everything the game asks of the machine (window, screen images,
// input, clock, sound, files, random numbers). The game calls only these free
// functions; a backend (SDL2 for the game, headless for tests and tools) is
// installed with KitUseBackend before KitInit. Handles are ints, -1 is failure
// unless said otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

class KitBackend;

// Installs the backend every Kit call goes to (not owned). Must precede KitInit.
void KitUseBackend(KitBackend* backend);
KitBackend* KitActiveBackend();

// --- Set-up and window -------------------------------------------------------
void KitSetLogOutput(int enabled);
void KitSetScreenMode(int width, int height, int bitsPerPixel, int refreshRate);
void KitSetWindowIcon(int resourceId);  // the icon comes from KitSetWindowIconPixels
// The window's icon: 8-bit RGBA, rows top down. After KitInit.
void KitSetWindowIconPixels(const uint8_t* rgba, int width, int height);
void KitSetUseDeviceInput(int enabled);
void KitSetMouseCursorVisible(int visible);
void KitSetWindowMode(int windowed);  // 1 window, 0 full screen; after KitInit it switches at once
// How the 960 x 540 picture fills a larger window or screen: sharp (the
// default: the next whole-number step up, then smoothly to the largest size
// that fits) or in whole-number steps only. Any time.
enum KitScaling { KitScalingSharp = 0, KitScalingWhole = 1 };
void KitSetScaling(int mode);
int KitInit();                        // 0, or -1 on failure
void* KitGetWindowHandle();           // owner token for message boxes
void KitSetWindowTitle(const char* utf8);
int KitProcessMessages();  // -1 once the window was closed: leave every loop
void KitEnd();

// Message boxes. Kinds: a plain notice with OK, or a question with Yes/No.
enum KitMessageKind { KitMessageOk = 0, KitMessageYesNo = 1 };
// Returns 1 for OK / Yes, 0 for No or a box closed without an answer.
int KitMessageBox(const char* textUtf8, const char* captionUtf8, KitMessageKind kind);

// --- Clock -------------------------------------------------------------------
int32_t KitGetTickMs();  // milliseconds, 31 bits
int64_t KitGetTimeUs();  // monotonic microseconds
void KitSleepUs(int64_t us);
// The calendar: seconds since 1970-01-01 00:00 UTC by the machine's clock (a
// headless run may fix it).
int64_t KitGetCalendarSeconds();

// --- Random numbers: the kit's own generator, identical on every machine ------
int KitRandom(int n);  // uniform 0..n inclusive (0 when n <= 0)
void KitSeedRandom(uint32_t seed);

// --- Screen images -----------------------------------------------------------
char* KitIntToText(int value, char* buffer, int radix);
int KitSetDrawTarget(int target);  // -2: the back buffer
int KitClearDrawTarget();
int KitFlip();  // shows the back buffer
int KitMakeDrawableImage(int width, int height, int flags);
int KitMakeMemoryImage(int width, int height);
uint16_t* KitGetMemoryImagePixels(int handle);  // RGB555, width x height, no padding
int KitUploadMemoryImage(int memoryHandle, int drawableHandle);
int KitDrawImage(int x, int y, int handle, int transparent);
int KitDeleteMemoryImage(int handle);
int KitDeleteHandle(int handle);
// Writes the back buffer rectangle as a 24-bit BMP (format 0); the quality
// values are accepted and ignored.
int KitSaveScreen(int x0, int y0, int x1, int y1, const char* path, int format, int quality,
                  int pngCompression, int jpegLevel);
uint32_t KitMakeColour(int red, int green, int blue);
// The kit's own small font (6 x 10 cells), drawn straight onto the back buffer
// (Shift-JIS text; bytes outside ASCII show as boxes).
int KitDrawText(int x, int y, const char* text, uint32_t colour, int edgeColour);
int KitTextWidth(const char* text, int length, int flags);
// The same font drawn into any RGB555 picture (clipped to it), and its line height.
int KitDrawTextInto(uint16_t* pixels, int width, int height, int x, int y, const char* text,
                    uint32_t colour);
int KitTextLineHeight();

// --- Input ---------------------------------------------------------------------
// Input is read in samples, one a frame: KitNextInputSample starts the next.
// A press since the previous sample reads as held in this one even when it
// was released already (its release shows in the next), a second press before
// a sample shows in the sample after, and the pointer of a sample showing a
// button press is where the button went down. So no quick click, tap or key
// press is lost.
void KitNextInputSample();
// A screen whose arrow keys step a focus grid says so each frame: a game
// controller's d-pad then steps the focus (it presses the arrow keys) and
// leaves the pointer alone until the next sample.
void KitFocusGridInUse();
// Key codes are PC scan codes; extended keys are 0x80 + code.
int KitIsKeyDown(int keyCode);
int KitIsKeyPressed(int keyCode);  // 1 when this sample shows a new press of the key
int KitGetMouseButtons();  // bit 0 left, bit 1 right; a single touch reports left
int KitGetMousePresses();  // the buttons (as above) with a new press in this sample
// In 960 x 540 screen space; over the black bars around the picture it lies
// outside 0..959 x 0..539, and a pointer outside the window reports
// kKitPointerOutside for both, far from every hot spot and the screen.
void KitGetMousePosition(int* x, int* y);
constexpr int kKitPointerOutside = -1000;
int KitGetTouchCount();
void KitGetTouchPoint(int index, int* x, int* y);
int KitGetWheelNotches(int clear);  // notches since the last call
// Modal one-line entry at (x, y): the line, the input method's composition
// (underlined) and the caret, with the candidate list placed under the caret.
// The line starts with buffer's text (Shift-JIS, 0-terminated; what fits).
// Returns 1 confirmed (buffer holds at most maxBytes of Shift-JIS text and a
// 0), 0 cancelled, -1 window closed.
int KitInputText(int x, int y, int maxBytes, char* buffer, int cancelAllowed);
// The lettering the text entry draws with (Shift-JIS text, `bytes` long, the
// line's top-left at (x, y), clipped to the width x height RGB555 picture).
// The kit's small font until the game installs its own painter.
struct KitTextPainter {
  int (*lineHeight)();
  int (*width)(const char* text, int bytes);
  void (*draw)(uint16_t* pixels, int width, int height, int x, int y, const char* text, int bytes,
               uint32_t colour);
};
void KitSetTextPainter(const KitTextPainter* painter);  // not copied; nullptr: the small font again
const KitTextPainter& KitTextPainterInUse();

// --- Sound -----------------------------------------------------------------------
enum KitSoundLoadMode { KitSoundDecoded = 0, KitSoundCompressed = 2 };
enum KitPlayType { KitPlayOnce = 1, KitPlayLoop = 3 };
void KitSetSoundLoadMode(int mode);
int KitLoadSoundFromMemory(const void* bytes, size_t count, int bufferCount, int unused);
int KitPlaySound(int handle, int playType, int fromStart);
int KitStopSound(int handle);
int KitIsSoundPlaying(int handle);  // 1 while playing
int KitSetSoundVolume(int volume, int handle);  // 0..255, 0 silent
int KitDeleteSound(int handle);

// --- Files (read only; the game writes its own files through the standard library) --
int KitFileOpen(const char* path, int flags);  // 0 on failure
size_t KitFileRead(void* buffer, size_t count, int handle);
int KitFileSeek(int handle, int64_t offset, int origin);  // origin 0 start, 2 end
int64_t KitFileTell(int handle);
int KitFileClose(int handle);
