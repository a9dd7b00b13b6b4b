// Outputs of generators kept between builds, keyed by a hash of the
// generator's name, version and input files, so only what changed is made again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/databuild/generator.h"

// FNV-1a 64 over the generator's name and version and each input's path and
// bytes. False with a reason when an input cannot be read.
bool GeneratorKey(const Generator& generator, const std::vector<std::filesystem::path>& inputs,
                  uint64_t& key, std::string& error);

// The cached files of generator under key, if present and intact.
bool LoadCachedOutput(const std::filesystem::path& cacheDir, const char* generator, uint64_t key,
                      std::vector<DataFile>& files);

// Stores files under key and removes the generator's older entries. A failure
// only costs a rebuild next time, so it is not an error.
void StoreCachedOutput(const std::filesystem::path& cacheDir, const char* generator, uint64_t key,
                       const std::vector<DataFile>& files);
