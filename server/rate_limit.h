// Counts events per key in fixed windows (submissions per id and per address,
// per minute and per hour). Thread-safe.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimit {
 public:
  RateLimit(int perWindow, int windowSeconds) : perWindow_(perWindow), windowSeconds_(windowSeconds) {}
  // Counts one event for key at nowSeconds; false when the key already had
  // its allowance in the current window.
  bool Allow(const std::string& key, int64_t nowSeconds);

 private:
  struct Window {
    int64_t start;
    int count;
  };
  int perWindow_;
  int windowSeconds_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
  int64_t lastSweep_ = 0;
};
