#include "tests/support/headless.h"

#include <atomic>
#include <unistd.h>

void HeadlessTest::SetUp() {
  // Ten minutes of the program's virtual time: a stuck screen fails its test
  // through the closed window instead of hanging it.
  kit.SetWatchdog(int64_t{600} * 1000000);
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
