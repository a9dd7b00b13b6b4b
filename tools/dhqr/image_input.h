// What the image commands share: loading a picture file by its extension and
// writing a drawn canvas.
#pragma once

#include <string>

#include "render/surface.h"
#include "render/v12.h"
#include "render/vh.h"
#include "render/vha.h"

enum class ImageFormat { kV12, kVH, kVHA };

struct ImageInput {
  ImageFormat format = ImageFormat::kV12;
  CV12HF v12;
  PictureVH vh;
  CVHA vha;
};

// Reads FILE or A.LE7:PATH and loads it as ".v12", ".vh" or ".vha" by its
// extension. 0, or -1 after printing why.
int LoadImageInput(const char* spec, ImageInput& image);

// Writes RGB555 pixels as a 24-bit PNG, or as binary PPM when path ends in
// ".ppm"; each channel expands as red8 = (p >> 7) & 0xF8 and so on.
int WriteCanvas(const char* path, const Surface& canvas);

// Parses a whole decimal (or 0x hexadecimal) integer; false when it is not one.
bool ParseInt(const char* text, int& value);
