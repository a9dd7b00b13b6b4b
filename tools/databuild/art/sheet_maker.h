// Collects the cells of a ".v12" sheet drawn on canvases; each cell gets its
// own palette, so no cell loses colours to another. Text errors are kept and
// reported once at the end, which keeps the drawing code free of checks.
#pragma once

#include <string>
#include <vector>

#include "tools/databuild/art/canvas.h"

class SheetMaker {
 public:
  void Add(const Canvas& canvas) { cells_.push_back(canvas.ToRgba()); }
  void Add(const RgbaPicture& picture) { cells_.push_back(picture); }
  // An empty cell for an index the game never draws.
  void Filler() { cells_.push_back(RgbaPicture{}); }
  // Empty cells up to (not including) index.
  void FillTo(int index) {
    while (static_cast<int>(cells_.size()) < index) Filler();
  }
  int count() const { return static_cast<int>(cells_.size()); }
  // Draws a text line; a failure is remembered for Finish.
  void Text(Canvas& c, const std::string& text, int x, int y, Align align, const TextStyle& style);
  bool Finish(std::vector<uint8_t>& out, std::string& error) const;

 private:
  std::vector<RgbaPicture> cells_;
  std::string textError_;
};
