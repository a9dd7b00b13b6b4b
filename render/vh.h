// ".vh" plain pictures (full-screen backgrounds): u16 width at 4, u16 height
// at 6, then width x height RGB555 pixels row by row from byte 8.
#pragma once

#include <cstdint>
#include <vector>

#include "render/surface.h"

struct PictureVH {
  std::vector<uint8_t> data;  // the whole file (or a canvas: 8 header bytes + pixels)
  Pixel* pixels = nullptr;    // data + 8
  uint16_t width = 0;
  uint16_t height = 0;
  int32_t pitchBytes = 0;  // 2 x width

  // A surface over the picture's own pixels at (0, 0).
  Surface AsSurface() const;
  // Copies height x pitchBytes bytes to dst.
  void CopyTo(Pixel* dst) const;
};

// Checks the size against the header and on success takes the bytes; a short
// file is reported (naming `name`) and the picture keeps its previous contents.
int LoadVHBytes(std::vector<uint8_t> file, PictureVH& picture, const char* name);
// A blank (black) picture of the given size, e.g. a 960 x 540 canvas.
void MakeBlankPicture(PictureVH& picture, uint16_t width, uint16_t height);

// Copies the picture opaquely with its top-left corner at (x, y), clipped.
void DrawPicture(const PictureVH& picture, const Surface& dst, const Surface& clip, int x, int y);
