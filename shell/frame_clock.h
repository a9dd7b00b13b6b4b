// The per-frame clock: a frame counter with the triangle phases and pulses the
// screens animate with, and AnimTicks, which counts 50 ms steps of real time.
#pragma once

#include <cstdint>

extern uint32_t FrameCounter;
extern int32_t Phase64;  // 0..31..0 over 64 frames
extern int32_t Phase32;  // 0..15..0 over 32 frames
extern int32_t Phase16;  // 0..7..0 over 16 frames
extern int32_t Phase12;  // 0..5..0 over 12 frames
extern float PulseA;     // 0.085..0.425..0.085 over 32 frames
extern float PulseB;     // the same over 64 frames
extern uint32_t AnimTicks;

// Advances the counter and its phases, and catches AnimTicks up with the
// millisecond tick (several elapsed steps are all counted at once).
void TickFrameClock();
// Forgets the AnimTicks reference, so the next tick starts counting afresh.
void ResetAnimTicks();
