/*
 * Counts events per key in fixed windows under one mutex. A window starts at a key's first event.
 * With 60 seconds, an event at start+60 opens a new window with its count back at 0.
 */
#include "server/rate_limit.h"

bool RateLimit::Allow(const std::string& key, int64_t nowSeconds) {
  std::lock_guard lock(mutex_);
  if (nowSeconds - lastSweep_ >= windowSeconds_) {  // forget finished windows so the map stays small
    std::erase_if(windows_, [&](const auto& entry) { return nowSeconds - entry.second.start >= windowSeconds_; });
    lastSweep_ = nowSeconds;
  }
  Window& w = windows_[key];
  if (w.count == 0 || nowSeconds - w.start >= windowSeconds_) w = {nowSeconds, 0};
  if (w.count >= perWindow_) return false;
  ++w.count;
  return true;
}
