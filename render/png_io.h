// PNG pictures for the tools and the data builder (libpng).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A picture as 8-bit RGBA, row by row. For a palette PNG, `indexes` also holds
// one palette index per pixel and `palette` the PNG's colours (red, green,
// blue; up to 256 entries); both are empty for other PNGs.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;     // 4 bytes a pixel; alpha 0 = transparent
  std::vector<uint8_t> indexes;  // palette PNGs only
  std::vector<uint8_t> palette;  // palette PNGs only: 3 bytes an entry
};

// Reads any PNG; returns 0, or -1 with a message in error.
int ReadPng(const std::string& path, PngImage& image, std::string& error);
// Decodes a PNG file image held in memory into rgba (any colour type; no
// palette kept). 0, or -1 with a message in error.
int DecodePng(const uint8_t* bytes, size_t size, PngImage& image, std::string& error);
// Encodes 8-bit RGB (3 bytes a pixel) or RGBA (4 bytes a pixel) as a PNG file
// image in memory, or writes it to path.
int EncodePng(int width, int height, const uint8_t* pixels, int channels, std::vector<uint8_t>& png,
              std::string& error);
int WritePng(const std::string& path, int width, int height, const uint8_t* pixels, int channels,
             std::string& error);
