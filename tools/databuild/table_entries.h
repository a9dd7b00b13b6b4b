// A built text table (Shift-JIS, CR LF) split into its entries the way the
// game numbers them, for the build checks and the gallery.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TableEntries {
  std::vector<std::string> entries;  // Shift-JIS, "\n" already turned into line feeds
  // For each entry, the number a "; N ..." comment right above it announces,
  // or -1 when there is none.
  std::vector<int> announced;
};

TableEntries SplitTable(const std::vector<uint8_t>& bytes);
