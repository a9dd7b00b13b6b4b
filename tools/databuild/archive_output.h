// Packs the finished file set into the game's archives: every file whose path
// starts with "DATA\" goes to DATA.LE7, "Data2\" to DATA2.LE7, "DATA3\" to
// DATA3.LE7.
#pragma once

#include <filesystem>
#include <string>

#include "tools/databuild/generator.h"

// Writes the three archives into outDir. An archive whose bytes did not change
// is left untouched. False with a reason on failure.
bool WriteArchives(const DataFileSet& files, const std::filesystem::path& outDir, std::string& error);
