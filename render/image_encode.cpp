/*
 * Builds sheet files from pictures. BuildPalette reduces RGBA pixels to at most 256 colours by
 * median cut. V12Builder needs a palette added before any cell that names it; each cell becomes a
 * 16-byte header plus run-length rows made by AppendRow, and Finish lays out header, offset table,
 * palettes and cells through WriteSheet. VhaBuilder does the same with 2-byte pixels and no
 * palettes, while EncodeVH writes raw uncompressed pixels.
 */
#include "render/image_encode.h"

#include <algorithm>
#include <map>

#include "render/v12.h"

namespace {
// Little-endian, low byte first.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// Overwrites two bytes already reserved, for header fields and counts patched in later.
void Set16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Appends one stored row of a cell `width` columns wide: the count (in units
// of kPixelBytes; 0 for a row without opaque pixels), the first skip, then
// length / pixels / skip for each run of opaque columns. put(out, column)
// appends a column's stored pixel. False when the row is too long for its
// 16-bit count.
template <int kPixelBytes, class Opaque, class Put>
bool AppendRow(std::vector<uint8_t>& out, int width, const Opaque& opaque, const Put& put) {
  const size_t start = out.size();
  // Placeholder count, patched once the row's length is known.
  Put16(out, 0);
  int col = 0;
  while (col < width && !opaque(col)) ++col;
  // A row with no opaque column keeps count 0 and no skip, which the loader's row check accepts as
  // an empty row.
  if (col == width) return true;
  Put16(out, static_cast<uint32_t>(col));
  while (col < width) {
    int end = col;
    while (end < width && opaque(end)) ++end;
    Put16(out, static_cast<uint32_t>(end - col));
    for (int c = col; c < end; ++c) put(out, c);
    int next = end;
    while (next < width && !opaque(next)) ++next;
    // A skip follows every run, even the last, because the reader expects length, pixels and skip
    // as a unit.
    Put16(out, static_cast<uint32_t>(next - end));
    col = next;
  }
  // The count covers everything after the count field itself; e.g. a 1-byte row with one 2-pixel
  // run holds skip, length, 2 pixels and skip, which is 8 bytes, and the same row with 2-byte
  // pixels is 10 bytes, or 5 words.
  const size_t units = (out.size() - start - 2) / kPixelBytes;
  if (units > 0xFFFF) return false;
  Set16(out, start, static_cast<uint32_t>(units));
  return true;
}

// Rows [first, last] holding any opaque pixel; first > last when none does.
template <class Opaque>
void OpaqueRows(int width, int height, const Opaque& opaque, int& first, int& last) {
  // Starting with first = height and last = -1 makes a picture with no opaque pixel report first >
  // last.
  first = height;
  last = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (opaque(x, y)) {
        first = std::min(first, y);
        last = y;
        // One opaque pixel settles a row, so scanning moves on to the next row.
        break;
      }
}

bool RgbaOpaque(const RgbaPicture& p, int x, int y) {
  // Alpha of 128 or more counts as opaque; everything else is transparent.
  return p.rgba[4 * (size_t(y) * p.width + x) + 3] >= 128;
}
Pixel Rgba555(const RgbaPicture& p, size_t i) {
  return Rgb8To555(p.rgba[4 * i], p.rgba[4 * i + 1], p.rgba[4 * i + 2]);
}

// Median cut over RGB555 colours weighted by their pixel counts.
struct Box {
  std::vector<std::pair<Pixel, uint32_t>> colours;
  // c = 0 reads red (bits 10-14), 1 green, 2 blue.
  int Channel(Pixel p, int c) const { return (p >> (10 - 5 * c)) & 31; }
  int Range(int c) const {
    int lo = 31, hi = 0;
    for (const auto& [p, n] : colours) {
      lo = std::min(lo, Channel(p, c));
      hi = std::max(hi, Channel(p, c));
    }
    return hi - lo;
  }
};
}  // namespace

V12Palette BuildPalette(const std::vector<const RgbaPicture*>& pictures) {
  std::map<Pixel, uint32_t> counts;
  for (const RgbaPicture* p : pictures)
    for (size_t i = 0; i < size_t(p->width) * p->height; ++i)
      if (p->rgba[4 * i + 3] >= 128) ++counts[Rgba555(*p, i)];
  std::vector<Box> boxes(1);
  boxes[0].colours.assign(counts.begin(), counts.end());
  // Splitting stops at 256 boxes, or earlier when no box has two colours differing in some
  // channel.
  while (boxes.size() < 256) {
    // Split the box with the widest channel range at its weighted median.
    int best = -1, bestRange = 0, bestChannel = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      // A one-colour box cannot split; since bestRange starts at 0, a box whose colours all match
      // in every channel is never chosen either.
      if (boxes[b].colours.size() < 2) continue;
      for (int c = 0; c < 3; ++c)
        if (int r = boxes[b].Range(c); r > bestRange) {
          best = static_cast<int>(b);
          bestRange = r;
          bestChannel = c;
        }
    }
    // With no opaque pixels at all there is one empty box, and the palette stays all zeros.
    if (best < 0) break;
    auto& colours = boxes[best].colours;
    // The comparator reaches only Channel through box, which never reads the vector being sorted.
    const Box& box = boxes[best];
    std::sort(colours.begin(), colours.end(), [&](const auto& a, const auto& b) {
      return box.Channel(a.first, bestChannel) < box.Channel(b.first, bestChannel);
    });
    uint64_t total = 0, half = 0;
    for (const auto& c : colours) total += c.second;
    // cut runs from 1 to size - 1 so that both halves keep at least one colour; e.g. weights {1,
    // 1, 10} end the loop at cut = 2, giving {1, 1} and {10}.
    size_t cut = 1;
    for (; cut < colours.size() - 1; ++cut) {
      half += colours[cut - 1].second;
      if (2 * half >= total) break;
    }
    Box upper;
    upper.colours.assign(colours.begin() + static_cast<std::ptrdiff_t>(cut), colours.end());
    colours.resize(cut);
    boxes.push_back(std::move(upper));
  }
  V12Palette palette{};
  for (size_t b = 0; b < boxes.size(); ++b) {
    uint64_t sum[3] = {}, total = 0;
    for (const auto& [p, n] : boxes[b].colours) {
      // The weighted sum of 5-bit channel values, averaged below with rounding to nearest.
      for (int c = 0; c < 3; ++c) sum[c] += uint64_t{n} * boxes[b].Channel(p, c);
      total += n;
    }
    // A 5-bit value v stored as v << 3 converts back to exactly v.
    for (int c = 0; c < 3 && total; ++c)
      palette[3 * b + c] = static_cast<uint8_t>(((sum[c] + total / 2) / total) << 3);
  }
  return palette;
}

int V12Builder::AddPalette(const V12Palette& palette) {
  palettes_.push_back(palette);
  return static_cast<int>(palettes_.size()) - 1;
}

int V12Builder::AddCell(const IndexedPicture& picture, int palette, std::string& error) {
  const int w = picture.width, h = picture.height;
  // Width and height must fit the 16-bit header fields, and the opaque mask is either empty,
  // meaning every pixel is opaque, or one entry per index.
  if (w < 0 || h < 0 || w > 0xFFFF || h > 0xFFFF || picture.indexes.size() != size_t(w) * h ||
      (!picture.opaque.empty() && picture.opaque.size() != picture.indexes.size())) {
    error = "a cell picture's size does not match its pixels";
    return -1;
  }
  if (palette < 0 || palette >= static_cast<int>(palettes_.size())) {
    error = "cell palette " + std::to_string(palette) + " does not exist";
    return -1;
  }
  const auto opaque = [&](int x, int y) {
    return picture.opaque.empty() || picture.opaque[size_t(y) * w + x] != 0;
  };
  int first, last;
  OpaqueRows(w, h, opaque, first, last);
  // Blank spans longer than a byte's range continue as empty stored rows.
  const int topBlank = last < 0 ? std::min(h, 255) : std::min(first, 255);
  const int bottomBlank = last < 0 ? 0 : std::min(h - 1 - last, 255);
  // Header layout: width at byte 4, height at 6, palette at 8, blank counts at 11 and 12; every
  // other byte stays 0.
  std::vector<uint8_t> cell(16, 0);
  Set16(cell, 4, static_cast<uint32_t>(w));
  Set16(cell, 6, static_cast<uint32_t>(h));
  Set16(cell, 8, static_cast<uint32_t>(palette));
  cell[11] = static_cast<uint8_t>(topBlank);
  cell[12] = static_cast<uint8_t>(bottomBlank);
  for (int y = topBlank; y < h - bottomBlank; ++y) {
    const uint8_t* line = picture.indexes.data() + size_t(y) * w;
    const bool fits = AppendRow<1>(
        cell, w, [&](int x) { return opaque(x, y); },
        [&](std::vector<uint8_t>& out, int x) { out.push_back(line[x]); });
    if (!fits) {
      error = "a cell row has too many runs for its 16-bit byte count";
      return -1;
    }
  }
  cells_.push_back(std::move(cell));
  return static_cast<int>(cells_.size()) - 1;
}

int V12Builder::AddCell(const RgbaPicture& picture, int palette, std::string& error) {
  if (picture.width < 0 || picture.height < 0 || picture.rgba.size() != 4 * size_t(picture.width) * picture.height) {
    error = "a cell picture's size does not match its pixels";
    return -1;
  }
  if (palette < 0 || palette >= static_cast<int>(palettes_.size())) {
    error = "cell palette " + std::to_string(palette) + " does not exist";
    return -1;
  }
  Pixel entries[256];
  for (int i = 0; i < 256; ++i) {
    const uint8_t* rgb = palettes_[palette].data() + 3 * i;
    entries[i] = Rgb8To555(rgb[0], rgb[1], rgb[2]);
  }
  // Caches the chosen index for each 15-bit colour, with -1 meaning not yet searched, so each
  // distinct colour is matched against the 256 entries only once.
  std::vector<int16_t> nearest(32768, -1);
  IndexedPicture indexed{picture.width, picture.height, {}, {}};
  const size_t n = size_t(picture.width) * picture.height;
  indexed.indexes.resize(n);
  indexed.opaque.resize(n);
  for (size_t i = 0; i < n; ++i) {
    indexed.opaque[i] = picture.rgba[4 * i + 3] >= 128;
    if (!indexed.opaque[i]) continue;
    const Pixel p = Rgba555(picture, i);
    if (nearest[p] < 0) {
      // The strict comparison below leaves ties with the lowest palette index.
      int best = 0, bestDistance = 1 << 30;
      for (int k = 0; k < 256; ++k) {
        const int dr = int((p >> 10) & 31) - int((entries[k] >> 10) & 31);
        const int dg = int((p >> 5) & 31) - int((entries[k] >> 5) & 31);
        const int db = int(p & 31) - int(entries[k] & 31);
        if (const int d = dr * dr + dg * dg + db * db; d < bestDistance) {
          best = k;
          bestDistance = d;
        }
      }
      nearest[p] = static_cast<int16_t>(best);
    }
    indexed.indexes[i] = static_cast<uint8_t>(nearest[p]);
  }
  // Alpha becomes the opaque mask, so the indexed overload does the row encoding.
  return AddCell(indexed, palette, error);
}

int V12Builder::AddEmptyCell(int width, int height) {
  width = std::clamp(width, 0, 0xFFFF);
  height = std::clamp(height, 0, 0xFFFF);
  std::vector<uint8_t> cell(16, 0);
  Set16(cell, 4, static_cast<uint32_t>(width));
  Set16(cell, 6, static_cast<uint32_t>(height));
  // A blank cell taller than 255 stores one 2-byte zero count for each row past 255, so the loader
  // finds the rows its blank count cannot cover.
  cell[11] = static_cast<uint8_t>(std::min(height, 255));
  cell.resize(cell.size() + 2 * size_t(std::max(height - 255, 0)), 0);  // empty rows past 255
  cells_.push_back(std::move(cell));
  return static_cast<int>(cells_.size()) - 1;
}

namespace {
// Header, offsets, `between` (the V12 palettes), then the cells.
std::vector<uint8_t> WriteSheet(uint32_t countAt4, uint32_t countAt6, size_t cellCount,
                                const std::vector<uint8_t>& between,
                                const std::vector<std::vector<uint8_t>>& cells) {
  std::vector<uint8_t> out(4, 0);
  // V12 sheets put the palette count at byte 4 and the cell count at 6; VHA sheets put the cell
  // count at 4 and 0 at 6.
  Put16(out, countAt4);
  Put16(out, countAt6);
  // Cells begin after the 8-byte header, the 4-byte offsets and the palettes; e.g. two 768-byte
  // palettes and three cells put the first cell at 8 + 12 + 1536 = 1556.
  size_t offset = 8 + 4 * cellCount + between.size();
  for (const auto& cell : cells) {
    Put32(out, static_cast<uint32_t>(offset));
    offset += cell.size();
  }
  out.insert(out.end(), between.begin(), between.end());
  for (const auto& cell : cells) out.insert(out.end(), cell.begin(), cell.end());
  return out;
}
}  // namespace

std::vector<uint8_t> V12Builder::Finish() const {
  std::vector<uint8_t> palettes;
  for (const V12Palette& p : palettes_) palettes.insert(palettes.end(), p.begin(), p.end());
  return WriteSheet(static_cast<uint32_t>(palettes_.size()), static_cast<uint32_t>(cells_.size()),
                    cells_.size(), palettes, cells_);
}

std::vector<uint8_t> EncodeVH(int width, int height, const Pixel* pixels) {
  std::vector<uint8_t> out(4, 0);
  Put16(out, static_cast<uint32_t>(width));
  Put16(out, static_cast<uint32_t>(height));
  // Raw rows with no run-length coding; the mask clears the top bit of each pixel.
  for (size_t i = 0; i < size_t(width) * height; ++i) Put16(out, pixels[i] & 0x7FFF);
  return out;
}

std::vector<Pixel> RgbaTo555(const RgbaPicture& picture) {
  std::vector<Pixel> out(size_t(picture.width) * picture.height);
  for (size_t i = 0; i < out.size(); ++i) out[i] = Rgba555(picture, i);
  return out;
}

int VhaBuilder::AddCell(const RgbaPicture& picture, int left, int top, std::string& error) {
  // The cell spans from its origin to left + width, so left and top become leading blank columns
  // and rows, and both totals must fit in 16 bits.
  const int64_t w = int64_t{left} + picture.width, h = int64_t{top} + picture.height;
  if (left < 0 || top < 0 || picture.width < 0 || picture.height < 0 || w > 0xFFFF || h > 0xFFFF ||
      picture.rgba.size() != 4 * size_t(picture.width) * picture.height) {
    error = "a screen cell must lie within 0..65535 and match its pixels";
    return -1;
  }
  const auto opaque = [&](int x, int y) {
    // Columns left of `left` and rows above `top` count as transparent.
    return x >= left && y >= top && RgbaOpaque(picture, x - left, y - top);
  };
  int first, last;
  OpaqueRows(static_cast<int>(w), static_cast<int>(h), opaque, first, last);
  // VHA headers hold the blank counts as 16-bit words at bytes 8 and 10, so they need no 255 cap.
  const int topBlank = last < 0 ? static_cast<int>(h) : first;
  const int bottomBlank = last < 0 ? 0 : static_cast<int>(h) - 1 - last;
  std::vector<uint8_t> cell(16, 0);
  Set16(cell, 4, static_cast<uint32_t>(w));
  Set16(cell, 6, static_cast<uint32_t>(h));
  Set16(cell, 8, static_cast<uint32_t>(topBlank));
  Set16(cell, 10, static_cast<uint32_t>(bottomBlank));
  for (int y = topBlank; y < h - bottomBlank; ++y) {
    const bool fits = AppendRow<2>(
        cell, static_cast<int>(w), [&](int x) { return opaque(x, y); },
        [&](std::vector<uint8_t>& out, int x) {
          Put16(out, Rgba555(picture, size_t(y - top) * picture.width + (x - left)));
        });
    if (!fits) {
      error = "a screen cell row has too many runs for its 16-bit word count";
      return -1;
    }
  }
  cells_.push_back(std::move(cell));
  return static_cast<int>(cells_.size()) - 1;
}

std::vector<uint8_t> VhaBuilder::Finish() const {
  return WriteSheet(static_cast<uint32_t>(cells_.size()), 0, cells_.size(), {}, cells_);
}
