/*
 * Writes a whole output file through WriteFileAtomically; a failure becomes one DhqrFail line
 * carrying errno's text, and -1.
 */
#include "tools/dhqr/output_file.h"

#include <cerrno>
#include <cstring>

#include "resources/file_write.h"
#include "tools/dhqr/command.h"

int WriteOutputFile(const char* path, const std::vector<uint8_t>& bytes) {
  if (WriteFileAtomically(path, bytes.data(), bytes.size()) == 0) return 0;
  DhqrFail("cannot write %s: %s", path, std::strerror(errno));
  return -1;
}
