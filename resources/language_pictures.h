// Pictures with words drawn in them come in each language: the English one
// at its own path ("DATA\main.v12"), the Japanese one in the folder "ja"
// beside it ("DATA\ja\main.v12"), the same size and layout.
#pragma once

#include <string>

#include "resources/options.h"

inline std::string LanguagePicturePath(const std::string& path, int language) {
  if (language != kLanguageJapanese) return path;
  const size_t slash = path.find('\\');
  return slash == std::string::npos ? "ja\\" + path : path.substr(0, slash + 1) + "ja\\" + path.substr(slash + 1);
}
