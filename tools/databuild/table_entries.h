// Entry numbers announced by "; N ..." comments in a built text table: the
// writers put one above each entry, so a lost or doubled line shows up as an
// announcement that no longer matches the entry below it.
#pragma once

#include <cstdint>
#include <vector>

// For each entry of the table (numbered as the game numbers them), the
// number the comment right above it announces, or -1 when there is none.
std::vector<int> AnnouncedEntryNumbers(const std::vector<uint8_t>& bytes);
