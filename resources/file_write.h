// Writing a whole file so that it is never left half-written: the bytes go to
// a temporary file in the same folder, which is flushed to disk and then
// renamed over the old file. A crash or a full disk leaves the old file.
#pragma once

#include <cstddef>

// 0, or -1 (the old file untouched, nothing left behind). Reports nothing;
// the caller says what could not be written.
int WriteFileAtomically(const char* path, const void* bytes, size_t size);
