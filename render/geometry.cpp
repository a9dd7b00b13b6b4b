/*
 * Plain integer and float helpers; only Between draws on the kit's random generator.
 */
#include "render/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/kit.h"

int PointInRect(int x, int y, const Rect& rect) {
  return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height ? 1 : 0;
}

float HeadingTo(int fromX, int fromY, int toX, int toY) {
  constexpr float kPi = std::numbers::pi_v<float>;
  const float dx = static_cast<float>(toX - fromX);
  const float dy = static_cast<float>(toY - fromY);
  const float distance = std::sqrt(dx * dx + dy * dy);
  if (distance == 0.0f) return 0.0f;
  // acos of the horizontal share gives the angle from the x axis; turn it into
  // an angle from "down" measured toward "right".
  const float fromDown = kPi / 2.0f - std::acos(std::clamp(dx / distance, -1.0f, 1.0f));
  // Above the start (dy < 0) the angle is mirrored; e.g. straight up has dx = 0, so fromDown = 0
  // and h = pi.
  float h = dy >= 0.0f ? fromDown : kPi - fromDown;
  // Straight left gives acos(-1) = pi, so fromDown = -pi/2 and h wraps to 3*pi/2.
  if (h < 0.0f) h += 2.0f * kPi;
  if (h >= 2.0f * kPi) h -= 2.0f * kPi;
  return h;
}

Point StepToward(Point origin, int x, int y, int d) {
  const int dx = x - origin.x;
  const int dy = y - origin.y;
  if (dx == 0 && dy == 0) return origin;
  if (std::abs(dx) > std::abs(dy)) {
    const int step = dx > 0 ? d : -d;
    // Integer division truncates toward zero; e.g. from (0, 0) toward (10, 3) with d = 4, y moves
    // 3 * 4 / 10 = 1, giving (4, 1).
    return {origin.x + step, origin.y + dy * step / dx};
  }
  const int step = dy > 0 ? d : -d;
  return {origin.x + dx * step / dy, origin.y + step};
}

int Between(int a, int b) { return std::min(a, b) + KitRandom(std::abs(a - b)); }

int AddPercent(int a, int p) {
  const int64_t q = static_cast<int64_t>(a) * p;
  // Example: a = 37, p = 15 gives q = 555; 5 is added, and the tenths digit 5 adds 1 more, for 43.
  return static_cast<int>(a + q / 100 + ((q / 10) % 10 > 4 ? 1 : 0));
}
