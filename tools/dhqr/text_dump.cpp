// dhqr-tool text dump: a string table's entries, parsed exactly as the game
// loads them, as one JSON array of UTF-8 strings.
#include <cstdio>
#include <string>
#include <vector>

#include "text/text_table.h"
#include "tools/dhqr/command.h"
#include "tools/dhqr/input_file.h"
#include "tools/dhqr/json_text.h"

namespace {

int Run(int argc, char** argv) {
  if (argc != 2) return DhqrUsage();
  std::vector<uint8_t> bytes;
  if (ReadInputFile(argv[1], &bytes) != 0) return kDhqrExitFailure;
  TextTable table;
  if (ParseTextTable(table, reinterpret_cast<const char*>(bytes.data()), bytes.size()) != 0)
    return DhqrFail("out of memory parsing %s", argv[1]);
  std::string json = "[";
  for (int i = 0; i < table.count; ++i) json += (i ? ",\n  " : "\n  ") + JsonString(SjisToUtf8Lossy(GetText(table, i)));
  json += table.count ? "\n]\n" : "]\n";
  std::fwrite(json.data(), 1, json.size(), stdout);
  return 0;
}

DhqrRegistrar reg({"text dump", "FILE|A.LE7:PATH", "a string table's entries as a JSON array of UTF-8 strings", Run});

}  // namespace
