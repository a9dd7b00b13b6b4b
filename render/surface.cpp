/*
 * Applies the shared clip rule. It either cuts a rectangle to the clip and returns the offset of
 * its first visible pixel, or moves the rectangle inside the clip.
 */
#include "render/surface.h"

#include <algorithm>

int ClipRect(const Rect& clip, Rect& rect, int fitInside) {
  const int32_t clipRight = clip.x + clip.width;
  const int32_t clipBottom = clip.y + clip.height;
  if (fitInside != 0) {
    // The right and bottom edges are pushed in first, then the left and top. A rect wider than the
    // clip therefore ends up at clip.x with the clip's width.
    if (rect.x + rect.width > clipRight) rect.x = clipRight - rect.width;
    if (rect.y + rect.height > clipBottom) rect.y = clipBottom - rect.height;
    if (rect.x < clip.x) rect.x = clip.x;
    if (rect.y < clip.y) rect.y = clip.y;
    if (rect.width > clip.width) rect.width = clip.width;
    if (rect.height > clip.height) rect.height = clip.height;
    return 0;
  }
  const int32_t right = rect.x + rect.width;
  const int32_t bottom = rect.y + rect.height;
  if (right <= clip.x || bottom <= clip.y || rect.x >= clipRight || rect.y >= clipBottom) {
    rect.x = std::clamp(rect.x, clip.x, clipRight - 1);
    rect.y = std::clamp(rect.y, clip.y, clipBottom - 1);
    rect.width = 0;
    rect.height = 0;
    return 0;
  }
  const int32_t unclippedWidth = rect.width;
  if (right > clipRight) rect.width = clipRight - rect.x;
  if (bottom > clipBottom) rect.height = clipBottom - rect.y;
  int32_t dx = 0;
  int32_t dy = 0;
  if (rect.x < clip.x) {
    dx = clip.x - rect.x;
    rect.x = clip.x;
    rect.width -= dx;
  }
  if (rect.y < clip.y) {
    dy = clip.y - rect.y;
    rect.y = clip.y;
    rect.height -= dy;
  }
  // For example, with the clip at (0, 0) and a 10-wide rect at (-3, -2), dx is 3 and dy is 2, so
  // the result is 2 * 10 + 3 = 23.
  return dy * unclippedWidth + dx;
}
