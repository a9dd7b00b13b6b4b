// Counts events per key in fixed one-minute windows (submissions per id and
// per address). Thread-safe.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimit {
 public:
  explicit RateLimit(int perMinute) : perMinute_(perMinute) {}
  // Counts one event for key at nowSeconds; false when the key already had
  // its allowance in the current window.
  bool Allow(const std::string& key, int64_t nowSeconds);

 private:
  struct Window {
    int64_t start;
    int count;
  };
  int perMinute_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
  int64_t lastSweep_ = 0;
};
