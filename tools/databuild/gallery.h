// Contact sheets for people reviewing the data: every picture and font sheet
// as PNG, every text table as readable UTF-8 samples.
#pragma once

#include <filesystem>
#include <string>

#include "tools/databuild/generator.h"

bool WriteGallery(const DataFileSet& files, const std::filesystem::path& dir, std::string& error);
