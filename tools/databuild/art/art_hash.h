// A fixed integer hash for the art's textures and jitter: the same sources
// always give the same bytes (no random generator state involved).
#pragma once

#include <cstdint>

inline uint32_t ArtHash(uint32_t a, uint32_t b = 0, uint32_t c = 0) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// A value in -1..1.
inline float ArtNoise(uint32_t a, uint32_t b = 0, uint32_t c = 0) {
  return static_cast<float>(ArtHash(a, b, c) & 0xFFFF) / 32767.5f - 1.0f;
}
