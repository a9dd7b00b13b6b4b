/*
 * Draws the text entry into an RGB555 buffer: a framed box, the line with the composition spliced
 * in at the caret, the composition's underlines and the caret. Every x position is the painter's
 * width of a Shift-JIS prefix. It returns where the caret stands so the caller can place the
 * candidate list under it.
 */
#include "platform/text_entry_view.h"

#include <algorithm>
#include <string>

#include "platform/kit.h"

namespace {
constexpr uint16_t kInk = 0x7FFF;
constexpr uint16_t kBoxFill = 0x0421;
constexpr uint16_t kUnderline = 0x7F60;  // warm yellow: still being composed

// Each span is cut to the buffer, so negative positions or a width of 0 or less draw nothing.
void FillBox(uint16_t* pixels, int width, int height, int x, int y, int w, int h, uint16_t colour) {
  for (int row = std::max(0, y); row < std::min(height, y + h); ++row)
    for (int col = std::max(0, x); col < std::min(width, x + w); ++col) pixels[row * width + col] = colour;
}
}  // namespace

TextEntryCaret DrawTextEntry(uint16_t* pixels, int width, int height, int x, int y, int maxBytes,
                             const TextEntryLine& line, const TextComposition& composition, bool caretShown) {
  const KitTextPainter& painter = KitTextPainterInUse();
  const auto measure = [&](const std::string& s, size_t bytes) {
    return painter.width(s.data(), static_cast<int>(std::min(bytes, s.size())));
  };
  const int lineHeight = painter.lineHeight();
  const std::string& text = line.ShiftJis();
  const size_t caretByte = line.CaretByte();
  const std::string& composing = composition.ShiftJis();
  const std::string shown = text.substr(0, caretByte) + composing + text.substr(caretByte);

  // maxBytes copies of 'M', and at least one, set the box's smallest width; a longer shown text
  // widens it.
  const std::string widest(static_cast<size_t>(std::max(maxBytes, 1)), 'M');
  // The 8 extra pixels give 4 pixels of margin each side, because the box starts at x - 4.
  const int boxWidth = std::max(measure(widest, widest.size()), measure(shown, shown.size())) + 8;
  FillBox(pixels, width, height, x - 4, y - 3, boxWidth, lineHeight + 6, kInk);
  // Filled one pixel inside the ink box, leaving a one-pixel border.
  FillBox(pixels, width, height, x - 3, y - 2, boxWidth - 2, lineHeight + 4, kBoxFill);
  painter.draw(pixels, width, height, x, y, shown.data(), static_cast<int>(shown.size()), kInk);

  // The shown text shares the line's bytes up to the caret, so this width is where the composition
  // starts.
  const int composeX = x + measure(text, caretByte);
  int caretX = composeX;
  if (composition.Active()) {
    // The composition gets a one-pixel line just below the text; the clause's two-pixel line
    // starts a row higher and covers it.
    FillBox(pixels, width, height, composeX, y + lineHeight, measure(composing, composing.size()), 1, kUnderline);
    const int clauseX = composeX + measure(composing, composition.ClauseStartByte());
    const int clauseEnd = composeX + measure(composing, composition.ClauseEndByte());
    FillBox(pixels, width, height, clauseX, y + lineHeight - 1, clauseEnd - clauseX, 2, kUnderline);
    caretX = composeX + measure(composing, composition.CursorByte());
  }
  // A hidden caret only skips the drawing; its position is still returned.
  if (caretShown) FillBox(pixels, width, height, caretX, y + 1, 1, lineHeight - 2, kInk);
  return {caretX, y, lineHeight};
}
