// The LZSS packing used by the archives and the save files: a 4096-byte window,
// initially all zero bytes, first write position 4078; each flag byte describes
// the next 8 items, least significant bit first: 1 = one literal byte, 0 = a
// two-byte reference (position low byte, then position high four bits << 4 |
// length - 3) copying 3 to 18 bytes from the window.
#pragma once

#include <cstddef>
#include <cstdint>

// Unpacks `in` into `out`, never writing more than outCapacity bytes. Stops
// when the input is used up (also in the middle of a reference) or the output
// is full. Returns the input bytes consumed; *produced gets the output size.
size_t LzssDecode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outCapacity, size_t* produced);

// The most bytes LzssEncode can write for n input bytes (all literals).
constexpr size_t LzssMaxPackedSize(size_t n) { return n + (n + 7) / 8; }

// Packs `in` into `out`, which must hold LzssMaxPackedSize(inSize) bytes.
// Returns the packed size, or 0 when inSize is 0 or memory for the match
// finder runs out (with inSize > 0).
size_t LzssEncode(const uint8_t* in, size_t inSize, uint8_t* out);

// The most output a stream of n packed bytes can produce (8 references of 18
// bytes per 17 input bytes); a declared size above it marks a corrupt file.
constexpr uint64_t LzssMaxUnpackedSize(uint64_t n) { return n * 9; }
