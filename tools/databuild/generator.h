// The data builder's plug-in points: generators make archive files from the
// sources under assets/, checks inspect the finished set before it is packed.
// Each registers itself from its own .cpp file with a static registrar, so a
// new kind of content needs no edit anywhere else.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// One file of an archive. path is the archive path in UTF-8 with '\' between
// its parts, starting with the archive's root folder: "DATA\sys.txt",
// "Data2\title.ogg", "DATA3\eng.txt".
struct DataFile {
  std::string path;
  std::vector<uint8_t> bytes;
};

// Every file made so far, by archive path.
using DataFileSet = std::map<std::string, std::vector<uint8_t>>;

struct GeneratorInput {
  std::filesystem::path assets;  // the assets/ folder
  // The files of the generators that ran before this one (by run order).
  const DataFileSet* earlier;
};

struct Generator {
  const char* name;  // short and unique: also the cache file's name
  // Bump whenever the same inputs would now give different bytes, so cached
  // outputs of the old code are not reused.
  int version;
  // Generators run in ascending order; one that reads the files of another
  // (through GeneratorInput::earlier) takes a higher order.
  int order;
  // Every file whose bytes decide the output (sources under assets/, system
  // fonts...). The cache key hashes their paths and contents. An empty list
  // means the sources are not there yet: the generator is skipped and the
  // archives simply lack its files.
  std::vector<std::filesystem::path> (*inputs)(const std::filesystem::path& assets);
  // Makes the files. On failure returns false with a one-line reason.
  bool (*make)(const GeneratorInput& input, std::vector<DataFile>& out, std::string& error);
};

// A check of the finished file set; appends one line per problem found.
struct DataCheck {
  const char* name;
  void (*run)(const DataFileSet& files, const std::filesystem::path& assets,
              std::vector<std::string>& problems);
};

bool RegisterGenerator(const Generator& generator);
bool RegisterCheck(const DataCheck& check);

// Registered generators sorted by order, then name; checks by name.
std::vector<Generator> RegisteredGenerators();
std::vector<DataCheck> RegisteredChecks();
