// Writing a command's output file: through a temporary file, so a failure
// never leaves a half-written one.
#pragma once

#include <cstdint>
#include <vector>

// 0, or -1 after printing why.
int WriteOutputFile(const char* path, const std::vector<uint8_t>& bytes);
