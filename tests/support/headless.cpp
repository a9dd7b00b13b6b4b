#include "tests/support/headless.h"

#include <atomic>
#include <unistd.h>

void HeadlessTest::SetUp() {
  KitUseBackend(&kit);
  KitSeedRandom(1);
}

void HeadlessTest::TearDown() { KitUseBackend(nullptr); }

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("dh-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
